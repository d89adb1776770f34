#pragma once

#include <QList>
#include <QString>

namespace korvale {

class ProgressReport;

// A position of the portfolio the chart shows, as the follow-list filter looks at it.
struct PositionState
{
    QString Symbol;
    QString Status; // "Open" or "Closed"
};

// What the commands over the whole follow list (the breakout scan, the trend and signal
// report, the follow-list filter and the list report window) need of the main window. The
// chart's symbol and the explorer's refresh come through MarketHost. The main window
// implements it and hands itself to Globals::FollowListHost; tests fill in their own.
class FollowListHost
{
public:
    virtual ~FollowListHost() = default;

    // Saves the chart's changed trend lines, so that table TrendLine holds what it shows, all
    // together; false, with the reason shown once and the lines still changed, when they could
    // not be saved.
    virtual bool SaveTrendlines() = 0;
    // The number of periods read into the chart's price series.
    virtual qint32 StudyPeriods() const = 0;
    // True while the main window is visible.
    virtual bool Visible() const = 0;
    // Switches the chart to a symbol, as choosing it in the explorer does.
    virtual void SetSymbol(const QString &symbol) = 0;
    // Makes the explorer tree visible.
    virtual void ShowExplorer() = 0;
    // The positions of the portfolio whose trades the chart shows; none without one.
    virtual QList<PositionState> PortfolioPositions() const = 0;
    // The status bar's progress bar and message panel.
    virtual ProgressReport &Progress() = 0;
};

// A host without a window, for commands run outside the program: nothing to save, no study
// periods, invisible, no portfolio, silent progress.
class WindowlessListHost : public FollowListHost
{
public:
    bool SaveTrendlines() override { return true; }
    qint32 StudyPeriods() const override { return 0; }
    bool Visible() const override { return false; }
    void SetSymbol(const QString &) override {}
    void ShowExplorer() override {}
    QList<PositionState> PortfolioPositions() const override { return {}; }
    ProgressReport &Progress() override;
};

// The host of the current globals; a windowless host when there is none.
FollowListHost &ListHost();

} // namespace korvale
