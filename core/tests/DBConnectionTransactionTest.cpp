#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "testing/PostgresHome.h"
#include "testing/TestHome.h"

#include <sqlite3.h>
#include <utility>

using namespace korvale;
using Use = DBConnection::Transaction::Use;

namespace {

const QString Insert =
    QStringLiteral("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, 'x')");

// The program's database beside another program's connection to the same file, which writes
// through SQLite alone and never waits for a lock.
class Transactions : public korvale::testing::TestHome
{
protected:
    Transactions()
    {
        Globals.Tables = CoreTables();
        if (!OpenDatabase())
            ADD_FAILURE() << Dialogs.Messages().join('|').toStdString();
        sqlite3_open_v2(Path("KorvaleDB.sqlite").toUtf8().constData(), &other,
                        SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Transactions() override { sqlite3_close(other); }

    DBConnection &db() { return *Globals.MainConnection; }
    // The other program's statement: SQLite's result.
    int otherRuns(const QByteArray &sql)
    {
        return sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr);
    }
    int otherStores(const QByteArray &name)
    {
        return otherRuns("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('" + name +
                         "', 'x')");
    }
    QStringList names()
    {
        QStringList names;
        auto rows = db().GetRecordset("SELECT \"Name\" FROM \"Setting\" ORDER BY \"Name\"");
        while (rows && rows->next())
            names << rows->value(0).toString();
        return names;
    }

    korvale::Globals Globals;
    sqlite3 *other = nullptr;
};

// A transaction that writes holds the write lock from its begin, so its first write never
// meets another program's; one of reads alone holds up no writer and reads what it began with.
TEST_F(Transactions, OneThatWritesTakesTheWriteLockAsItBeginsOneThatReadsTakesNone)
{
    {
        DBConnection::Transaction reading(db(), Use::Reads);
        ASSERT_TRUE(reading.Active());
        EXPECT_EQ(db().Scalar("SELECT count(*) FROM \"Setting\"").toInt(), 0);
        EXPECT_EQ(otherStores("B"), SQLITE_OK);
        EXPECT_EQ(db().Scalar("SELECT count(*) FROM \"Setting\"").toInt(), 0);
        EXPECT_TRUE(reading.Commit());
    }
    {
        DBConnection::Transaction writing(db());
        ASSERT_TRUE(writing.Active());
        EXPECT_EQ(otherStores("C"), SQLITE_BUSY);
        // It reads, then writes: no other commit came between.
        EXPECT_EQ(db().Scalar("SELECT count(*) FROM \"Setting\"").toInt(), 1);
        EXPECT_EQ(db().ExecuteSQL(Insert, {"A"}), 0) << db().LastError().toStdString();
        EXPECT_TRUE(writing.Commit()) << db().LastError().toStdString();
    }
    EXPECT_EQ(otherStores("C"), SQLITE_OK);
    EXPECT_EQ(names(), QStringList({"A", "B", "C"}));
}

// A transaction that could not begin runs none of its statements, nor those of a transaction
// inside it: each fails with the reason it could not begin, and nothing is stored on its own.
// It ends as one rolled back, and statements run again.
TEST_F(Transactions, OneThatCouldNotBeginRunsNoneOfItsStatements)
{
    const QString readOnly = "The database is read-only: " + Path("KorvaleDB.sqlite") +
                             " can not be written to, so the change was not saved.  Make the "
                             "file and its folder writable, then start the program again.";
    const struct
    {
        const char *Why;
        // Makes the begin fail, and undoes that.
        QByteArray Before, After;
        bool OnTheOtherConnection;
        QString Reason;
        QStringList Stored; // the rows afterwards
    } cases[] = {
        // The other program holds the lock past the wait (here, none).
        {"locked",
         "BEGIN IMMEDIATE; INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('O', 'x')",
         "COMMIT",
         true,
         "Another program is writing to the database and did not finish within 5 seconds.",
         {"O"}},
        // The database refuses every write, as a read-only file does.
        {"read-only", "PRAGMA query_only = 1", "PRAGMA query_only = 0", false, readOnly, {"O"}},
    };
    ASSERT_EQ(db().ExecuteSQL("PRAGMA busy_timeout = 0"), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Why);
        Dialogs.Prompts.clear();
        const auto run = [&](const QByteArray &sql) {
            if (c.OnTheOtherConnection)
                ASSERT_EQ(otherRuns(sql), SQLITE_OK);
            else
                ASSERT_EQ(db().ExecuteSQL(QString::fromUtf8(sql)), 0);
        };
        run(c.Before);
        QStringList undone;
        {
            DBConnection::Transaction transaction(db());
            db().UndoOnRollback([&] { undone << "outer"; });
            EXPECT_FALSE(transaction.Active());
            EXPECT_EQ(db().LastError(), c.Reason);
            EXPECT_NE(db().ExecuteSQL(Insert, {"A"}), 0);
            EXPECT_EQ(db().LastError(), c.Reason);
            EXPECT_FALSE(db().InsertRow(Insert, {"B"}).has_value());
            EXPECT_EQ(db().LastError(), c.Reason);
            DBConnection::Prepared prepared(db(), Insert);
            EXPECT_FALSE(prepared.Run({"C"}));
            EXPECT_EQ(db().LastError(), c.Reason);
            EXPECT_EQ(db().TakeStatement("SELECT 1"), nullptr);
            EXPECT_FALSE(db().Scalar("SELECT count(*) FROM \"Setting\"").isValid());
            EXPECT_FALSE(db().GetRecordset("SELECT \"Name\" FROM \"Setting\"").has_value());
            EXPECT_EQ(Dialogs.Messages(), QStringList{c.Reason});
            {
                DBConnection::Transaction inner(db(), Use::Reads);
                db().UndoOnRollback([&] { undone << "inner"; });
                EXPECT_FALSE(inner.Active());
                EXPECT_NE(db().ExecuteSQL(Insert, {"D"}), 0);
                EXPECT_FALSE(inner.Commit());
            }
            EXPECT_NE(db().ExecuteSQL(Insert, {"E"}), 0);
            EXPECT_FALSE(transaction.Commit());
            EXPECT_EQ(db().LastError(), c.Reason);
            EXPECT_TRUE(undone.isEmpty());
        }
        // What objects took from the statements is undone, as after a rollback.
        EXPECT_EQ(undone, QStringList({"inner", "outer"}));
        run(c.After);
        EXPECT_EQ(names(), c.Stored);
    }
    EXPECT_EQ(db().ExecuteSQL(Insert, {"F"}), 0) << db().LastError().toStdString();
    EXPECT_EQ(names(), QStringList({"F", "O"}));
}

// In a read-only file or folder a transaction that writes begins, and its first write is
// refused with the sentence that says what to do; nothing is stored, and a transaction of reads
// alone reads.
TEST_F(Transactions, AReadOnlyFileOrFolderRefusesTheWriteWithItsSentence)
{
    sqlite3_close(std::exchange(other, nullptr));
    ASSERT_EQ(db().ExecuteSQL(Insert, {"A"}), 0);
    db().Close();
    const QString file = Path("KorvaleDB.sqlite");
    for (const ReadOnlyPart part : {ReadOnlyPart::File, ReadOnlyPart::Folder}) {
        SCOPED_TRACE(int(part));
        if (!MakeReadOnly(file, part))
            GTEST_SKIP() << "running with rights that ignore file permissions";
        ASSERT_TRUE(db().TryOpen()) << db().LastError().toStdString();
        {
            DBConnection::Transaction writing(db());
            EXPECT_TRUE(writing.Active());
            EXPECT_NE(db().ExecuteSQL(Insert, {"B"}), 0);
            EXPECT_EQ(db().LastError(),
                      "The database is read-only: " + file +
                          " can not be written to, so the change was not saved.  Make the file "
                          "and its folder writable, then start the program again.");
        }
        {
            DBConnection::Transaction reading(db(), Use::Reads);
            EXPECT_TRUE(reading.Active());
            EXPECT_EQ(names(), QStringList({"A"}));
            EXPECT_TRUE(reading.Commit());
        }
        db().Close();
        MakeWritable(file);
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// A write asked for inside a transaction of reads alone would fail at once beside another
// program's commit: it is refused, the reads go on, and the outer transaction fails as with an
// inner one not committed.
TEST_F(Transactions, OneThatWritesCanNotBeOpenedInsideOneThatReads)
{
    DBConnection::Transaction reading(db(), Use::Reads);
    ASSERT_TRUE(reading.Active());
    {
        DBConnection::Transaction writing(db());
        EXPECT_FALSE(writing.Active());
        EXPECT_NE(db().ExecuteSQL(Insert, {"A"}), 0);
        EXPECT_EQ(db().LastError(), "A change was asked for inside a transaction that only reads; "
                                    "it was not saved.");
        EXPECT_FALSE(writing.Commit());
    }
    {
        DBConnection::Transaction alsoReading(db(), Use::Reads);
        EXPECT_TRUE(alsoReading.Active());
        EXPECT_TRUE(alsoReading.Commit());
    }
    EXPECT_EQ(db().Scalar("SELECT count(*) FROM \"Setting\"").toInt(), 0);
    // The change was not saved: the outer transaction can't say it was.
    EXPECT_FALSE(reading.Commit());
    EXPECT_EQ(names(), QStringList());
}

// On a server both begin with a plain BEGIN, and stand or fall together as on SQLite.
class ServerTransactions : public korvale::testing::PostgresHome
{
protected:
    ServerTransactions() : PostgresHome(CoreTables()) {}
};

TEST_F(ServerTransactions, BeginCommitAndRollBack)
{
    DBConnection &db = *Globals.MainConnection;
    ASSERT_TRUE(db.IsPostgreSQL());
    for (const Use use : {Use::Writes, Use::Reads}) {
        DBConnection::Transaction rolledBack(db, use);
        EXPECT_TRUE(rolledBack.Active());
        EXPECT_EQ(db.ExecuteSQL(Insert, {"Gone"}), 0) << db.LastError().toStdString();
    }
    {
        DBConnection::Transaction writing(db);
        EXPECT_EQ(db.ExecuteSQL(Insert, {"Kept"}), 0) << db.LastError().toStdString();
        EXPECT_TRUE(writing.Commit()) << db.LastError().toStdString();
    }
    DBConnection::Transaction reading(db, Use::Reads);
    EXPECT_EQ(db.Scalar("SELECT string_agg(\"Name\", ',') FROM \"Setting\"").toString(), "Kept");
    EXPECT_TRUE(reading.Commit());
}

} // namespace
