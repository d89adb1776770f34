#include "webdata/HistoryCommit.h"
#include "market/PriceMaintenance.h"
#include "market/Symbols.h"
#include "portfolio/PositionSplits.h"
#include "webdata/tests/WebDataFixture.h"

using namespace korvale;

class HistoryCommit : public korvale::testing::WebDataTest
{
protected:
    HistoryCommit()
    {
        Globals.PriceSplitDependants.push_back(std::make_shared<PositionSplits>());
        // Stored up to Monday 11 March.
        InsertPrices("IBM", {{"2024-03-08", 9, 10, 8, 9.5, 100, 9.5},
                             {"2024-03-11", 10, 11, 9, 10, 200, 10}});
        AddSymbol("IBM");
    }

    std::shared_ptr<korvale::Symbol> Read(const QString &ticker)
    {
        Symbols symbols;
        EXPECT_TRUE(symbols.Read(true));
        return symbols.GetSymbol(ticker);
    }

    HistoryCommitResult Commit(const QStringList &days, bool autoAdjust = true)
    {
        PriceHistoryReply reply = ParsePriceCsv(Reply(days));
        EXPECT_EQ(reply.Result, PriceHistoryReply::Kind::Prices);
        DropUnsettledFirstRow(reply.Rows);
        Symbol = Read("IBM");
        return CommitPriceHistory(Symbol, reply.Rows, autoAdjust);
    }

    void AddPosition(const QString &type, const QString &status)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", "
                                  "\"PositionType\", \"Status\", \"Units\", \"Cost\", \"Fees\") "
                                  "VALUES (1, 'IBM', ?, ?, 100, 2000, 10)",
                                  {type, status}),
                  0);
    }

    const QStringList MondayToThursday{
        "2024-03-14,12,13,11,12.5,400,12.5", "2024-03-13,11,12,10,11.5,350,11.5",
        "2024-03-12,10,11,9,10.5,300,10.5", "2024-03-11,10,11,9,10,200,10"};
    std::shared_ptr<korvale::Symbol> Symbol;
};

TEST_F(HistoryCommit, TheDaysAfterTheLastStoredOneAreAppendedAndTheFollowedSymbolBroughtUpToDate)
{
    Follow("IBM");
    AddPosition("Long", "Open");
    AddPosition("Short", "Open");
    AddPosition("Long", "Closed");
    InsertQuote("IBM", "2024-03-14", "4:00pm", 12, 13, 11, 12.4, 380, 0.4, "3%", 12);
    InsertQuote("IBM", "2024-03-15", "10:00am", 12, 13, 11, 12.6, 50, 0.1, "1%", 12.5);

    const HistoryCommitResult result = Commit(MondayToThursday);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Appended, 3);
    EXPECT_EQ(result.AdjustResult, "");
    EXPECT_EQ(PriceRows("IBM"), (QList<QStringList>{{"2024-03-08", "9.5", "9.5"},
                                                    {"2024-03-11", "10", "10"},
                                                    {"2024-03-12", "10.5", "10.5"},
                                                    {"2024-03-13", "11.5", "11.5"},
                                                    {"2024-03-14", "12.5", "12.5"}}));
    // The cached bar, stored and on the follow item's symbol.
    EXPECT_EQ(Rows("SELECT \"LastPeriodDate\", \"LastPriceUpdate\", \"LastClose\", \"LastVolume\" "
                   "FROM \"Symbol\" WHERE \"Symbol\" = 'IBM'"),
              (QList<QStringList>{{"2024-03-14", "2024-03-15", "12.5", "400"}}));
    const auto followed = Globals.FollowList->Item("IBM")->SymbolObject;
    EXPECT_EQ(followed->LastPeriodDate(), QDate(2024, 3, 14));
    EXPECT_EQ(followed->LastClose, 12.5f);
    EXPECT_EQ(followed->LastAdjustedClose, 12.5f);
    // Thursday's quote gave way to its daily bar; today's stays.
    EXPECT_EQ(Rows("SELECT \"Date\" FROM \"IntradayPrice\""), (QList<QStringList>{{"2024-03-15"}}));
    EXPECT_EQ(Rows("SELECT \"PositionType\", \"Status\", \"ExitPrice\", \"Profit\" FROM "
                   "\"Position\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Long", "Open", "12.5", "-760"},
                                  {"Short", "Open", "12.5", "740"},
                                  {"Long", "Closed", "<null>", "<null>"}}));
    // The staged days stay in PriceImport until the next symbol.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"PriceImport\""), (QList<QStringList>{{"4"}}));
}

