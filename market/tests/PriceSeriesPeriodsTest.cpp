/*
 * Checks how stored daily rows, and today's quote where there is one, are folded into weekly and
 * monthly bars. The view decides the shape: BarInterval 1 gives weeks and 2 gives months, and
 * StudyPeriods counts the periods before the current one, so 4 gives five bars at most. These
 * settings and the rows must be in place before Load, which builds the series from them.
 * expectBars then compares the whole collection with literal values small enough to be worked out
 * by hand.
 */
#include "market/tests/MarketFixture.h"

using namespace korvale;
using korvale::testing::D;

namespace {

// Index is listed apart from the position in the list because the two can differ: after the first
// bar, a period without rows repeats the Index of the bar before it.
struct Expected
{
    QDate start, end;
    qint32 index;
    float open, high, low, close;
    double volume;
    bool excluded;
};

// Returns void because the ASSERT macros leave the function with a plain return. They end only
// this helper, so the calling test goes on after a fatal failure here. Prices are compared
// exactly, which works because the test rows use values that float holds without rounding.
void expectBars(const PriceSeries &series, const QList<Expected> &expected)
{
    ASSERT_TRUE(series.Prices);
    ASSERT_EQ(series.Prices->Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Price &bar = series.Prices->Item(i + 1);
        const Expected &e = expected[i];
        // Adds the bar number to a failure below, since the line alone would not tell which bar it
        // was.
        SCOPED_TRACE(QStringLiteral("bar %1").arg(i + 1).toStdString());
        EXPECT_EQ(bar.PeriodDate, e.start);
        EXPECT_EQ(bar.PeriodEndDate, e.end);
        EXPECT_EQ(bar.Index, e.index);
        EXPECT_EQ(bar.Symbol, series.Symbol());
        EXPECT_EQ(bar.OpenPrice, e.open);
        EXPECT_EQ(bar.HighPrice, e.high);
        EXPECT_EQ(bar.LowPrice, e.low);
        EXPECT_EQ(bar.ClosePrice, e.close);
        EXPECT_EQ(bar.Volume, e.volume);
        EXPECT_EQ(bar.Excluded(), e.excluded);
    }
}

} // namespace

// Today is Friday 15 March 2024; four weeks back starts on Sunday 11 February.
class WeeklyBars : public korvale::testing::MarketTest
{
protected:
    WeeklyBars()
    {
        CurrentView().BarInterval = 1;
        CurrentView().StudyPeriods = 4;
    }
};

TEST_F(WeeklyBars, RunFromSundayToSaturdayAcrossAMonthEndAndAHoliday)
{
    // Row i, from 0, has open 10 + i, high 12 + i, low 9 + i, close 11 + i and volume 1000 + i.
    // The holiday is skipped without using up a row, so the week of 18 February holds rows 5 to 8:
    // open 15, high 20, low 14, close 19, volume 1005 + 1006 + 1007 + 1008 = 4026.
    InsertWeekdays("IBM", D("2024-02-12"), 24, {D("2024-02-19")});
    const auto series = Load("IBM", 999); // the series' own study length is not used
    expectBars(*series, {
                            {D("2024-02-11"), D("2024-02-17"), 1, 10, 16, 9, 15, 5010, false},
                            {D("2024-02-18"), D("2024-02-24"), 2, 15, 20, 14, 19, 4026, false},
                            {D("2024-02-25"), D("2024-03-02"), 3, 19, 25, 18, 24, 5055, false},
                            {D("2024-03-03"), D("2024-03-09"), 4, 24, 30, 23, 29, 5080, false},
                            {D("2024-03-10"), D("2024-03-16"), 5, 29, 35, 28, 34, 5105, false},
                        });
    const Price &monthEnd = series->Prices->Item(3);
    EXPECT_EQ(monthEnd.AdjustedClose, 24.0f);
    EXPECT_EQ(monthEnd.ActualClose, 24.0f);
    // The date of the last row, not Saturday 16 March, on which the last bar ends.
    EXPECT_EQ(series->LastDate, D("2024-03-15"));
    EXPECT_EQ(series->LastChangePercent, QString()); // the quote fields are left alone
}

// The rows start on a Wednesday, yet the bar is dated from Sunday 11 February and is not excluded;
// months are stricter. Its volume is 1000 + 1001 + 1002 = 3003. The series stops at the week of
// the last row, so the three weeks from there to today give no bars.
TEST_F(WeeklyBars, AFirstPartialWeekIsABarOfItsOwnAndNoBarFollowsTheLastRow)
{
    InsertWeekdays("IBM", D("2024-02-14"), 8); // Wednesday 14 to Friday 23 February
    expectBars(*Load("IBM", 0),
               {
                   {D("2024-02-11"), D("2024-02-17"), 1, 10, 14, 9, 13, 3003, false},
                   {D("2024-02-18"), D("2024-02-24"), 2, 13, 19, 12, 18, 5025, false},
               });
}

