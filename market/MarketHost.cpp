#include "market/MarketHost.h"

#include "core/Globals.h"

namespace korvale {

MarketHost &Host()
{
    if (MarketHost *host = GlobalsOrNull() ? G().MarketHost : nullptr)
        return *host;
    static HeadlessHost headless;
    return headless;
}

} // namespace korvale
