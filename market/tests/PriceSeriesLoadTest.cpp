#include "market/tests/MarketFixture.h"

#include "market/Symbol.h"

using namespace korvale;
using korvale::testing::D;
using korvale::testing::ExpectBar;

class DailyLoad : public korvale::testing::MarketTest
{
protected:
    QList<QStringList> storedPrices()
    {
        return Rows("SELECT * FROM \"Price\" ORDER BY \"Symbol\", \"Date\"");
    }
};

TEST_F(DailyLoad, TheMainSeriesHoldsTheNewestRowsOldestFirst)
{
    InsertWeekdays("IBM", D("2023-01-02"), 300);
    const auto series = Load("IBM", 250);
    ASSERT_TRUE(series->Prices);
    ASSERT_EQ(series->Prices->Count(), 250);
    const Price &first = series->Prices->Item(1);
    const Price &last = series->Prices->Item(250);
    EXPECT_EQ(first.PeriodDate, D("2023-03-13")); // the 51st weekday
    EXPECT_EQ(first.PeriodEndDate, first.PeriodDate);
    EXPECT_EQ(first.Index, 1);
    EXPECT_EQ(first.Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(first.ClosePrice, 61.0f);
    EXPECT_EQ(last.Index, 250);
    EXPECT_EQ(last.PeriodDate, D("2024-02-23"));
    EXPECT_EQ(series->LastDate, D("2024-02-23"));
    EXPECT_EQ(series->LastClose, 310.0f);
    for (int i = 2; i <= 250; ++i)
        ASSERT_LT(series->Prices->Item(i - 1).PeriodDate, series->Prices->Item(i).PeriodDate);
}

TEST_F(DailyLoad, AShortHistoryIsPaddedWithTheWeekdaysBeforeItsFirstRow)
{
    InsertWeekdays("IBM", D("2024-01-01"), 100);
    const auto series = Load("IBM", 250);
    ASSERT_EQ(series->Prices->Count(), 250);
    const Price &pad = series->Prices->Item(1);
    EXPECT_EQ(pad.PeriodDate, D("2023-06-05")); // 150 weekdays before 2024-01-01
    EXPECT_FALSE(pad.PeriodEndDate.isValid());
    EXPECT_EQ(pad.Index, 0);
    EXPECT_TRUE(pad.Symbol.isEmpty());
    EXPECT_EQ(pad.Attributes, PriceFlag::Missing | PriceFlag::Excluded);
    EXPECT_EQ(pad.OpenPrice, 0.0f);
    EXPECT_EQ(pad.ClosePrice, 0.0f);
    EXPECT_EQ(pad.Volume, 0.0);
    EXPECT_EQ(series->Prices->Item(150).PeriodDate, D("2023-12-29"));
    EXPECT_NE(series->Index(D("2023-12-25")), 0); // holidays are not skipped
    EXPECT_EQ(series->Index(D("2023-12-30")), 0); // weekends are
    const Price &firstRow = series->Prices->Item(151);
    EXPECT_EQ(firstRow.PeriodDate, D("2024-01-01"));
    EXPECT_EQ(firstRow.Index, 1);
    EXPECT_EQ(firstRow.Attributes, 0);
    EXPECT_EQ(series->Prices->Item(250).Index, 100);
}

TEST_F(DailyLoad, StudyPeriodsZeroLoadsEveryRowWithoutPadding)
{
    InsertWeekdays("IBM", D("2024-01-01"), 30);
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 30);
    EXPECT_EQ(series->Prices->Item(1).PeriodDate, D("2024-01-01"));
    EXPECT_EQ(series->Prices->Item(30).Index, 30);
}

TEST_F(DailyLoad, TheFirstDateLimitsTheRows)
{
    InsertWeekdays("IBM", D("2024-01-01"), 30);
    auto series = std::make_shared<PriceSeries>();
    series->Key = "?";
    series->SetSymbol("IBM");
    series->Setfirstdate(D("2024-02-01"));
    series->Read();
    ASSERT_EQ(series->Prices->Count(), 7);
    EXPECT_EQ(series->Prices->Item(1).PeriodDate, D("2024-02-01"));
}