// Bars are laid out from the start of the view, not from the first row. Of the two weeks ahead of
// the data only the first takes the open of 10; Index stays at 1 for both and reaches 2 with the
// week that has rows.
TEST_F(WeeklyBars, WeeksBeforeTheDataAreExcludedAndTheFirstCarriesTheFirstOpen)
{
    InsertWeekdays("IBM", D("2024-02-26"), 5);
    expectBars(*Load("IBM", 0),
               {
                   {D("2024-02-11"), D("2024-02-17"), 1, 10, 0, 0, 0, 0, true},
                   {D("2024-02-18"), D("2024-02-24"), 1, 0, 0, 0, 0, 0, true},
                   {D("2024-02-25"), D("2024-03-02"), 2, 10, 16, 9, 15, 5010, false},
               });
}

// Unlike a week ahead of the data, a gap between rows is not excluded. The next week with rows
// goes on with Index 2, so Index cannot serve as a position in Prices.
TEST_F(WeeklyBars, AWeekWithoutRowsBetweenRowsIsAZeroBarRepeatingTheIndex)
{
    InsertWeekdays("IBM", D("2024-02-12"), 5);
    InsertPrices("IBM", {{"2024-02-27", 20, 22, 18, 21, 100, 21}});
    expectBars(*Load("IBM", 0),
               {
                   {D("2024-02-11"), D("2024-02-17"), 1, 10, 16, 9, 15, 5010, false},
                   {D("2024-02-18"), D("2024-02-24"), 1, 0, 0, 0, 0, 0, false},
                   {D("2024-02-25"), D("2024-03-02"), 2, 20, 22, 18, 21, 100, false},
               });
}

// Stored prices are scaled by adjusted close over close, here 22 / 44 and 23 / 46, so open 40
// becomes 20 and low 36 becomes 18. Volumes are not scaled: 100 + 200 + 300 = 600. The quote of 14
// March would show as a high of 99 and a low of 1 if it were folded in too.
TEST_F(WeeklyBars, TodaysQuoteJoinsTheCurrentWeekAtItsOwnPricesAndAStoredDayCountsOnce)
{
    // Stored rows adjusted by half; the quote stands at its own prices.
    InsertPrices(
        "IBM", {{"2024-03-11", 40, 48, 36, 44, 100, 22}, {"2024-03-14", 44, 50, 42, 46, 200, 23}});
    InsertQuote("IBM", "2024-03-14", "16:00", 1, 99, 1, 99, 5000, 0, "0%", 0); // a stored day
    InsertQuote("IBM", "2024-03-15", "11:00", 23, 26, 20, 25, 300, 2, "+8.7%", 23);
    // Replaces the fixture's 4, so that only the current week is covered.
    CurrentView().StudyPeriods = 0;
    const auto series = Load("IBM", 0);
    expectBars(*series, {{D("2024-03-10"), D("2024-03-16"), 1, 20, 26, 18, 25, 600, false}});
    EXPECT_EQ(series->Prices->Item(1).AdjustedClose, 25.0f);
    EXPECT_EQ(series->Prices->Item(1).ActualClose, 25.0f);
}

// An open of 0 is still a value, so the row counts: its low of 36 and its volume of 100 are in the
// bar. The bar's open stays 0 and is not taken from the next row.
TEST_F(WeeklyBars, TheLastWeekKeepsItsBarWhenItsFirstRowHasNoOpenValue)
{
    InsertPrices("IBM",
                 {{"2024-03-11", 0, 48, 36, 44, 100, 44}, {"2024-03-12", 44, 50, 42, 46, 200, 46}});
    CurrentView().StudyPeriods = 0;
    expectBars(*Load("IBM", 0), {{D("2024-03-10"), D("2024-03-16"), 1, 0, 50, 36, 46, 300, false}});
}