TEST_F(HistoryCommit, ASymbolNotFollowedOnlyRefreshesItsOwnRow)
{
    AddPosition("Long", "Open");
    InsertQuote("IBM", "2024-03-14", "4:00pm", 12, 13, 11, 12.4, 380, 0.4, "3%", 12);
    ASSERT_TRUE(Commit(MondayToThursday).Ok);
    EXPECT_EQ(Rows("SELECT \"LastPeriodDate\" FROM \"Symbol\""),
              (QList<QStringList>{{"2024-03-14"}}));
    EXPECT_EQ(Rows("SELECT \"Date\" FROM \"IntradayPrice\""), (QList<QStringList>{{"2024-03-14"}}));
    EXPECT_EQ(Rows("SELECT \"ExitPrice\", \"Profit\" FROM \"Position\""),
              (QList<QStringList>{{"<null>", "<null>"}}));
}

TEST_F(HistoryCommit, AChangedAdjustedCloseRescalesTheStoredHistoryWhenAsked)
{
    QStringList days = MondayToThursday;
    days.last() = "2024-03-11,10,11,9,10,200,9.5";
    const HistoryCommitResult kept = Commit(days, false);
    ASSERT_TRUE(kept.Ok);
    EXPECT_EQ(kept.AdjustResult,
              "The adjusted close appears to have changed but has not been updated. ");
    EXPECT_EQ(PriceRows("IBM").mid(0, 2),
              (QList<QStringList>{{"2024-03-08", "9.5", "9.5"}, {"2024-03-11", "10", "10"}}));

    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\" WHERE \"Date\" > '2024-03-11'"), 0);
    const HistoryCommitResult adjusted = Commit(days, true);
    ASSERT_TRUE(adjusted.Ok);
    EXPECT_EQ(adjusted.AdjustResult, "Adjusted closes have been updated by a factor of 0.95.");
    const QList<QStringList> rows = PriceRows("IBM");
    ASSERT_EQ(rows.size(), 5);
    EXPECT_NEAR(rows[0][2].toDouble(), 9.5 * 0.95f, 1e-5);
    EXPECT_NEAR(rows[1][2].toDouble(), 10 * 0.95f, 1e-5);
    // The days appended come adjusted from the service already.
    EXPECT_EQ(rows[2], (QStringList{"2024-03-12", "10.5", "10.5"}));
}

TEST_F(HistoryCommit, AStoredAdjustedCloseOfZeroSkipsTheCheck)
{
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Price\" SET \"AdjustedClose\" = 0"), 0);
    QStringList days = MondayToThursday;
    days.last() = "2024-03-11,10,11,9,10,200,9.5";
    const HistoryCommitResult result = Commit(days);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.AdjustResult, "");
    EXPECT_EQ(PriceRows("IBM")[0], (QStringList{"2024-03-08", "9.5", "0"}));
}

TEST_F(HistoryCommit, StoredDaysAreNeverInsertedAgain)
{
    // A reply reaching back before the last stored day, as a start date of day 0 asks.
    QStringList days = MondayToThursday;
    days << "2024-03-08,9,10,8,9.5,100,9.5"
         << "2024-03-07,9,10,8,9.25,90,9.25";
    const HistoryCommitResult result = Commit(days);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Appended, 3);
    EXPECT_EQ(PriceRows("IBM").size(), 5);
}

TEST_F(HistoryCommit, ASymbolWithoutHistoryTakesEveryDay)
{
    AddSymbol("NEW");
    const PriceHistoryReply reply = ParsePriceCsv(Reply(MondayToThursday));
    const HistoryCommitResult result = CommitPriceHistory(Read("NEW"), reply.Rows, true);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.Appended, 4);
    EXPECT_EQ(Rows("SELECT \"LastPeriodDate\", \"LastClose\" FROM \"Symbol\" WHERE \"Symbol\" = "
                   "'NEW'"),
              (QList<QStringList>{{"2024-03-14", "12.5"}}));
}

TEST_F(HistoryCommit, ADayTwiceAmongTheNewOnesStoresNothing)
{
    Follow("IBM");
    QStringList days = MondayToThursday;
    days.insert(2, "2024-03-13,11,12,10,11.5,350,11.5");
    const HistoryCommitResult result = Commit(days);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, "line 4: 3/13/2024 is on line 3 already");
    EXPECT_EQ(PriceRows("IBM").size(), 2);
    EXPECT_EQ(Symbol->LastPeriodDate(), QDate(2024, 3, 11));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"PriceImport\""), (QList<QStringList>{{"0"}}));
}
