#include "portfolio/PositionSplits.h"
#include "market/PriceMaintenance.h"
#include "testing/TestApp.h"

using namespace korvale;

// A split with the portfolios' positions registered, as the composition registers them.
class PriceMaintenance : public korvale::testing::TestApp
{
protected:
    PriceMaintenance()
    {
        Globals.PriceSplitDependants.push_back(std::make_shared<PositionSplits>());
    }

    void exec(const QString &sql)
    {
        ASSERT_EQ(Db().ExecuteSQL(sql), 0) << Db().LastError().toStdString();
    }
};

TEST_F(PriceMaintenance, ASplitHalvesAdjustedClosesAndUnprotectedPositions)
{
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", \"AdjustedClose\") VALUES "
         "('IBM', '2024-03-07', 11, 11), ('IBM', '2024-03-08', 12, 12), ('IBM', '2024-03-11', 13, "
         "13), "
         "('MSFT', '2024-03-07', 21, 21)");
    exec("INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", \"Protected\") VALUES (1, 1, "
         "'Open', 0), "
         "(2, 1, 'Kept', 1)");
    exec("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", \"EnterPrice\", \"ExitPrice\", "
         "\"Profit\", \"Cost\") "
         "VALUES (1, 'IBM', 10, 20, 30, 40), (2, 'IBM', 10, 20, 30, 40), (1, 'MSFT', 10, 20, 30, "
         "40)");
    ASSERT_TRUE(ApplySplitAdjustment("IBM", 0.5f, QDate(2024, 3, 8)));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Date\", \"ClosePrice\", \"AdjustedClose\" FROM \"Price\" "
                   "ORDER BY 1, 2"),
              (QList<QStringList>{{"IBM", "2024-03-07", "11", "5.5"},
                                  {"IBM", "2024-03-08", "12", "6"},
                                  {"IBM", "2024-03-11", "13", "13"},
                                  {"MSFT", "2024-03-07", "21", "21"}}));
    EXPECT_EQ(Rows("SELECT \"PortfolioId\", \"Symbol\", \"EnterPrice\", \"ExitPrice\", \"Profit\", "
                   "\"Cost\" "
                   "FROM \"Position\" ORDER BY 1, 2"),
              (QList<QStringList>{{"1", "IBM", "5", "10", "15", "20"},
                                  {"1", "MSFT", "10", "20", "30", "40"},
                                  {"2", "IBM", "10", "20", "30", "40"}}));

    // A symbol without price rows still adjusts its positions.
    exec("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", \"EnterPrice\") VALUES (1, 'NEW', "
         "8)");
    ASSERT_TRUE(ApplySplitAdjustment("NEW", 0.25f, QDate(2024, 3, 8)));
    EXPECT_EQ(Rows("SELECT \"EnterPrice\" FROM \"Position\" WHERE \"Symbol\" = 'NEW'"),
              (QList<QStringList>{{"2"}}));
}

TEST_F(PriceMaintenance, AFailedPositionUpdateLeavesThePricesAsTheyWere)
{
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", \"AdjustedClose\") VALUES "
         "('IBM', '2024-03-07', 11, 11)");
    exec("INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", \"Protected\") VALUES (1, 1, "
         "'Open', 0)");
    exec("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", \"EnterPrice\") VALUES (1, 'IBM', "
         "8)");
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"Position\" BEGIN SELECT RAISE(ABORT, "
         "'refused'); END");
    EXPECT_FALSE(ApplySplitAdjustment("IBM", 0.5f, QDate(2024, 3, 8)));
    EXPECT_EQ(Rows("SELECT \"AdjustedClose\" FROM \"Price\""), (QList<QStringList>{{"11"}}));
}