// A null open drops the whole row silently: its 99, 1 and 999 leave no trace in the bar or in the
// message. A null close also drops the row, but that one is reported.
TEST_F(WeeklyBars, RowsWithoutAnOpenAddNothingAndUnreadableRowsAreReported)
{
    InsertPrices("IBM", {{"2024-03-11", 40, 48, 36, 44, 100, 44},
                         {"2024-03-12", QVariant(), 99, 1, 99, 999, 99},
                         {"2024-03-13", 40, 41, 39, QVariant(), 100, 40},
                         {"2024-03-14", 44, 50, 42, 46, 200, 46}});
    CurrentView().StudyPeriods = 0;
    expectBars(*Load("IBM", 0),
               {{D("2024-03-10"), D("2024-03-16"), 1, 40, 50, 36, 46, 300, false}});
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Some price rows of IBM could not be read and were left out:\n"
                          "3/13/2024: a value is missing or is not a number."});
}

// Prices is null, not an empty collection, when no row falls inside the view, so test it before
// reading bars. The rows here end on 8 January.
TEST_F(WeeklyBars, WithoutRowsThereIsNoCollection)
{
    InsertWeekdays("IBM", D("2024-01-02"), 5); // before the four weeks
    EXPECT_FALSE(Load("IBM", 0)->Prices);
}

class MonthlyBars : public korvale::testing::MarketTest
{
protected:
    MonthlyBars() { CurrentView().BarInterval = 2; }
};

// January is excluded because its first day precedes the first row, but it still carries that
// row's values. February's low comes from the 29th, where 7 / 14 turns 4 into 2, below the
// unscaled 3 of the 15th.
TEST_F(MonthlyBars, CoverCalendarMonthsWithTheLowestLowAndTheHighestHigh)
{
    InsertPrices("IBM", {{"2024-01-31", 10, 12, 8, 11, 100, 11},
                         {"2024-02-01", 11, 13, 5, 12, 100, 12},
                         {"2024-02-15", 12, 20, 3, 13, 100, 13},
                         {"2024-02-29", 13, 14, 4, 14, 100, 7}, // adjusted by half
                         {"2024-03-01", 15, 16, 14, 15, 100, 15}});
    CurrentView().StudyPeriods = 2;
    expectBars(*Load("IBM", 0),
               {
                   {D("2024-01-01"), D("2024-01-31"), 1, 10, 12, 8, 11, 100, true},
                   {D("2024-02-01"), D("2024-02-29"), 2, 11, 20, 2, 7, 300, false},
                   {D("2024-03-01"), D("2024-03-31"), 3, 15, 16, 14, 15, 100, false},
               });
}

TEST_F(MonthlyBars, StudyPeriodsZeroIsTheCurrentMonthExcludedWhenItsFirstDayPrecedesTheData)
{
    const std::pair<const char *, bool> cases[] = {{"2024-03-01", false}, {"2024-03-04", true}};
    for (const auto &[first, excluded] : cases) {
        // Both cases share one database; rows left from the first would still be there for the
        // second.
        ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\""), 0);
        InsertWeekdays("IBM", D(first), 3);
        const auto series = Load("IBM", 0);
        ASSERT_TRUE(series->Prices);
        ASSERT_EQ(series->Prices->Count(), 1) << first;
        EXPECT_EQ(series->Prices->Item(1).PeriodDate, D("2024-03-01"));
        EXPECT_EQ(series->Prices->Item(1).Excluded(), excluded) << first;
        EXPECT_EQ(series->Prices->Item(1).Volume, 3003.0);
    }
}

// Sixteen weeks of a symbol traded from Monday 3 June 2024 to Tuesday 10 September, today's
// quote on Wednesday 11 September: holidays on 19 June, 4 July and 2 September, no rows from 7
// to 21 August, and a split of two for one on 17 July (the rows before it stored with an
// adjusted close of half their close).
class HistoryBars : public korvale::testing::MarketTest
{
protected:
    HistoryBars()
    {
        Fake.Day = D("2024-09-11");
        const QList<QDate> missing = {D("2024-06-19"), D("2024-07-04"), D("2024-09-02")};
        QList<Row> rows;
        // Counts rows written, not calendar days, so prices and volumes run on without a jump
        // across the holidays and the August gap.
        int i = 0;
        for (QDate day = D("2024-06-03"); day <= D("2024-09-10"); day = day.addDays(1)) {
            if (day.dayOfWeek() >= Qt::Saturday || missing.contains(day) ||
                (day >= D("2024-08-07") && day <= D("2024-08-21")))
                continue;
            const double open = 100 + i * 0.5;
            const double adjusted = day < D("2024-07-17") ? (open + 1) / 2 : open + 1;
            rows.append({day.toString(Qt::ISODate), open, open + 3, open - 2.25, open + 1,
                         1000 + 10 * i, adjusted});
            ++i;
        }
        InsertPrices("IBM", rows);
        InsertQuote("IBM", "2024-09-11", "12:00", 150.5, 153, 149.75, 152.25, 777, 1, "+0.7%",
                    151.25);
    }
};

