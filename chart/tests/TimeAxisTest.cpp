#include "chart/TimeAxis.h"
#include "chart/tests/ChartFixture.h"

#include <gtest/gtest.h>

using namespace korvale;
using korvale::testing::Bar;

namespace {

// Bars on the first day of each of `count` months from `from`.
std::vector<Price> monthly(int count, const QDate &from)
{
    std::vector<Price> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(Bar(from.addMonths(i), 10, 11, 9, 10));
    return bars;
}

// Bars on the Mondays of `count` weeks from `from`.
std::vector<Price> weekly(int count, const QDate &from)
{
    std::vector<Price> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(Bar(from.addDays(7 * i), 10, 11, 9, 10));
    return bars;
}

// Every text the same width, in periods.
std::function<float(const QString &)> widthOf(float initial, float year)
{
    return [initial, year](const QString &text) { return text.size() == 1 ? initial : year; };
}

std::vector<AxisLabel> labels(std::initializer_list<std::pair<float, const char *>> list)
{
    std::vector<AxisLabel> result;
    for (const auto &[x, text] : list)
        result.push_back({x, QString::fromLatin1(text)});
    return result;
}

} // namespace

namespace korvale {
void PrintTo(const AxisLabel &label, std::ostream *out)
{
    *out << label.X << " \"" << label.Text.toStdString() << '"';
}
} // namespace korvale

namespace {

TEST(MonthChanges, RunFromTheSeriesFirstBarAndMarkEachNewYear)
{
    // November 2023 to April 2025; the window shows periods 2 to 16 (December 2023 to
    // February 2025).
    const std::vector<MonthChange> changes = MonthChanges(monthly(18, QDate(2023, 11, 1)), 2, 16);
    ASSERT_EQ(changes.size(), 15u);
    EXPECT_EQ(changes[0].Period, 2);
    EXPECT_EQ(changes[0].Month, 12);
    EXPECT_EQ(changes[1].Period, 3);
    EXPECT_EQ(changes[1].Month, 1);
    EXPECT_EQ(changes[1].Year, 2024);
    EXPECT_EQ(changes[2].Year, 0);
    EXPECT_EQ(changes[14].Period, 16);
    EXPECT_EQ(changes[14].Month, 2);
    EXPECT_EQ(changes[13].Year, 2025);
}

TEST(MonthChanges, AWindowInTheFirstMonthHasNone)
{
    EXPECT_TRUE(MonthChanges(weekly(4, QDate(2024, 5, 6)), 1, 4).empty());
    EXPECT_TRUE(MonthChanges({}, 1, 10).empty());
}

TEST(TimeAxisLabels, EveryMonthWhileTheInitialsFit)
{
    // Weekly bars from Monday 4 March 2024: months begin at periods 5, 10, 14 and 18 (April
    // to July), at least 4 periods apart.
    const auto changes = MonthChanges(weekly(20, QDate(2024, 3, 4)), 1, 20);
    const TimeAxisLabels chosen = ChooseTimeAxisLabels(changes, widthOf(2, 5));
    EXPECT_EQ(chosen.Initials, labels({{5.1f, "A"}, {10.1f, "M"}, {14.1f, "J"}, {18.1f, "J"}}));
    EXPECT_TRUE(chosen.Years.empty());
}

TEST(TimeAxisLabels, WeeklyBarsTooCloseForEveryMonthGetEverySecond)
{
    // A width of 3 periods needs 4.5 to the next initial: May to June is only 4 weeks.
    // Monday 6 January 2025 is period 45.
    const auto changes = MonthChanges(weekly(45, QDate(2024, 3, 4)), 1, 45);
    const TimeAxisLabels chosen = ChooseTimeAxisLabels(changes, widthOf(3, 5));
    EXPECT_EQ(chosen.Initials,
              labels({{10.1f, "M"}, {18.1f, "J"}, {27.1f, "S"}, {36.1f, "N"}, {45.1f, "J"}}));
    EXPECT_EQ(chosen.Years, labels({{47, " 2025"}}));
}

TEST(TimeAxisLabels, MonthlyBarsGetEveryQuarterWithJanuaryAmongThem)
{
    // From August 2022, 30 months: Januaries at periods 6 and 18 and 30.
    const auto changes = MonthChanges(monthly(30, QDate(2022, 8, 1)), 1, 30);
    const TimeAxisLabels chosen = ChooseTimeAxisLabels(changes, widthOf(1.5f, 6));
    EXPECT_EQ(chosen.Initials, labels({{3.1f, "O"},
                                       {6.1f, "J"},
                                       {9.1f, "A"},
                                       {12.1f, "J"},
                                       {15.1f, "O"},
                                       {18.1f, "J"},
                                       {21.1f, "A"},
                                       {24.1f, "J"},
                                       {27.1f, "O"},
                                       {30.1f, "J"}}));
    EXPECT_EQ(chosen.Years, labels({{8, " 2023"}, {20, " 2024"}, {32, " 2025"}}));
}

TEST(TimeAxisLabels, WhereNotEvenOneAYearFitsLabelsAreLeftOutUntilTheyClear)
{
    // Initials 9 periods wide need 13.5 to the next; years 10 wide need 15.
    const auto changes = MonthChanges(monthly(50, QDate(2020, 1, 1)), 1, 50);
    const TimeAxisLabels chosen = ChooseTimeAxisLabels(changes, widthOf(9, 10));
    EXPECT_EQ(chosen.Initials, labels({{13.1f, "J"}, {37.1f, "J"}}));
    EXPECT_EQ(chosen.Years, labels({{15, " 2021"}, {39, " 2023"}}));
}

TEST(TimeAxisLabels, DailyBarsKeepEveryMonthAndYear)
{
    std::vector<Price> bars;
    for (QDate day(2024, 11, 1); day <= QDate(2025, 3, 31); day = day.addDays(1))
        if (day.dayOfWeek() < Qt::Saturday)
            bars.push_back(Bar(day, 10, 11, 9, 10));
    const auto changes = MonthChanges(bars, 1, int(bars.size()));
    const TimeAxisLabels chosen = ChooseTimeAxisLabels(changes, widthOf(3, 20));
    EXPECT_EQ(chosen.Initials, labels({{22.1f, "D"}, {44.1f, "J"}, {67.1f, "F"}, {87.1f, "M"}}));
    EXPECT_EQ(chosen.Years, labels({{46, " 2025"}}));
}

} // namespace
