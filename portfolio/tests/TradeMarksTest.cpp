/*
 * Checks which trades a price chart marks and where each marker stands. InRange picks the
 * transactions of a symbol between two dates, Marked narrows them to those that get a marker,
 * ChartRange gives the dates a series covers, and PlaceOf turns one trade into a bar position and
 * a height. The tests use hand-made weekly bars and a portfolio filled in memory, so no database
 * is involved.
 */
#include "portfolio/TradeMarks.h"

#include "annotations/TrendLineHost.h"
#include "market/PriceSeries.h"
#include "portfolio/tests/PortfolioFixture.h"

using namespace korvale;
using korvale::testing::MakeTransaction;

namespace {

// Bars on Mondays from 1/1/2024: closes 10, 20, 30, ... with the adjusted close at 90 %.
std::shared_ptr<PriceSeries> weeks(int count)
{
    auto series = std::make_shared<PriceSeries>();
    for (int i = 0; i < count; ++i) {
        Price bar;
        bar.PeriodDate = QDate(2024, 1, 1).addDays(7 * i);
        bar.ClosePrice = bar.HighPrice = bar.LowPrice = bar.OpenPrice = 10.0f * (i + 1);
        bar.ActualClose = 100;
        bar.AdjustedClose = 90;
        series->Prices->Add(bar);
    }
    return series;
}

// Symbol and date only, in the order given, so a comparison also checks the order of the trades.
QStringList keys(const TradeMarks::Trades &trades)
{
    QStringList k;
    for (const auto &t : trades)
        k << t->Symbol + "/" + t->TransDate.toString(Qt::ISODate);
    return k;
}

} // namespace

TEST(TradeMarks, TheRangeTakesBothEndsAndEveryTypeOfTheSymbol)
{
    Portfolio portfolio;
    // The trades are put in by hand, so the portfolio is marked as loaded before they go in.
    portfolio.TransactionsLoaded = true;
    for (const auto &t : {MakeTransaction("A", QDate(2024, 1, 1), TransType::Buy, 1, 1),
                          MakeTransaction("A", QDate(2024, 1, 8), TransType::Dividend, 0, 0, -1),
                          MakeTransaction("A", QDate(2024, 1, 15), TransType::Sell, 1, 1),
                          MakeTransaction("A", QDate(2024, 1, 16), TransType::Sell, 1, 1),
                          MakeTransaction("a", QDate(2024, 1, 8), TransType::Buy, 1, 1),
                          MakeTransaction("B", QDate(2024, 1, 8), TransType::Buy, 1, 1)})
        portfolio.InsertTransaction(t);
    // The sale of 1/16 is one day past the end, and "a" is another symbol than "A". The dividend
    // is in the range, but Marked drops it.
    const auto a = TradeMarks::InRange(&portfolio, QDate(2024, 1, 1), QDate(2024, 1, 15), "A");
    EXPECT_EQ(keys(a), (QStringList{"A/2024-01-01", "A/2024-01-08", "A/2024-01-15"}));
    EXPECT_EQ(keys(TradeMarks::Marked(a)), (QStringList{"A/2024-01-01", "A/2024-01-15"}));
    // A null symbol takes the trades of all symbols; equal first and last dates take that one day.
    EXPECT_EQ(
        keys(TradeMarks::InRange(&portfolio, QDate(2024, 1, 8), QDate(2024, 1, 8), QString())),
        (QStringList{"A/2024-01-08", "a/2024-01-08", "B/2024-01-08"}));
    EXPECT_TRUE(TradeMarks::InRange(nullptr, QDate(2024, 1, 1), QDate(2025, 1, 1), "A").empty());
}

TEST(TradeMarks, AWeeklyOrMonthlyChartMarksTheDaysItsLastBarStandsFor)
{
    const auto series = weeks(3);
    const QDate last(2024, 1, 15);
    EXPECT_EQ(TradeMarks::ChartRange(*series, 0), std::make_pair(QDate(2024, 1, 1), last));
    // The last bar is dated by the first day it covers: a week from 1/15 runs to 1/21, and a month
    // is taken as 31 days, to 2/14.
    EXPECT_EQ(TradeMarks::ChartRange(*series, 1)->second, last.addDays(6));
    EXPECT_EQ(TradeMarks::ChartRange(*series, 2)->second, last.addDays(30));
    EXPECT_EQ(TradeMarks::ChartRange(PriceSeries(), 0), std::nullopt);
}

TEST(TradeMarks, TheTipNamesTypeUnitsAndPrice)
{
    EXPECT_EQ(TradeMarks::TipText(*MakeTransaction("A", {}, TransType::Sell, 100, 25.5f)),
              "Sell 100 @ 25.5");
    // The tip drops the sign of the units, as the type already tells the direction.
    EXPECT_EQ(TradeMarks::TipText(*MakeTransaction("A", {}, TransType::Buy, -40, 12.25f)),
              "Buy 40 @ 12.25");
}

TEST(TradeMarks, AMarkerStandsAtItsBarAndPriceOnThePanesScale)
{
    const auto series = weeks(3);
    const auto buy = MakeTransaction("A", QDate(2024, 1, 10), TransType::Buy, 1, 50);
    const auto sell = MakeTransaction("A", QDate(2024, 1, 10), TransType::Sell, 1, 50);
    const PriceScaling linear{0, 0};
    // Daily: the first bar on or after the date; weekly: the bar that holds it.
    const TradeMarks::Place daily = TradeMarks::PlaceOf(*buy, *series, 0, 0, linear, 0.5f, 2);
    // The trade of 1/10 falls to bar 3 (1/15). The marker is centred on it: 3 - 0.5 / 2 = 2.75. On
    // a weekly chart bar 2 (1/8 to 1/14) holds the date, which gives 1.75.
    EXPECT_EQ(daily.left, 2.75f);
    EXPECT_EQ(daily.top, 50.0f);
    EXPECT_EQ(TradeMarks::PlaceOf(*buy, *series, 1, 0, linear, 0.5f, 2).left, 1.75f);
    // A Sell hangs its height lower.
    EXPECT_EQ(TradeMarks::PlaceOf(*sell, *series, 0, 0, linear, 0.5f, 2).top, 48.0f);
    // Valued at actual prices, the trade is brought onto the adjusted axis: 50 x 90 / 100.
    EXPECT_EQ(TradeMarks::PlaceOf(*buy, *series, 0, 1, linear, 0.5f, 2).top, 45.0f);
    // The percent scale of a base price of 20: 25 stands at 0.25.
    const auto at25 = MakeTransaction("A", QDate(2024, 1, 10), TransType::Buy, 1, 25);
    // (25 - 20) / 20 = 0.25.
    EXPECT_EQ(TradeMarks::PlaceOf(*at25, *series, 0, 0, PriceScaling{2, 20}, 0.5f, 2).top, 0.25f);
    // A bar without an actual close gives no height.
    series->Prices->Item(3).ActualClose = 0;
    // The height is withheld here even without the adjustment to the adjusted axis; the bar
    // position needs no price and stays.
    const TradeMarks::Place unpriced = TradeMarks::PlaceOf(*buy, *series, 0, 0, linear, 0.5f, 2);
    EXPECT_EQ(unpriced.left, 2.75f);
    EXPECT_EQ(unpriced.top, std::nullopt);
}
