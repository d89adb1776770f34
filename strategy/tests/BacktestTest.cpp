#include "strategy/tests/StrategyFixture.h"

#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"
#include "portfolio/tests/PortfolioFixture.h"

using namespace korvale;
using korvale::testing::FieldsOf;
using korvale::testing::PositionFields;

namespace {

// A transaction's fields as the back-test writes them.
struct Trade
{
    QString Key;
    QDate TransDate;
    qint32 TransType;
    float Units;
    float TransPrice;
    float TransFees;
    float TransTotal;
    QString Memo;
    bool operator==(const Trade &) const = default;
};

void PrintTo(const Trade &t, std::ostream *os)
{
    *os << t.Key.toStdString() << ' ' << t.TransDate.toString(Qt::ISODate).toStdString()
        << (t.TransType == TransType::Buy ? " Buy " : " Sell ") << t.Units << " @" << t.TransPrice
        << " fees " << t.TransFees << " total " << t.TransTotal << ' ' << t.Memo.toStdString();
}

std::vector<Trade> TradesOf(const Portfolio &portfolio)
{
    std::vector<Trade> trades;
    for (const auto &t : portfolio.Transactions)
        trades.push_back({t->Key, t->TransDate, t->TransType, t->Units, t->TransPrice, t->TransFees,
                          t->TransTotal, t->Memo});
    return trades;
}

} // namespace

// A strategy that trades by a script of bars: 'B' Buy (1), 'S' Sell (-1), 'C' Close (3),
// '.' no signal (Hold, 0), 'X' an excluded data point. The symbol "TEST" has the closes
// given (open one below, high and low two above and below); one position is worth 1000.
class Backtest : public korvale::testing::StrategyTest
{
protected:
    Backtest()
    {
        Globals.Settings.DefaultTransactionAmount = 1000;
        Globals.Settings.DefaultTransactionCost = 0;
        Trader = ScriptTrader();
        Trader->IgnoreFirst = false;
        Trader->SetTransactionFee(0);
        Folio.SetName("P");
        EXPECT_TRUE(Folio.Save());
    }

    void Bars(const char *script, const std::vector<float> &closes)
    {
        Chart(closes);
        std::vector<float> values;
        std::vector<int> excluded;
        for (int i = 0; script[i]; ++i) {
            const char c = script[i];
            values.push_back(c == 'B' ? 1.0f : c == 'S' ? -1.0f : c == 'C' ? 3.0f : 0.0f);
            if (c == 'X')
                excluded.push_back(i + 1);
        }
        const auto series = Series("Script", values);
        for (int position : excluded)
            series->Item(position).SetExcluded(true);
    }
    // The back-test in the current view as it stands, sized by the setting.
    bool Run()
    {
        BacktestOptions options;
        options.Amount = Globals.Settings.DefaultTransactionAmount;
        Result = Trader->Backtest(ViewContext(), Folio, options);
        return Result.Stored();
    }

    // The profits of the positions equal the totals of the transactions with the open
    // positions sold (long) or bought back (short) at their exit price.
    void ExpectBalanced()
    {
        double profits = 0;
        double totals = 0;
        for (const auto &p : Folio.Positions) {
            profits += p->Profit;
            if (p->IsOpen())
                totals += (p->IsLong() ? 1 : -1) * double(p->Units) * p->ExitPrice;
        }
        for (const auto &t : Folio.Transactions)
            totals += t->TransTotal;
        EXPECT_NEAR(profits, totals, 1e-3);
    }

    static QDate Day(int bar) { return BarDate(bar); }

    // A record of the symbol "TEST" from an earlier run, stored under the key "Transaction7".
    std::shared_ptr<Transaction> storeEarlierRun()
    {
        Folio.ReadTransactions();
        Folio.ReadPositions();
        auto earlier = korvale::testing::MakeTransaction("TEST", Day(1), TransType::Buy, 5, 10);
        earlier->Key = "Transaction7";
        Folio.Transactions.Add(earlier);
        EXPECT_TRUE(Folio.SaveTransactions());
        return earlier;
    }

    std::shared_ptr<Strategy> Trader;
    Portfolio Folio;
    BacktestResult Result;
};

TEST_F(Backtest, MinDurationWaitsForConsecutiveSignals)
{
    Trader->MinDuration = 2;
    Bars("BB.BBB.", {10, 10, 10, 10, 10, 10, 20});

    ASSERT_TRUE(Run()) << Dialogs.Messages().join('|').toStdString();
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{{"Transaction1", Day(6), TransType::Buy, 100, 10,
                                                    0, -1000, ""}}));
    // Still open at the end: valued at the last close, no exit date.
    EXPECT_EQ(
        FieldsOf(Folio),
        (std::vector<PositionFields>{
            {"Position1", "TEST", "Long", "Open", Day(6), 10, {}, 20, 100, 1000, 0, 0, 1000}}));
    ExpectBalanced();
}

