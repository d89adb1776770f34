#include "chart/TimeAxis.h"

#include "market/Price.h"

#include <array>
#include <limits>

namespace korvale {

namespace {

const QString MonthInitials[12] = {QStringLiteral("J"), QStringLiteral("F"), QStringLiteral("M"),
                                   QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("J"),
                                   QStringLiteral("J"), QStringLiteral("A"), QStringLiteral("S"),
                                   QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("D")};
// Months between initials, tried in this order; each divides the year, so January is kept.
constexpr std::array<int, 6> MonthSteps = {1, 2, 3, 4, 6, 12};
constexpr float InitialOffset = 0.1f;
constexpr float YearOffset = 2;

using TextWidth = std::function<float(const QString &)>;

// A label clears the one before it when it starts at least one and a half widths of that one
// further right.
bool clears(const AxisLabel &before, const AxisLabel &label, const TextWidth &textWidth)
{
    return label.X - before.X >= textWidth(before.Text) * 1.5f;
}

bool allClear(const std::vector<AxisLabel> &labels, const TextWidth &textWidth)
{
    for (std::size_t i = 1; i < labels.size(); ++i)
        if (!clears(labels[i - 1], labels[i], textWidth))
            return false;
    return true;
}

// The labels in order, leaving out each that would reach the last one kept.
std::vector<AxisLabel> withoutOverlaps(const std::vector<AxisLabel> &labels,
                                       const TextWidth &textWidth)
{
    std::vector<AxisLabel> kept;
    for (const AxisLabel &label : labels)
        if (kept.empty() || clears(kept.back(), label, textWidth))
            kept.push_back(label);
    return kept;
}

std::vector<AxisLabel> initialsEvery(int step, const std::vector<MonthChange> &changes)
{
    std::vector<AxisLabel> labels;
    for (const MonthChange &change : changes)
        if (change.Month >= 1 && change.Month <= 12 && (change.Month - 1) % step == 0)
            labels.push_back(
                {float(change.Period) + InitialOffset, MonthInitials[change.Month - 1]});
    return labels;
}

} // namespace

std::vector<MonthChange> MonthChanges(const std::vector<Price> &bars, int first, int last)
{
    std::vector<MonthChange> changes;
    if (bars.empty())
        return changes;
    int month = bars.front().PeriodDate.month();
    int year = bars.front().PeriodDate.year();
    // Bars are in date order: the month can only change once a bar reaches the next month's
    // first day, so most bars cost one comparison of day numbers.
    qint64 nextMonth = std::numeric_limits<qint64>::min();
    for (int i = std::max(first, 1); i <= last && i <= int(bars.size()); ++i) {
        const QDate date = bars[std::size_t(i - 1)].PeriodDate;
        if (date.toJulianDay() < nextMonth)
            continue;
        nextMonth = QDate(date.year(), date.month(), 1).addMonths(1).toJulianDay();
        if (date.month() == month)
            continue;
        month = date.month();
        MonthChange change{i, month, 0};
        if (month == 1 && date.year() != year) {
            year = date.year();
            change.Year = year;
        }
        changes.push_back(change);
    }
    return changes;
}

TimeAxisLabels ChooseTimeAxisLabels(const std::vector<MonthChange> &changes,
                                    const TextWidth &textWidth)
{
    TimeAxisLabels labels;
    for (const int step : MonthSteps) {
        labels.Initials = initialsEvery(step, changes);
        if (allClear(labels.Initials, textWidth))
            break;
    }
    labels.Initials = withoutOverlaps(labels.Initials, textWidth);
    std::vector<AxisLabel> years;
    for (const MonthChange &change : changes)
        if (change.Year != 0)
            years.push_back({float(change.Period) + YearOffset,
                             QLatin1Char(' ') + QString::number(change.Year)});
    labels.Years = withoutOverlaps(years, textWidth);
    return labels;
}

} // namespace korvale