TEST_F(DailyLoad, PricesAreAdjustedByEachRowsFactor)
{
    InsertPrices("IBM", {{"2024-03-04", 20, 22, 18, 21, 5000, 10.5, 4},
                         {"2024-03-05", 3, 6, 1.5, 3, 7000, 1}});
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 2);
    ExpectBar(series->Prices->Item(1),
              {10, 11, 9, 10.5f, 10.5f, 21, 5000, 4}); // with the stored word
    ExpectBar(series->Prices->Item(2), {1, 2, 0.5f, 1, 1, 3, 7000, 0});
    EXPECT_EQ(series->LastClose, 3.0f); // not adjusted
}

TEST_F(DailyLoad, AZeroOpenIsTheAdjustedCloseBeforeIt)
{
    InsertPrices("IBM", {{"2024-03-04", 0, 22, 18, 20, 100, 10},
                         {"2024-03-05", 30, 32, 28, 30, 100, 15},
                         {"2024-03-06", 0, 42, 38, 40, 100, 20}});
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 3);
    EXPECT_EQ(series->Prices->Item(1).OpenPrice, 10.0f); // its own adjusted close
    EXPECT_EQ(series->Prices->Item(2).OpenPrice, 15.0f);
    EXPECT_EQ(series->Prices->Item(3).OpenPrice, 15.0f); // the previous bar's adjusted close, once
    EXPECT_EQ(series->Prices->Item(3).ClosePrice, 20.0f);
}

TEST_F(DailyLoad, ARowWithoutAnOpenRepeatsTheBarBeforeIt)
{
    InsertPrices("IBM",
                 {{"2024-03-01", QVariant(), QVariant(), QVariant(), 50, QVariant(), QVariant(), 4},
                  {"2024-03-04", 20, 22, 18, 20, 100, 10},
                  {"2024-03-05", QVariant(), 99, 99, 21, 99, 99, 4}});
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 3);
    const Price &first = series->Prices->Item(1);
    EXPECT_EQ(first.Index, 1);
    EXPECT_EQ(first.Symbol, QStringLiteral("IBM"));
    ExpectBar(first, {0, 0, 0, 0, 0, 0, 0, PriceFlag::Missing | PriceFlag::Excluded});
    const Price &copy = series->Prices->Item(3);
    EXPECT_EQ(copy.PeriodDate, D("2024-03-05"));
    EXPECT_EQ(copy.Index, 3);
    // The stored word (4) is not read.
    ExpectBar(copy, {10, 11, 9, 10, 10, 20, 100, PriceFlag::Missing | PriceFlag::Excluded});
    EXPECT_EQ(series->LastClose, 21.0f);
}

TEST_F(DailyLoad, UnreadableRowsAreLeftOutWithOneMessageAndNothingStoredChanges)
{
    InsertPrices("IBM", {{"2024-03-04", 20, 22, 18, 20, 100, 20},
                         {"2024-03-05", 20, QVariant(), 18, 20, 100, 20},
                         {"2024-03-06", 20, 22, 18, QStringLiteral("n/a"), 100, 20},
                         {"2024-02-30", 20, 22, 18, 20, 100, 20},
                         {"2024-03-07", 20, 22, 18, 0, 100, 20},
                         {"2024-03-08", QStringLiteral("x"), 22, 18, 20, 100, 20},
                         {"2024-03-11", 21, 23, 19, 21, 100, 21}});
    const auto before = storedPrices();
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 2);
    EXPECT_EQ(series->Prices->Item(1).PeriodDate, D("2024-03-04"));
    EXPECT_EQ(series->Prices->Item(2).PeriodDate, D("2024-03-11"));
    EXPECT_EQ(series->Prices->Item(2).Index, 2);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Some price rows of IBM could not be read and were left out:\n"
                          "'2024-02-30': the date can not be read.\n"
                          "3/5/2024: a value is missing or is not a number.\n"
                          "3/6/2024: a value is missing or is not a number.\n"
                          "3/7/2024: the close is 0.\n"
                          "3/8/2024: a value is missing or is not a number."});
    EXPECT_EQ(storedPrices(), before);
}