TEST_F(Backtest, IgnoreFirstSkipsTheFirstActionUntilAnotherComes)
{
    Trader->IgnoreFirst = true;
    Bars("BBSB", {10, 10, 20, 25});

    ASSERT_TRUE(Run());
    // The Sell opens a short of 50; the Buy closes it and opens a long of 40 in one trade.
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{
                                   {"Transaction1", Day(3), TransType::Sell, 50, 20, 0, 1000, ""},
                                   {"Transaction2", Day(4), TransType::Buy, 90, 25, 0, -2250, ""},
                               }));
    EXPECT_EQ(
        FieldsOf(Folio),
        (std::vector<PositionFields>{
            {"Position1", "TEST", "Short", "Closed", Day(3), 20, Day(4), 25, 50, 1000, 0, 0, -250},
            {"Position2", "TEST", "Long", "Open", Day(4), 25, {}, 25, 40, 1000, 0, 0, 0},
        }));
    EXPECT_EQ(Folio.Positions.Item(1)->MaxDrawDown, 0.25f);
    ExpectBalanced();
}

TEST_F(Backtest, ReversalSplitsItsFeeAndACoverClosesWithUseCovers)
{
    Trader->SetTransactionFee(10);
    Trader->UseCovers = true;
    Bars("BS.", {10, 20, 16});

    ASSERT_TRUE(Run());
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{
                                   {"Transaction1", Day(1), TransType::Buy, 100, 10, 10, -1010, ""},
                                   {"Transaction2", Day(2), TransType::Sell, 150, 20, 10, 2990, ""},
                                   {"Transaction3", Day(3), TransType::Buy, 50, 16, 10, -810, ""},
                               }));
    const float longFees = 10.0f + 10.0f * 100.0f / 150.0f;
    const float shortFees = 10.0f * 50.0f / 150.0f + 10.0f;
    EXPECT_EQ(FieldsOf(Folio), (std::vector<PositionFields>{
                                   {"Position1", "TEST", "Long", "Closed", Day(1), 10, Day(2), 20,
                                    100, 1000, longFees, 0, 1000.0f - longFees},
                                   {"Position2", "TEST", "Short", "Closed", Day(2), 20, Day(3), 16,
                                    50, 1000, shortFees, 0, 200.0f - shortFees},
                               }));
    ExpectBalanced();
}

TEST_F(Backtest, WithoutCoversOnlyACloseSignalClosesAndExcludedBarsTradeNothing)
{
    Bars("B.XC", {10, 12, 14, 15});

    ASSERT_TRUE(Run());
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{
                                   {"Transaction1", Day(1), TransType::Buy, 100, 10, 0, -1000, ""},
                                   {"Transaction2", Day(4), TransType::Sell, 100, 15, 0, 1500, ""},
                               }));
    EXPECT_EQ(FieldsOf(Folio),
              (std::vector<PositionFields>{{"Position1", "TEST", "Long", "Closed", Day(1), 10,
                                            Day(4), 15, 100, 1000, 0, 0, 500}}));
    ExpectBalanced();
}

TEST_F(Backtest, FixedStopClosesAtItsLevelAndTheSignalOpensAgain)
{
    Trader->SetStopStrategy(1);
    Trader->SetStopLimit(10);
    // The stop lies at 9: the low of the second bar (8.5) reaches it.
    Bars("BBB", {10, 10.5f, 12});

    ASSERT_TRUE(Run());
    const float units = 1000.0f / 12.0f;
    EXPECT_EQ(TradesOf(Folio),
              (std::vector<Trade>{
                  {"Transaction1", Day(1), TransType::Buy, 100, 10, 0, -1000, ""},
                  {"Transaction2", Day(2), TransType::Sell, 100, 9, 0, 900, "Stop executed"},
                  {"Transaction3", Day(3), TransType::Buy, units, 12, 0, -(units * 12), ""},
              }));
    EXPECT_EQ(FieldsOf(Folio).at(0), (PositionFields{"Position1", "TEST", "Long", "Closed", Day(1),
                                                     10, Day(2), 9, 100, 1000, 0, 0, -100}));
    EXPECT_EQ(Folio.Positions.Count(), 2);
    ExpectBalanced();
}

TEST_F(Backtest, StopReversalOpensTheOtherWayAtTheStop)
{
    Trader->SetStopStrategy(1);
    Trader->SetStopLimit(10);
    Trader->StopReversal = true;
    // Stopped on the second bar, the long becomes a short at 9 (its stop at 9.9); the Buy
    // that goes on is held back by the stop until a bar brings no signal.
    Bars("BBB", {10, 10.5f, 7});

    ASSERT_TRUE(Run());
    const float shortUnits = 1000.0f / 9.0f;
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{
                                   {"Transaction1", Day(1), TransType::Buy, 100, 10, 0, -1000, ""},
                                   {"Transaction2", Day(2), TransType::Sell, 100 + shortUnits, 9, 0,
                                    (100 + shortUnits) * 9, "Stop executed"},
                               }));
    ASSERT_EQ(Folio.Positions.Count(), 2);
    EXPECT_EQ(FieldsOf(*Folio.Positions.Item(2)),
              (PositionFields{"Position2",
                              "TEST",
                              "Short",
                              "Open",
                              Day(2),
                              9,
                              {},
                              7,
                              shortUnits,
                              9 * shortUnits,
                              0,
                              0,
                              float(double(9 * shortUnits) - double(shortUnits) * 7)}));
    ExpectBalanced();
}

