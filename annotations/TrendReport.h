#pragma once

#include "annotations/ListReport.h"

namespace korvale {

class FollowItem;
class ProgressReport;

// The trend and signal report: one row per followed symbol with the yearly rates of its long,
// intermediate and short trend lines, the risk to its stop line and the reward to its target
// line as shares of its last close, their ratio, and the position, signal, dates and strategy
// the strategy engine last recorded for it.
//
// It works on the saved trend lines: each item's lines are read anew, and a line is taken
// when it is an active line of the price pane with a trade set-up or a trend term (it is then
// tagged "Consider" in memory; a line read with that tag is taken too). The symbol's bars are
// read from the earliest such line start (or its last price date), on the chart symbol's
// dates in a daily view, and each line is extended bar by bar to the last bar. The report
// changes no stored line and no follow item.
class TrendReport
{
public:
    // The twelve columns, keys "Symbol" to "Strategy".
    static QList<ListColumn> Columns();

    // Saves the chart's lines, then empties the list (rows, then columns), adds the columns
    // and one row per follow item in list order, telling the progress "Calculating " and the
    // symbol and the number of rows made. False when the person stopped it (Esc): the list
    // then holds the rows made so far.
    static bool Fill(ListReport &list, ProgressReport &progress);

    // The row of one follow item, one text per column; its lines are read anew.
    static QStringList Row(FollowItem &item);
};

} // namespace korvale