TEST_F(DailyLoad, WithoutRowsThereIsNoCollection)
{
    const auto series = Load("NONE", 250);
    EXPECT_FALSE(series->Prices);
    EXPECT_FALSE(series->Count().isValid());
    EXPECT_EQ(series->LastDate, D("2024-03-15")); // today, set before loading
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(DailyLoad, AnOtherBarIntervalLeavesTheBarsAsTheyAre)
{
    InsertWeekdays("IBM", D("2024-03-04"), 5);
    auto series = Load("IBM", 0);
    const auto bars = series->Prices;
    CurrentView().BarInterval = 5;
    series->LastDate = D("2024-01-01");
    series->Read();
    EXPECT_EQ(series->Prices, bars);
    EXPECT_EQ(series->LastDate, D("2024-03-15"));
}

class IntradayBar : public korvale::testing::MarketTest
{
protected:
    IntradayBar()
    {
        InsertPrices("IBM", {{"2024-03-13", 38, 40, 36, 38, 100, 19},
                             {"2024-03-14", 38, 40, 36, 38, 100, 19}});
        Fake.Intraday = true;
    }
};

TEST_F(IntradayBar, TodaysQuoteIsScaledToTheStoredCloseAndAppended)
{
    InsertQuote("IBM", "2024-03-15", "15:59:00", 20, 21, 19, 20, 2500, 1.5, "+1.5%", 40);
    const auto list = std::make_shared<korvale::testing::FakeFollowedSymbols>();
    const auto followed = std::make_shared<korvale::Symbol>();
    followed->SetTicker("IBM");
    list->Records.insert("IBM", followed);
    Globals.FollowedSymbols = list;
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 3);
    const Price &quote = series->Prices->Item(3);
    // LastClose 38 over PreviousClose 40: 0.95
    EXPECT_EQ(quote.Index, 3);
    EXPECT_EQ(quote.Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(quote.PeriodDate, D("2024-03-15"));
    EXPECT_EQ(quote.PeriodEndDate, D("2024-03-15"));
    ExpectBar(quote, {19, 19.95f, 18.05f, 19, 19, 19, 2500, PriceFlag::Intraday});
    EXPECT_EQ(series->LastDate, D("2024-03-14"));
    EXPECT_EQ(series->LastClose, 38.0f);
    EXPECT_EQ(series->LastIntradayDate, D("2024-03-15"));
    EXPECT_EQ(series->LastIntradayTime, QTime(15, 59));
    EXPECT_EQ(series->LastChange, 1.5f);
    EXPECT_EQ(series->LastChangePercent, QStringLiteral("+1.5%"));
    EXPECT_EQ(followed->LastClose, 19.0f);
}

TEST_F(IntradayBar, WithoutAPreviousCloseTheQuoteKeepsItsPrices)
{
    InsertQuote("IBM", "2024-03-15", "10:00", 20, 21, 19, 20.5, 2500, 0.5, "+2.5%", 0);
    const auto series = Load("IBM", 0);
    ASSERT_EQ(series->Prices->Count(), 3);
    ExpectBar(series->Prices->Item(3),
              {20, 21, 19, 20.5f, 20.5f, 20.5f, 2500, PriceFlag::Intraday});
}

TEST_F(IntradayBar, IsAppendedOnlyWhenTheChartAsksAndAQuoteFollowsTheStoredRows)
{
    InsertQuote("IBM", "2024-03-14", "16:00", 20, 21, 19, 20, 2500, 1, "+1%", 40);
    auto series = Load("IBM", 0);
    EXPECT_EQ(series->Prices->Count(), 2);
    EXPECT_EQ(series->LastChangePercent, QStringLiteral("N/A"));
    EXPECT_FALSE(series->LastIntradayDate.isValid());
    EXPECT_FALSE(series->LastIntradayTime.isValid());
    EXPECT_EQ(series->LastChange, 0.0f);

    InsertQuote("IBM", "2024-03-15", "16:00", 20, 21, 19, 20, 2500, 1, "+1%", 40);
    Fake.Intraday = false;
    series = Load("IBM", 0);
    EXPECT_EQ(series->Prices->Count(), 2);
    Fake.Intraday = true;
    series = Load("IBM", 0);
    EXPECT_EQ(series->Prices->Count(), 3);
    EXPECT_TRUE(series->Prices->Item(3).Intraday());
}

TEST_F(IntradayBar, AnUnreadableQuoteIsReportedAndLeftOut)
{
    InsertQuote("IBM", "2024-03-15", "16:00", QVariant(), 21, 19, 20, 2500, 1, "+1%", 40);
    const auto series = Load("IBM", 0);
    EXPECT_EQ(series->Prices->Count(), 2);
    EXPECT_EQ(series->LastChangePercent, QStringLiteral("N/A"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Some price rows of IBM could not be read and were left out:\n"
                          "3/15/2024: the quote has no open."});
}

class Overlay : public korvale::testing::MarketTest
{
protected:
    Overlay()
    {
        Fake.Chart = "AAA";
        InsertWeekdays("AAA", D("2024-03-04"), 5); // Monday to Friday
        InsertPrices("BBB", {{"2024-03-04", 1, 2, 1, 2, 10, 2},
                             {"2024-03-05", 1, 2, 1, 3, 10, 3},
                             {"2024-03-07", 1, 2, 1, 4, 10, 4},
                             {"2024-03-08", 1, 2, 1, 5, 10, 5},
                             {"2024-03-11", 1, 2, 1, 6, 10, 6}});
    }

    QList<QDate> dates(const PriceSeries &series)
    {
        QList<QDate> out;
        for (const Price &bar : *series.Prices)
            out << bar.PeriodDate;
        return out;
    }
};

TEST_F(Overlay, HasBarsOnlyOnTheChartSymbolsDatesWhereItHasARow)
{
    const auto series = Load("BBB", 0, "BBB");
    ASSERT_TRUE(series->Prices);
    EXPECT_EQ(dates(*series),
              (QList<QDate>{D("2024-03-04"), D("2024-03-05"), D("2024-03-07"), D("2024-03-08")}));
    EXPECT_EQ(series->Prices->Item(3).ClosePrice, 4.0f);
    EXPECT_EQ(series->Prices->Item(3).Index, 3);
    EXPECT_EQ(series->LastDate, D("2024-03-08"));
}

TEST_F(Overlay, TakesTheChartSymbolsNewestDatesAndIsPaddedToTheirNumber)
{
    const auto series = Load("BBB", 3, "BBB");
    ASSERT_TRUE(series->Prices);
    // The chart's newest three days are 6, 7 and 8 March; BBB lacks the 6th.
    EXPECT_EQ(dates(*series), (QList<QDate>{D("2024-03-06"), D("2024-03-07"), D("2024-03-08")}));
    EXPECT_TRUE(series->Prices->Item(1).Missing());
    EXPECT_EQ(series->Prices->Item(2).Index, 1);
}

TEST_F(Overlay, ASeriesForAComputationUsesTheChartSymbolsDatesToo)
{
    InsertPrices("BBB", {{"2024-03-06", 1, 2, 1, 7, 10, 7}});
    Fake.Chart = "BBB";
    EXPECT_EQ(dates(*Load("AAA", 0, QString())),
              (QList<QDate>{D("2024-03-04"), D("2024-03-05"), D("2024-03-06"), D("2024-03-07"),
                            D("2024-03-08")}));
    Fake.Chart.clear();
    EXPECT_FALSE(Load("AAA", 0, QString())->Prices);
}

class NoHost : public korvale::testing::TestApp
{
};

TEST_F(NoHost, ASeriesLoadsDailyBarsWithTheRealClock)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"OpenPrice\", "
                              "\"HighPrice\", \"LowPrice\", "
                              "\"ClosePrice\", \"Volume\", \"AdjustedClose\") VALUES ('IBM', "
                              "'2024-03-04', 1, 2, 1, 2, 5, 2)"),
              0);
    PriceSeries series;
    series.Key = "?";
    series.SetSymbol("IBM");
    series.Read();
    ASSERT_TRUE(series.Prices);
    EXPECT_EQ(series.Prices->Count(), 1);
    EXPECT_EQ(series.LastDate, D("2024-03-04"));
    EXPECT_EQ(series.LastChangePercent, QString()); // no chart: no quote looked for
}