TEST_F(Backtest, NextOpenTradesAtTheFollowingOpen)
{
    Trader->SetTradeExecution(1);
    Bars("BS", {10, 20});

    ASSERT_TRUE(Run());
    // The Buy goes at the second bar's open (19) for the units the close of its own bar gives;
    // the Sell on the last bar goes at its close.
    EXPECT_EQ(TradesOf(Folio), (std::vector<Trade>{
                                   {"Transaction1", Day(2), TransType::Buy, 100, 19, 0, -1900, ""},
                                   {"Transaction2", Day(2), TransType::Sell, 150, 20, 0, 3000, ""},
                               }));
    EXPECT_EQ(FieldsOf(Folio).at(0), (PositionFields{"Position1", "TEST", "Long", "Closed", Day(2),
                                                     19, Day(2), 20, 100, 1900, 0, 0, 100}));
}

TEST_F(Backtest, RefusedOrAbortedRunsLeaveThePortfolioAsItWas)
{
    storeEarlierRun();
    const auto stored = Rows("SELECT \"Id\", \"Symbol\", \"Units\" FROM \"Transaction\"");

    // The run asks nothing: what it has to say comes with its result.
    Folio.Protected = true;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Result.Ended, BacktestResult::Outcome::Refused);
    EXPECT_EQ(Result.Message,
              "Portfolio P can't be cleared for back-testing because it is protected.");
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    Folio.Protected = false;

    // An evaluation that fails (the script is a bar short) aborts the run, after the
    // evaluation's own message.
    Bars("BS", {10, 20, 30});
    EXPECT_FALSE(Run());
    EXPECT_EQ(Result.Ended, BacktestResult::Outcome::Aborted);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Result.Message,
              QStringLiteral("Aborting backtest.  Please double-check the loaded strategy for "
                             "errors."));

    EXPECT_EQ(Rows("SELECT \"Id\", \"Symbol\", \"Units\" FROM \"Transaction\""), stored);
    EXPECT_EQ(Folio.Transactions.Count(), 1);
}

TEST_F(Backtest, RunReplacesTheSymbolsRecordsAndKeysGoOn)
{
    Folio.ReadTransactions();
    Folio.ReadPositions();
    auto mine = korvale::testing::MakeTransaction("TEST", Day(1), TransType::Buy, 5, 10);
    mine->Key = "Transaction3";
    auto other = korvale::testing::MakeTransaction("OTHER", Day(1), TransType::Buy, 5, 10);
    other->Key = "Transaction7";
    Folio.Transactions.Add(mine);
    Folio.Transactions.Add(other);
    ASSERT_TRUE(Folio.SaveTransactions());

    Bars("B", {10});
    ASSERT_TRUE(Run());
    QStringList keys;
    for (const auto &t : Folio.Transactions)
        keys << t->Key + ' ' + t->Symbol;
    EXPECT_EQ(keys, QStringList({"Transaction7 OTHER", "Transaction8 TEST"}));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Units\" FROM \"Transaction\" ORDER BY \"Id\""),
              (QList<QStringList>{{"OTHER", "5"}, {"TEST", "100"}}));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Status\" FROM \"Position\""),
              (QList<QStringList>{{"TEST", "Open"}}));
}

TEST_F(Backtest, AStoreThatFailsLeavesThePortfolioAsItWas)
{
    const auto earlier = storeEarlierRun();
    const auto stored = Rows("SELECT \"Id\", \"Symbol\", \"Units\" FROM \"Transaction\"");
    ASSERT_EQ(stored, (QList<QStringList>{{QString::number(earlier->RecId), "TEST", "5"}}));
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"Position\" BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"),
              0);

    Bars("B", {10});
    EXPECT_FALSE(Run());
    EXPECT_EQ(Result.Ended, BacktestResult::Outcome::NotStored);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"refused"});
    EXPECT_EQ(Rows("SELECT \"Id\", \"Symbol\", \"Units\" FROM \"Transaction\""), stored);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Position\""), QList<QStringList>{{"0"}});
    ASSERT_EQ(Folio.Transactions.Count(), 1);
    EXPECT_EQ(Folio.Transactions.Item(1), earlier);
    EXPECT_EQ(earlier->Key, "Transaction7");
    EXPECT_TRUE(Folio.Positions.IsEmpty());
}
