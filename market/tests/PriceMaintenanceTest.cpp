#include "market/PriceMaintenance.h"
#include "market/PriceSplitDependant.h"
#include "testing/TestApp.h"

using namespace korvale;

class PriceMaintenance : public korvale::testing::TestApp
{
protected:
    void exec(const QString &sql)
    {
        ASSERT_EQ(Db().ExecuteSQL(sql), 0) << Db().LastError().toStdString();
    }
};

TEST_F(PriceMaintenance, LastPricesFollowTheLatestRow)
{
    exec("INSERT INTO \"Symbol\" (\"Symbol\", \"LastClose\") VALUES ('IBM', 1), ('MSFT', 2), "
         "('NONE', 3)");
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
         "\"ClosePrice\", "
         "\"Volume\", \"AdjustedClose\") VALUES "
         "('IBM', '2024-03-07', 10, 12, 9, 11, 100, 11), ('IBM', '2024-03-08', 11, 13, 10, 12, "
         "200, 6), "
         "('MSFT', '2024-03-06', 20, 22, 19, 21, 300, 21)");
    ASSERT_TRUE(RefreshSymbolLastPrices());
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"LastPeriodDate\", \"LastVolume\", \"LastOpen\", "
                   "\"LastHigh\", \"LastLow\", "
                   "\"LastClose\", \"LastAdjustedClose\" FROM \"Symbol\" ORDER BY \"Symbol\""),
              (QList<QStringList>{
                  {"IBM", "2024-03-08", "200", "11", "13", "10", "12", "6"},
                  {"MSFT", "2024-03-06", "300", "20", "22", "19", "21", "21"},
                  {"NONE", "<null>", "<null>", "<null>", "<null>", "<null>", "3", "<null>"}}));

    // After the latest day is deleted the day before becomes the last bar.
    exec("DELETE FROM \"Price\" WHERE \"Date\" = '2024-03-08'");
    ASSERT_TRUE(RefreshSymbolLastPrices());
    EXPECT_EQ(
        Rows("SELECT \"LastPeriodDate\", \"LastClose\" FROM \"Symbol\" WHERE \"Symbol\" = 'IBM'"),
        (QList<QStringList>{{"2024-03-07", "11"}}));
}

namespace {
// What another subsystem prices per share: records each split, and refuses when told to.
class RecordedSplits final : public PriceSplitDependant
{
public:
    bool Refuse = false;
    QStringList Splits;

    bool AdjustForSplit(const QString &symbol, float factor, DBConnection &) override
    {
        Splits << symbol + "*" + QString::number(factor);
        return !Refuse;
    }
};
} // namespace

TEST_F(PriceMaintenance, ASplitAdjustsThePricesAndWhatDependsOnThemOrNothing)
{
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", \"AdjustedClose\") VALUES "
         "('IBM', '2024-03-07', 11, 11), ('IBM', '2024-03-11', 13, 13)");
    const auto splits = std::make_shared<RecordedSplits>();
    Globals.PriceSplitDependants.push_back(splits);
    ASSERT_TRUE(ApplySplitAdjustment("IBM", 0.5f, QDate(2024, 3, 8)));
    EXPECT_EQ(splits->Splits, QStringList{"IBM*0.5"});
    EXPECT_EQ(Rows("SELECT \"AdjustedClose\" FROM \"Price\" ORDER BY \"Date\""),
              (QList<QStringList>{{"5.5"}, {"13"}}));

    splits->Refuse = true;
    EXPECT_FALSE(ApplySplitAdjustment("IBM", 0.5f, QDate(2024, 3, 8)));
    EXPECT_EQ(Rows("SELECT \"AdjustedClose\" FROM \"Price\" ORDER BY \"Date\""),
              (QList<QStringList>{{"5.5"}, {"13"}}));
}

TEST_F(PriceMaintenance, DeletingAPriceHistoryTakesEveryRowOfTheTicker)
{
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
         "('IBM', '2024-03-07', 11), ('IBM', '2024-03-08', 12), ('MSFT', '2024-03-07', 21)");
    ASSERT_TRUE(DeletePriceHistory(Db(), "IBM"));
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Price\""), (QList<QStringList>{{"MSFT"}}));
}
