/*
 * Picks the host that commands over the follow list talk to, falling back to one shared windowless
 * host with silent progress.
 */
#include "annotations/FollowListHost.h"

#include "annotations/ProgressReport.h"
#include "core/Globals.h"

namespace korvale {

ProgressReport &WindowlessListHost::Progress()
{
    static SilentProgress silent;
    return silent;
}

FollowListHost &ListHost()
{
    if (FollowListHost *host = GlobalsOrNull() ? G().FollowListHost : nullptr)
        return *host;
    static WindowlessListHost windowless;
    return windowless;
}

} // namespace korvale
