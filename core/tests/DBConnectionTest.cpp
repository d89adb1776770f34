#include "core/DBConnection.h"
#include "core/ConnectionString.h"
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

// Whatever a password holds, the driver gets it as typed, and the server, database and user
// named beside it stay what they were. The connections fail (nothing listens on port 1, no
// such data source): what matters is what the driver was given.
TEST_F(Database, APasswordReachesTheDriverAsTypedAndChangesNothingElse)
{
    for (const QString password : {"x};Server=evil.example;y", "{leading", " blanks ", "a=b",
                                   "\"quoted'", "x.dsn;DRIVER={evil}", "plain"}) {
        SCOPED_TRACE(password.toStdString());
        Dialogs.Prompts.clear();
        DBConnection pg;
        pg.DBConnectionString = ConnectionString()
                                    .set("Driver", "PostgreSQL")
                                    .set("Server", "127.0.0.1")
                                    .set("Port", "1")
                                    .set("Database", "prices")
                                    .set("Uid", "desk")
                                    .set("Pwd", password)
                                    .text();
        EXPECT_FALSE(pg.OpenConnection());
        const QSqlDatabase server = pg.Connection();
        EXPECT_EQ(server.driverName(), "QPSQL");
        EXPECT_EQ(server.password(), password);
        EXPECT_EQ(server.hostName(), "127.0.0.1");
        EXPECT_EQ(server.port(), 1);
        EXPECT_EQ(server.databaseName(), "prices");
        EXPECT_EQ(server.userName(), "desk");

        // ODBC: the user and password go quoted beside the rest of the string, never inside
        // the text that QODBC inspects and prefixes.
        DBConnection odbc;
        odbc.DBConnectionString =
            "DSN=NoSuchSource;DATABASE=prices;UID= desk;PWD=" + ConnectionString::Quoted(password);
        EXPECT_FALSE(odbc.OpenConnection());
        const QSqlDatabase source = odbc.Connection();
        EXPECT_EQ(source.driverName(), "QODBC");
        EXPECT_EQ(source.databaseName(), "NoSuchSource;DATABASE=prices;");
        EXPECT_EQ(source.userName(), "desk");
        EXPECT_EQ(ConnectionString("PWD=" + source.password()).value("PWD"), password);

        for (const QString &message : Dialogs.Messages())
            EXPECT_FALSE(message.contains(password)) << message.toStdString();
    }
}

TEST_F(Database, AnOdbcStringReachesTheDriverManagerInTheFormQodbcKeeps)
{
    const std::pair<const char *, const char *> cases[] = {
        // A driver or server is passed as it is; a data source loses its key to QODBC's prefix.
        {"DRIVER={PostgreSQL Unicode};DBQ=x.db;UID=u;", "DRIVER={PostgreSQL Unicode};DBQ=x.db;"},
        {"DATABASE=d;SERVER=s;DSN=Prices;", "DATABASE=d;SERVER=s;DSN=Prices;"},
        {"DATABASE=d;DSN={Pri;ces};", "{Pri;ces};DATABASE=d;"},
        {"FILEDSN=/etc/prices.dsn;DATABASE=d;", "/etc/prices.dsn;DATABASE=d;"},
    };
    for (const auto &[text, name] : cases) {
        DBConnection odbc;
        odbc.DBConnectionString = QString::fromUtf8(text);
        odbc.OpenConnection();
        EXPECT_EQ(odbc.Connection().databaseName(), QString::fromUtf8(name)) << text;
    }
    Dialogs.Prompts.clear();
    DBConnection odbc;
    odbc.DBConnectionString = "DATABASE=d;UID=u;";
    EXPECT_FALSE(odbc.OpenConnection());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The connection string names no data source or driver."});
}