// In the split week Monday's open of 114 is halved to 57 and its low of 111.75 to 55.875, while
// Friday's high of 119 and close of 117 stand as stored. The last bar adds the quote's volume to
// two rows: 1560 + 1570 + 777 = 3907.
TEST_F(HistoryBars, WeeklyBarsFoldEachWeekAtTheFactorOfItsOwnRows)
{
    CurrentView().BarInterval = 1;
    CurrentView().StudyPeriods = 16;
    const auto series = Load("IBM", 0);
    expectBars(*series,
               {
                   {D("2024-05-19"), D("2024-05-25"), 1, 50, 0, 0, 0, 0, true},
                   {D("2024-05-26"), D("2024-06-01"), 1, 0, 0, 0, 0, 0, true},
                   {D("2024-06-02"), D("2024-06-08"), 2, 50, 52.5, 48.875, 51.5, 5100, false},
                   {D("2024-06-09"), D("2024-06-15"), 3, 51.25, 53.75, 50.125, 52.75, 5350, false},
                   {D("2024-06-16"), D("2024-06-22"), 4, 52.5, 54.75, 51.375, 53.75, 4460, false},
                   {D("2024-06-23"), D("2024-06-29"), 5, 53.5, 56, 52.375, 55, 5800, false},
                   {D("2024-06-30"), D("2024-07-06"), 6, 54.75, 57, 53.625, 56, 4820, false},
                   {D("2024-07-07"), D("2024-07-13"), 7, 55.75, 58.25, 54.625, 57.25, 6250, false},
                   {D("2024-07-14"), D("2024-07-20"), 8, 57, 119, 55.875, 117, 6500, false},
                   {D("2024-07-21"), D("2024-07-27"), 9, 116.5, 121.5, 114.25, 119.5, 6750, false},
                   {D("2024-07-28"), D("2024-08-03"), 10, 119, 124, 116.75, 122, 7000, false},
                   {D("2024-08-04"), D("2024-08-10"), 11, 121.5, 125, 119.25, 123, 2870, false},
                   {D("2024-08-11"), D("2024-08-17"), 11, 0, 0, 0, 0, 0, false},
                   {D("2024-08-18"), D("2024-08-24"), 12, 122.5, 126, 120.25, 124, 2910, false},
                   {D("2024-08-25"), D("2024-08-31"), 13, 123.5, 128.5, 121.25, 126.5, 7450, false},
                   {D("2024-09-01"), D("2024-09-07"), 14, 126, 130.5, 123.75, 128.5, 6140, false},
                   {D("2024-09-08"), D("2024-09-14"), 15, 128, 153, 125.75, 152.25, 3907, false},
               });
    // Items 8 and 9 have Index 7 and 8, because the second week ahead of the data repeats Index 1.
    const Price &beforeSplit = series->Prices->Item(8), &split = series->Prices->Item(9);
    EXPECT_EQ(beforeSplit.AdjustedClose, 57.25f);
    EXPECT_EQ(beforeSplit.ActualClose, 114.5f);
    EXPECT_EQ(split.AdjustedClose, 117.0f);
    EXPECT_EQ(split.ActualClose, 117.0f);
    EXPECT_EQ(series->LastDate, D("2024-09-11"));
}

// The split falls inside July: the open of 109.5 on the 1st is halved to 54.75, while the high of
// 123 and close of 121 on the 31st are not scaled.
TEST_F(HistoryBars, MonthlyBarsRunFromTheFirstToTheLastDayOfEachMonth)
{
    CurrentView().BarInterval = 2;
    CurrentView().StudyPeriods = 4;
    const auto series = Load("IBM", 0);
    // June begins on a Saturday before the first row, so its bar counts as before the data.
    expectBars(*series,
               {
                   {D("2024-05-01"), D("2024-05-31"), 1, 50, 0, 0, 0, 0, true},
                   {D("2024-06-01"), D("2024-06-30"), 2, 50, 56, 48.875, 55, 20710, true},
                   {D("2024-07-01"), D("2024-07-31"), 3, 54.75, 123, 53.625, 121, 28490, false},
                   {D("2024-08-01"), D("2024-08-31"), 4, 120.5, 128.5, 118.25, 126.5, 16060, false},
                   {D("2024-09-01"), D("2024-09-30"), 5, 126, 153, 123.75, 152.25, 10047, false},
               });
    // The stored close of 28 June; the bar's ClosePrice of 55 is the adjusted one.
    EXPECT_EQ(series->Prices->Item(2).ActualClose, 110.0f);
}
