#include "portfolio/stats/ResultsSummary.h"
#include "portfolio/model/Position.h"
#include "testing/TestApp.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

const QDate Today(2024, 6, 30);

// A position entered on `enter` and, with a valid `exit`, closed then.
std::shared_ptr<Position> position(const QString &symbol, const QString &type, const QDate &enter,
                                   const QDate &exit, float enterPrice, float exitPrice,
                                   float units, float cost, float profit, float fees = 0,
                                   float drawDown = 0)
{
    auto p = std::make_shared<Position>();
    p->Symbol = symbol;
    p->PositionType = type;
    p->Status = exit.isValid() ? PositionText::Closed : PositionText::Open;
    p->EnterDate = enter;
    p->ExitDate = exit;
    p->EnterPrice = enterPrice;
    p->ExitPrice = exitPrice;
    p->Units = units;
    p->Cost = cost;
    p->Profit = profit;
    p->Fees = fees;
    p->MaxDrawDown = drawDown;
    return p;
}

// A column of the table from row 2 down ("Avg. APR" to "Time invested").
std::vector<QString> column(const SummaryTable &table, int c)
{
    return {table[c].begin() + 1, table[c].end()};
}

SummaryTable summary(const std::vector<std::shared_ptr<Position>> &positions,
                     qint32 summaryType = 0, const QString &filter = {},
                     const SummaryPrices &prices = {})
{
    return ResultsSummary(positions, summaryType, filter, prices, Today);
}

} // namespace

TEST(ResultsSummary, NoPositionsGiveSixtyEmptyCells)
{
    const SummaryTable table = summary({});
    for (const auto &c : table)
        for (const QString &cell : c)
            EXPECT_EQ(cell, QString());
}

TEST(ResultsSummary, OneClosedLongPosition)
{
    // Bought at 10, sold at 12 after 73 days: a return of 0.19, 95% a year.
    const QDate enter(2024, 1, 1);
    const SummaryTable table =
        summary({position("A", "Long", enter, enter.addDays(73), 10, 12, 100, 1000, 190, 10)});
    EXPECT_EQ(column(table, 0),
              (std::vector<QString>{"Avg. APR", "Wght. APR", "No. Positions", "No. Winning",
                                    "No. Losing", "Max. Drawdown", "Avg. Return", "Max. Return",
                                    "Min. Return", "Avg. days held", "Time invested"}));
    EXPECT_EQ(table[0][0], "Statistic");
    EXPECT_EQ(table[1][0], "TOTAL");
    EXPECT_EQ(table[2][0], "Long");
    EXPECT_EQ(table[3][0], "Short");
    EXPECT_EQ(table[4][0], "BuyHold");
    const std::vector<QString> held{"95%",   "95%",   "1",     "1",    "0",   "",
                                    "19.0%", "19.0%", "19.0%", "73.0", "100%"};
    EXPECT_EQ(column(table, 1), held);
    EXPECT_EQ(column(table, 2), held);
    // No short position: counts of 0, no return, no time.
    EXPECT_EQ(column(table, 3),
              (std::vector<QString>{"", "", "0", "0", "0", "", "", "", "", "", "0%"}));
    // Holding from 10 to 12 less the fees of 10: a gain of 190 on 1,000.
    EXPECT_EQ(column(table, 4), held);
}

TEST(ResultsSummary, ReturnsOfZeroCountAmongMaximaAndMinima)
{
    const QDate enter(2024, 1, 1);
    const auto closed = [&](const QString &type, float profit) {
        return position("A", type, enter, enter.addDays(10), 10, 10, 100, 1000, profit);
    };
    // Returns 0 and -0.1 long; 0 and 0.1 short.
    const SummaryTable table = summary(
        {closed("Long", 0), closed("Long", -100), closed("Short", 0), closed("Short", 100)});
    EXPECT_EQ(table[2][8], "0.0%");
    EXPECT_EQ(table[2][9], "-10.0%");
    EXPECT_EQ(table[3][8], "10.0%");
    EXPECT_EQ(table[3][9], "0.0%");
    EXPECT_EQ(table[1][8], "10.0%");
    EXPECT_EQ(table[1][9], "-10.0%");
    // A profit of exactly 0 is a winning position.
    EXPECT_EQ(table[2][4], "1");
    EXPECT_EQ(table[2][5], "1");
    EXPECT_EQ(table[1][4], "3");
}

TEST(ResultsSummary, APositionThatCostNothingReturnsZero)
{
    const QDate enter(2024, 1, 1);
    const SummaryTable table =
        summary({position("A", "Long", enter, enter.addDays(5), 0, 2, 100, 0, 200)});
    EXPECT_EQ(column(table, 2), (std::vector<QString>{"", "", "1", "1", "0", "", "0.0%", "0.0%",
                                                      "0.0%", "5.0", "100%"}));
    // The run cost nothing either.
    EXPECT_EQ(table[4][7], "0.0%");
}

