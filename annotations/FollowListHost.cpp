#include "annotations/FollowListHost.h"

#include "annotations/ProgressReport.h"
#include "core/Globals.h"

namespace korvale {

namespace {

// Used when no main window has set itself as the host.
class WindowlessListHost final : public FollowListHost
{
public:
    void SaveTrendlines() override {}
    qint32 StudyPeriods() const override { return 0; }
    bool Visible() const override { return false; }
    void SetSymbol(const QString &) override {}
    void ShowExplorer() override {}
    QList<PositionState> PortfolioPositions() const override { return {}; }
    ProgressReport &Progress() override { return m_progress; }

private:
    SilentProgress m_progress;
};

} // namespace

FollowListHost &ListHost()
{
    if (FollowListHost *host = GlobalsOrNull() ? G().FollowListHost : nullptr)
        return *host;
    static WindowlessListHost windowless;
    return windowless;
}

} // namespace korvale
