/*
 * Looks up the current host anew on each call, with one shared chartless host as fallback.
 */
#include "portfolio/formlogic/PortfolioHost.h"

#include "core/Globals.h"

namespace korvale {

PortfolioHost &PortfolioWindowHost()
{
    if (PortfolioHost *host = GlobalsOrNull() ? G().PortfolioHost : nullptr)
        return *host;
    static ChartlessPortfolioHost chartless;
    return chartless;
}

} // namespace korvale
