#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "market/DSCollection.h"
#include "market/PriceMaintenance.h"
#include "market/View.h"
#include "market/Views.h"
#include "testing/PostgresHome.h"
#include "workbench/ProgramTables.h"

#include <QSqlRecord>

using namespace korvale;

// The program's tables and statements on a PostgreSQL server: quoted reserved words, text
// compared without case, ids from the insert, Booleans as 0 and 1.
class Postgres : public korvale::testing::PostgresHome
{
protected:
    Postgres() : PostgresHome(ProgramTables()) {}
};

TEST_F(Postgres, TheProgramsTablesAndStatementsWork)
{
    ASSERT_TRUE(Globals.MainConnection->IsPostgreSQL());

    // Settings: "Name" and "Value" are reserved words; names compare without case.
    Globals.Settings.PriceSource = "Feed's";
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    Globals.Settings = ProgramSettings();
    LoadSettings();
    EXPECT_EQ(Globals.Settings.PriceSource, QStringLiteral("Feed's"));
    EXPECT_TRUE(Globals.Settings.MultiUser);
    EXPECT_EQ(GetSettingValue("pricesource"), QStringLiteral("Feed's"));

    // Users: the seed row, a new id from the insert, names unique without case.
    DBConnection &live = *Globals.MainConnection; // LoadSettings opened it anew
    EXPECT_EQ(live.Scalar("SELECT \"UserName\" FROM \"User\" WHERE \"Id\" = 1").toString(),
              QStringLiteral("Administrator"));
    const auto id = live.InsertRow("INSERT INTO \"User\" (\"UserName\") VALUES (?)", {"Dave"});
    ASSERT_TRUE(id.has_value()) << live.LastError().toStdString();
    EXPECT_GT(*id, 1);
    EXPECT_FALSE(
        live.InsertRow("INSERT INTO \"User\" (\"UserName\") VALUES (?)", {"DAVE"}).has_value());

    // A view with a series: Booleans, reals and a transaction.
    Globals.Views = std::make_shared<Views>();
    auto view = Globals.Views->CreateNew("Trend");
    Current().SetView(view);
    auto series = std::make_shared<DataSeries>();
    series->Formula = "SMA(?.0,20)";
    series->SetName("Fast");
    series->Visible = false;
    series->UpperLimit = 70.5f;
    series->Keep = true;
    view->DSCollection->Add(series);
    view->SetDirty(true);
    ASSERT_TRUE(view->Save()) << Dialogs.Messages().join('|').toStdString();
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(live.Scalar("SELECT count(*) FROM \"DataSeries\"").toInt(), 1);
    DataSeries back;
    back.RecId = series->RecId;
    back.Read();
    EXPECT_EQ(back.Name(), QStringLiteral("Fast"));
    EXPECT_FALSE(back.Visible);
    EXPECT_EQ(back.UpperLimit, 70.5f);

    // A split in one transaction over prices and unprotected positions.
    ASSERT_EQ(live.ExecuteSQL(
                  "INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", \"AdjustedClose\") "
                  "VALUES ('IBM', '2024-03-07', 11, 11)"),
              0);
    ASSERT_EQ(
        live.ExecuteSQL(
            "INSERT INTO \"Portfolio\" (\"UserId\", \"Name\", \"Protected\") VALUES (1, 'Open', ?)",
            {false}),
        0);
    ASSERT_TRUE(ApplySplitAdjustment("ibm", 0.5f, QDate(2024, 3, 8)));
    EXPECT_EQ(live.Scalar("SELECT \"AdjustedClose\" FROM \"Price\"").toDouble(), 5.5);
}