TEST(ResultsSummary, RunsOfOneSymbolAreHeldFromFirstEntryToLastExit)
{
    // A, A, B: two runs. A from 1 January at 10 to 31 January at 15 on the first position's
    // 100 units, less the last position's fees; B still open, held to today.
    const std::vector<std::shared_ptr<Position>> positions{
        position("A", "Long", {2024, 1, 1}, {2024, 1, 11}, 10, 11, 100, 1000, 100),
        position("A", "Short", {2024, 1, 11}, {2024, 1, 31}, 11, 15, 100, 1100, -400, 20),
        position("B", "Long", {2024, 6, 20}, {}, 50, 55, 10, 500, 50)};
    const SummaryTable table = summary(positions);
    // A: (15 - 10) x 100 - 20 = 480 on 1,000 over 30 days; B: 50 on 500 over 10 days:
    // 0.58 over 40 days, 530 on 35,000 capital-days.
    EXPECT_EQ(column(table, 4), (std::vector<QString>{"529%", "553%", "2", "2", "0", "", "29.0%",
                                                      "48.0%", "10.0%", "20.0", "100%"}));
    // Long: 10 days closed and 10 open to today; short 20 days.
    EXPECT_EQ(table[2][10], "10.0");
    EXPECT_EQ(table[3][10], "20.0");
    EXPECT_EQ(table[1][11], "100%");
    EXPECT_EQ(table[2][11], "50%");
}

TEST(ResultsSummary, AnOpenPositionEnteredTodayHeldOneDay)
{
    const SummaryTable table = summary({position("A", "Long", Today, {}, 10, 11, 10, 100, 10)});
    EXPECT_EQ(table[2][10], "1.0");
    EXPECT_EQ(table[4][10], "1.0");
}

TEST(ResultsSummary, ActualPricesAreMovedToTheAdjustedBasisForHolding)
{
    const QDate enter(2024, 1, 1);
    const QDate exit(2024, 1, 11);
    // A 2-for-1 split after the entry: the entry day's adjusted close is half its close.
    SummaryPrices prices;
    prices.Adjusted = [&](const QString &symbol, const QDate &date, double price) {
        EXPECT_EQ(symbol, "A");
        return date == enter ? price / 2 : price;
    };
    const std::vector<std::shared_ptr<Position>> positions{
        position("A", "Long", enter, exit, 10, 12, 100, 1000, 200)};
    // Held from 5 to 12 on 100 units: 700 on 500.
    EXPECT_EQ(summary(positions, 1, {}, prices)[4][7], "140.0%");
    // Adjusted prices as stored: 200 on 1,000.
    EXPECT_EQ(summary(positions, 0, {}, prices)[4][7], "20.0%");
}

TEST(ResultsSummary, DrawDowns)
{
    const QDate enter(2024, 1, 1);
    const auto closed = [&](const QString &type, float drawDown) {
        return position("A", type, enter, enter.addDays(10), 10, 10, 100, 1000, 0, 0, drawDown);
    };
    SummaryPrices prices;
    QDate askedFrom;
    prices.DrawDown = [&](const QString &symbol, const QDate &from) {
        EXPECT_EQ(symbol, "A");
        askedFrom = from;
        return 0.25f;
    };
    // Long positions only: the total shows theirs.
    SummaryTable table = summary({closed("Long", 0.1f), closed("Long", 0.2f)}, 0, {}, prices);
    EXPECT_EQ(table[1][6], "20%");
    EXPECT_EQ(table[2][6], "20%");
    EXPECT_EQ(table[3][6], "");
    // Without a symbol filter the buy-and-hold draw-down is not computed.
    EXPECT_EQ(table[4][6], "");
    EXPECT_FALSE(askedFrom.isValid());

    table = summary({closed("Long", 0.1f), closed("Short", 0.3f)}, 0, "A", prices);
    EXPECT_EQ(table[1][6], "30%");
    EXPECT_EQ(table[4][6], "25%");
    EXPECT_EQ(askedFrom, enter);
}

class StoredPrices : public korvale::testing::TestApp
{
};

// A price moves to the adjusted basis of the symbol's last day on or before the date; before
// the first day, and for no date (an open position's exit), it stays as it is.
TEST_F(StoredPrices, APriceTakesTheAdjustmentOfItsDayOrTheDayBefore)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", "
                              "\"AdjustedClose\") VALUES ('A', '2024-01-02', 20, 10), "
                              "('A', '2024-01-05', 30, 30), ('B', '2024-01-03', 40, 20)"),
              0);
    const SummaryPrices prices = StoredSummaryPrices();
    EXPECT_EQ(prices.Adjusted("A", {2024, 1, 2}, 12), 6);
    EXPECT_EQ(prices.Adjusted("A", {2024, 1, 4}, 12), 6);
    EXPECT_EQ(prices.Adjusted("A", {2024, 1, 5}, 12), 12);
    EXPECT_EQ(prices.Adjusted("A", {2024, 1, 1}, 12), 12);
    EXPECT_EQ(prices.Adjusted("A", {}, 12), 12);
    EXPECT_EQ(prices.Adjusted("C", {2024, 1, 4}, 12), 12);
}
