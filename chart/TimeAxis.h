#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace korvale {

struct Price;

// A change of month on the period grid: the period of the month's first bar in the window,
// the month, and the year when the change is a January that starts a year the running year
// has not reached yet (0 otherwise).
struct MonthChange
{
    int Period = 0;
    int Month = 0;
    int Year = 0;
};
// The changes of month at periods first to last (1-based) of the bars. The running month
// and year start from the series' first bar, not the first shown, so a window that starts
// in another month than the series begins with a change.
std::vector<MonthChange> MonthChanges(const std::vector<Price> &bars, int first, int last);

// A text of the time axis at an x of the pane (in periods).
struct AxisLabel
{
    float X = 0;
    QString Text;
    bool operator==(const AxisLabel &other) const { return X == other.X && Text == other.Text; }
};
// The month initials on the bottom edge (0.1 period right of the month's line) and the years
// on the top edge (two periods right of January's line).
struct TimeAxisLabels
{
    std::vector<AxisLabel> Initials;
    std::vector<AxisLabel> Years;
};
// The labels of the changes that fit: no label reaches within half its width of the next one
// in its row. The initials are every month while they fit, otherwise every 2nd, 3rd, 4th,
// 6th or 12th month of the year (January always among them); where not even that fits, and
// for the years, a label is left out while it would reach the last one kept. `textWidth`
// gives a text's width in periods.
TimeAxisLabels ChooseTimeAxisLabels(const std::vector<MonthChange> &changes,
                                    const std::function<float(const QString &)> &textWidth);

} // namespace korvale
