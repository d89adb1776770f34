#include "core/DBConnection.h"
#include "core/CoreTables.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

using namespace korvale;

class Database : public korvale::testing::TestHome
{
protected:
    Database() { Globals.Tables = CoreTables(); }
    korvale::Globals Globals;
};

TEST_F(Database, TheDefaultDatabaseIsCreatedWithTheCoreTables)
{
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(QFile::exists(Path("KorvaleDB.sqlite")));
    EXPECT_EQ(Globals.PriceConnection, Globals.MainConnection);
    const QStringList tables = Globals.MainConnection->Connection().tables();
    for (const char *t : {"Setting", "SavedProperty", "User", "UserProperty", "UserPropertyOption",
                          "UserPropertyValue"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(Globals.MainConnection->Scalar("SELECT \"UserName\" FROM \"User\" WHERE \"Id\" = 1")
                  .toString(),
              QStringLiteral("Administrator"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // A second open keeps the connection string, and finds the tables in place.
    const QString used = Globals.ActiveConnectionString;
    Globals.Settings.DBConnectionString = "Driver=SQLite;Database=/elsewhere.sqlite";
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Globals.ActiveConnectionString, used);
    EXPECT_EQ(Globals.MainConnection->Scalar("SELECT count(*) FROM \"User\"").toInt(), 1);
}

TEST_F(Database, FailuresShowTheDriversTextThenTheProgramsMessage)
{
    // A file that is not a database is refused without being changed.
    const QByteArray notADatabase("This is a price list, not a database.\n");
    {
        QFile f(Path("KorvaleDB.sqlite"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(notADatabase);
    }
    EXPECT_FALSE(OpenDatabase());
    ASSERT_EQ(Dialogs.Messages().size(), 2);
    EXPECT_EQ(Dialogs.Messages()[1],
              QStringLiteral("Can not establish a connection to KorvaleDB.sqlite.  This file "
                             "should be located in the "
                             "program folder (%1).  Check that it exists and try again.")
                  .arg(Home.path()));
    QFile f(Path("KorvaleDB.sqlite"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notADatabase);

    // A named SQLite file that does not exist is not created.
    Dialogs.Prompts.clear();
    Globals.ActiveConnectionString = "Driver=SQLite;Database=" + Path("other.sqlite");
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The database file " + Path("other.sqlite") + " does not exist.",
                           "Can not establish a connection to other.sqlite.  This file should be "
                           "located in the program "
                           "folder (" +
                               Home.path() + ").  Check that it exists and try again."}));
    EXPECT_FALSE(QFile::exists(Path("other.sqlite")));
}

TEST_F(Database, StatementsBindEveryValueAndReportNumbers)
{
    ASSERT_TRUE(OpenDatabase());
    DBConnection &db = *Globals.MainConnection;
    const QString tricky = "x'); DROP TABLE \"Setting\"; --";
    EXPECT_EQ(
        db.ExecuteSQL("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, ?)", {"A", tricky}),
        0);
    EXPECT_EQ(db.Scalar("SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = ?", {"a"}).toString(),
              tricky);

    EXPECT_NE(db.ExecuteSQL("SELEC nonsense"), 0);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty()); // ExecuteSQL shows nothing
    EXPECT_FALSE(db.GetRecordset("SELECT * FROM NoSuchTable").has_value());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].contains("no such table"))
        << Dialogs.Messages()[0].toStdString();

    const auto id = db.InsertRow("INSERT INTO \"User\" (\"UserName\") VALUES (?)", {"Dave"});
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, 2);
    EXPECT_FALSE(db.InsertRow("INSERT INTO \"User\" (\"UserName\") VALUES (?)", {"dave"})
                     .has_value()); // unique without case
}

TEST_F(Database, ATransactionNotCommittedLeavesNoTrace)
{
    ASSERT_TRUE(OpenDatabase());
    DBConnection &db = *Globals.MainConnection;
    {
        DBConnection::Transaction t(db);
        ASSERT_TRUE(t.Active());
        EXPECT_EQ(db.ExecuteSQL("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('A', '1')"),
                  0);
    }
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM \"Setting\"").toInt(), 0);
}
