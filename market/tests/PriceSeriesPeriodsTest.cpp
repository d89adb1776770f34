#include "market/tests/MarketFixture.h"

using namespace korvale;
using korvale::testing::D;

namespace {

struct Expected
{
    QDate start, end;
    qint32 index;
    float open, high, low, close;
    double volume;
    bool excluded;
};

void expectBars(const PriceSeries &series, const QList<Expected> &expected)
{
    ASSERT_TRUE(series.Prices);
    ASSERT_EQ(series.Prices->Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Price &bar = series.Prices->Item(i + 1);
        const Expected &e = expected[i];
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
    EXPECT_EQ(series->LastDate, D("2024-03-15"));
    EXPECT_EQ(series->LastChangePercent, QString()); // the quote fields are left alone
}

TEST_F(WeeklyBars, AFirstPartialWeekIsABarOfItsOwnAndNoBarFollowsTheLastRow)
{
    InsertWeekdays("IBM", D("2024-02-14"), 8); // Wednesday 14 to Friday 23 February
    expectBars(*Load("IBM", 0),
               {
                   {D("2024-02-11"), D("2024-02-17"), 1, 10, 14, 9, 13, 3003, false},
                   {D("2024-02-18"), D("2024-02-24"), 2, 13, 19, 12, 18, 5025, false},
               });
}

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

TEST_F(WeeklyBars, TodaysQuoteJoinsTheCurrentWeekAtItsOwnPricesAndAStoredDayCountsOnce)
{
    // Stored rows adjusted by half; the quote stands at its own prices.
    InsertPrices(
        "IBM", {{"2024-03-11", 40, 48, 36, 44, 100, 22}, {"2024-03-14", 44, 50, 42, 46, 200, 23}});
    InsertQuote("IBM", "2024-03-14", "16:00", 1, 99, 1, 99, 5000, 0, "0%", 0); // a stored day
    InsertQuote("IBM", "2024-03-15", "11:00", 23, 26, 20, 25, 300, 2, "+8.7%", 23);
    CurrentView().StudyPeriods = 0;
    const auto series = Load("IBM", 0);
    expectBars(*series, {{D("2024-03-10"), D("2024-03-16"), 1, 20, 26, 18, 25, 600, false}});
    EXPECT_EQ(series->Prices->Item(1).AdjustedClose, 25.0f);
    EXPECT_EQ(series->Prices->Item(1).ActualClose, 25.0f);
}

TEST_F(WeeklyBars, TheLastWeekKeepsItsBarWhenItsFirstRowHasNoOpenValue)
{
    InsertPrices("IBM",
                 {{"2024-03-11", 0, 48, 36, 44, 100, 44}, {"2024-03-12", 44, 50, 42, 46, 200, 46}});
    CurrentView().StudyPeriods = 0;
    expectBars(*Load("IBM", 0), {{D("2024-03-10"), D("2024-03-16"), 1, 0, 50, 36, 46, 300, false}});
}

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
