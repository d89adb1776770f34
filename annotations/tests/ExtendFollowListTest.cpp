#include "annotations/TrendLineCommands.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "market/PriceSeries.h"
#include "testing/BesideAWriter.h"

namespace korvale::testing {
namespace {

class ExtendFollowList : public FollowCommandsTest
{
protected:
    // AAA (on the chart) and BBB with ten bars from Monday 1 January 2024 to Friday 12
    // January; each has a line rising one a period from 10 on 1/1 to 12 on 1/3 that the
    // extension takes, and a flat one it passes over.
    ExtendFollowList()
    {
        Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
        for (const QString &symbol : {QStringLiteral("AAA"), QStringLiteral("BBB")}) {
            InsertFlatWeekdays(symbol, QDate(2024, 1, 1), 10);
            Line rising;
            rising.name = symbol + QStringLiteral(" up");
            rising.x2Date = "2024-01-03";
            rising.y2 = 12;
            InsertLine(symbol, rising);
            Line kept;
            kept.name = symbol + QStringLiteral(" kept");
            InsertLine(symbol, kept);
        }
        Db().ExecuteSQL(QStringLiteral("UPDATE \"TrendLine\" SET \"AutoExtend\" = 1 WHERE "
                                       "\"Name\" LIKE '% up'"));
    }

    QList<QStringList> Ends()
    {
        return Rows("SELECT \"Name\", \"X1Date\", \"Y1\", \"X2Date\", \"Y2\", \"ChartName\" FROM "
                    "\"TrendLine\" ORDER BY \"Id\"");
    }
};

TEST_F(ExtendFollowList, ExtendsEachSymbolsLinesToItsLastBarAndReloadsTheChart)
{
    auto shown = std::make_shared<PriceSeries>();
    Current().SetPriceSeries(shown);

    EXPECT_EQ(TrendLineCommands::ExtendFollowList(Window, 2), 2);

    EXPECT_EQ(Ends(), (QList<QStringList>{
                          {"AAA up", "2024-01-01", "10", "2024-01-12", "19", "PriceChart"},
                          {"AAA kept", "2024-01-01", "10", "2024-01-05", "10", "PriceChart"},
                          {"BBB up", "2024-01-01", "10", "2024-01-12", "19", "PriceChart"},
                          {"BBB kept", "2024-01-01", "10", "2024-01-05", "10", "PriceChart"}}));
    EXPECT_EQ(Window.Saves, 1);
    EXPECT_EQ(Window.Bar.Calls,
              (QStringList{"begin 2", "message Extending AAA", "value 1", "message Extending BBB",
                           "value 2", "message Done", "end"}));
    EXPECT_EQ(Window.SymbolsShown, QStringList{"AAA"});
    EXPECT_EQ(Current().PriceSeries(), shown);
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(ExtendFollowList, EscStopsBeforeTheNextSymbol)
{
    Window.Bar.CancelAfterValues = 1;
    Market.Chart = QStringLiteral("BBB"); // the person switched symbol meanwhile

    EXPECT_EQ(TrendLineCommands::ExtendFollowList(Window, 2), 1);

    EXPECT_EQ(Ends()[2],
              (QStringList{"BBB up", "2024-01-01", "10", "2024-01-03", "12", "PriceChart"}));
    EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 2", "message Extending AAA", "value 1",
                                             "message Cancelled", "end"}));
    EXPECT_EQ(Window.SymbolsShown, QStringList{"BBB"});
}

// Another program holds the database's write lock longer than the program waits: the run
// ends at the first symbol, whose lines are not extended, and says so once; once the other
// program has finished it extends them all.
class ExtendFollowListBesideAWriter : public ShortBusyWait, public ExtendFollowList
{
};

TEST_F(ExtendFollowListBesideAWriter, NoLineIsExtendedUntilTheDatabaseIsFree)
{
    int extended = 0;
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] { return (extended = TrendLineCommands::ExtendFollowList(Window, 2)) > 0; },
        BusyMessage("The trend lines of AAA were not extended"),
        "SELECT \"Name\", \"X2Date\", \"Y2\" FROM \"TrendLine\" ORDER BY \"Id\"",
        [&] {
            EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 2", "message ", "end"}));
            EXPECT_EQ(List().Item(QStringLiteral("AAA"))->Trendlines->Item(1)->X2Date(),
                      QDate(2024, 1, 3));
        });
    EXPECT_EQ(extended, 2);
    EXPECT_EQ(Ends()[2],
              (QStringList{"BBB up", "2024-01-01", "10", "2024-01-12", "19", "PriceChart"}));
}

} // namespace
} // namespace korvale::testing
