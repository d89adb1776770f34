#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace korvale {

class Filter;
class FollowItem;
class PriceBars;
class ProgressReport;

// The screen of the follow-list filter: marks every follow item as passing or failing
// (FollowItem::Filtered) and switches the filter on. The stages run in order, each after the
// first looking only at the items still passing:
// - technical: "Breakouts" keeps the items whose saved support or resistance line on the
//   price pane has been broken by a bar dated on or after the line's end; "Gaps" keeps the
//   items whose last bar opened a gap over (or under) the bar before; anything else keeps all;
// - user-defined properties: every value of the filter must match ("<All>" matches any
//   value, a yes/no property compares as a Boolean, any other as exact text);
// - open positions, when the filter's condition is on: the chart's portfolio holds an open
//   position of the symbol;
// - flag, when asked for: the item is flagged.
// The technical stage reports through the main window's progress bar; Esc stops it, and the
// marks and FilterOn are then as they were.
class FilterScreen
{
public:
    struct Conditions
    {
        QString Algorithm = QStringLiteral("<All>"); // "<All>", "Breakouts" or "Gaps"
        bool Flagged = false;
        // Sets every property value back to "<All>" and the open-positions condition off
        // before the screen, which then skips those two stages.
        bool ResetCustom = false;
    };

    explicit FilterScreen(Filter &filter) : m_filter(filter) {}

    // Runs the screen over the follow list, switches the filter on, rebuilds the explorer,
    // moves the chart to the first passing item when its own symbol fails, and tells the
    // windows that keep to the filter (Filter::Applied). False when the person stopped it.
    bool Apply(const Conditions &conditions);
    // Every property value back to "<All>", the filter and the open-positions condition off;
    // the explorer and the windows that keep to the filter reload. The marks stay.
    void Reset();

private:
    using Marks = std::vector<std::pair<std::shared_ptr<FollowItem>, bool>>;

    bool breakoutStage(ProgressReport &progress);
    bool gapStage(ProgressReport &progress);
    void propertyStage();
    void openPositionStage();
    void flagStage();
    void followChart();
    static Marks marks();

    Filter &m_filter;
};

// True when the last two bars of the series (bars without stored prices left out) leave a gap:
// the last low above the high before it, or the last high below the low before it. False for
// fewer than two bars.
bool HasGap(const PriceBars &bars);

} // namespace korvale
