/*
 * Runs the database maintenance functions on a real SQLite file: changing and purging a symbol,
 * compacting, backing up, recognising a Korvale database, finding orphan workflows and replacing
 * user property values. A test stores rows through the open connection Db(), calls the function,
 * and reads the result back through that connection or through a fresh one on the file. Functions
 * that return text give an empty string on success and the reason on failure. The database keeps a
 * write-ahead log, so tests of copying first make sure that commits are in the log and not yet in
 * the file, where a plain file copy would lose them.
 */
#include "workbench/DatabaseUtilities.h"

#include "core/DBConnection.h"
#include "core/UserProperties.h"
#include "testing/DatabaseLocks.h"
#include "testing/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace korvale::testing {
namespace {

class DatabaseUtilities : public TestApp
{
protected:
    void exec(const QString &sql, const SqlParams &params = {})
    {
        // A fatal assertion returns from this helper only: the test is marked as failed, but goes
        // on with its next statement.
        ASSERT_EQ(Db().ExecuteSQL(sql, params), 0) << Db().LastError().toStdString();
    }

    // A symbol with a price, a follow item and a transaction and a position in a portfolio.
    void Holding(const QString &ticker)
    {
        exec("INSERT INTO \"Symbol\" (\"Symbol\") VALUES (?)", {ticker});
        // The date is the same for every ticker, so two holdings clash on symbol and date as soon
        // as one is renamed to the other.
        exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES (?, "
             "'2024-01-02', 10)",
             {ticker});
        exec("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, ?)", {ticker});
        exec("INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\") VALUES (1, ?)", {ticker});
        exec("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\") VALUES (1, ?)", {ticker});
    }

    // Symbols committed one at a time, which the write-ahead log holds: none of them is in
    // the database file yet.
    void UnflushedSymbols(const QStringList &tickers)
    {
        // No transaction is open around these statements, so each insert is a commit of its own.
        for (const QString &ticker : tickers)
            exec("INSERT INTO \"Symbol\" (\"Symbol\") VALUES (?)", {ticker});
        ASSERT_EQ(Db().Scalar("PRAGMA journal_mode").toString(), "wal");
        ASSERT_GT(QFileInfo(Db().CurrentCatalog() + "-wal").size(), 0);
        // The proof that the rows are only in the log: a copy of the main file, opened without its
        // log, has no symbol.
        ASSERT_EQ(Connect(FileAlone())->Scalar("SELECT count(*) FROM \"Symbol\"").toInt(), 0);
    }
    // A copy of the database file without the files beside it.
    QString FileAlone()
    {
        const QString copy = Home.filePath("alone.sqlite");
        // QFile::copy does not overwrite, so a copy left by an earlier call has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(Db().CurrentCatalog(), copy));
        return copy;
    }
    // A connection of its own on a database file, made when `create` says so.
    static std::unique_ptr<DBConnection> Connect(const QString &file, bool create = false)
    {
        auto db = std::make_unique<DBConnection>();
        db->DBConnectionString = "Driver=SQLite;Database=" + file;
        db->AllowCreate = create;
        // A function that returns a value cannot use ASSERT, so a failed open is only recorded and
        // the connection still comes back, closed but not null.
        EXPECT_TRUE(db->TryOpen()) << db->LastError().toStdString();
        return db;
    }
    static QStringList TickersOf(const QString &file)
    {
        const auto db = Connect(file);
        // SQLite answers with the single word ok when it finds no damage, so every reading of
        // tickers also checks that the file is whole.
        EXPECT_EQ(db->Scalar("PRAGMA integrity_check").toString(), "ok");
        QStringList tickers;
        auto rows = db->GetRecordset("SELECT \"Symbol\" FROM \"Symbol\" ORDER BY \"Symbol\"");
        while (rows && rows->next())
            tickers << rows->value(0).toString();
        return tickers;
    }
    static QStringList SideFiles(const QString &file)
    {
        QStringList present;
        for (const QString &side : SqliteSideFiles(file))
            if (QFileInfo::exists(side))
                present << QFileInfo(side).fileName();
        return present;
    }

    // Reads through the program's own connection, which sees commits still in the log; TickersOf
    // opens the given file afresh instead.
    QStringList TickersIn(const QString &table)
    {
        QStringList tickers;
        for (const QStringList &row :
             Rows("SELECT \"Symbol\" FROM \"" + table + "\" ORDER BY \"Symbol\""))
            tickers << row[0];
        return tickers;
    }
};

TEST_F(DatabaseUtilities, ChangeSymbolMovesEveryRowOfTheTicker)
{
    Holding("IBM");
    Holding("MSFT");
    // MSFT is there to show that only the rows of the old ticker move: it must stay as it is in
    // all five tables.
    EXPECT_EQ(ChangeSymbol(Db(), Globals.Tables, "IBM", "IBMX"), "");
    for (const QString table : {"Symbol", "Price", "FollowItem", "Transaction", "Position"})
        EXPECT_EQ(TickersIn(table), QStringList({"IBMX", "MSFT"})) << table.toStdString();
}

// A name that was only the ticker follows it (the window's title shows the name); a real
// name stays.
TEST_F(DatabaseUtilities, ChangeSymbolRenamesASecurityNamedByItsTickerOnly)
{
    Holding("IBM");
    Holding("MSFT");
    // Run before AAPL is added, so only IBM and MSFT are named by their tickers. IBM named IBM
    // then becomes IBMX named IBMX, while AAPL named Apple Inc. becomes APL and keeps its name.
    exec("UPDATE \"Symbol\" SET \"SecurityName\" = \"Symbol\"", {});
    Holding("AAPL");
    exec("UPDATE \"Symbol\" SET \"SecurityName\" = 'Apple Inc.' WHERE \"Symbol\" = 'AAPL'", {});
    EXPECT_EQ(ChangeSymbol(Db(), Globals.Tables, "IBM", "IBMX"), "");
    EXPECT_EQ(ChangeSymbol(Db(), Globals.Tables, "AAPL", "APL"), "");
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"SecurityName\" FROM \"Symbol\" ORDER BY \"Symbol\""),
              (QList<QStringList>{{"APL", "Apple Inc."}, {"IBMX", "IBMX"}, {"MSFT", "MSFT"}}));
}

TEST_F(DatabaseUtilities, ChangeSymbolTakesAnApostropheAsText)
{
    // Pasted into a quoted SQL literal, this ticker would end the text after the O. The new ticker
    // has an apostrophe too, so both values are tested.
    Holding("O'NEIL");
    EXPECT_EQ(ChangeSymbol(Db(), Globals.Tables, "O'NEIL", "ON'X"), "");
    EXPECT_EQ(TickersIn("Price"), QStringList({"ON'X"}));
}

TEST_F(DatabaseUtilities, ChangeSymbolToATakenTickerChangesNothing)
{
    Holding("IBM");
    Holding("MSFT");
    // Both tickers have a price on 2024-01-02, so renaming IBM would give MSFT two prices for that
    // day. The text is SQLite's own reason followed by the one Qt adds.
    EXPECT_EQ(ChangeSymbol(Db(), Globals.Tables, "IBM", "MSFT"),
              "UNIQUE constraint failed: Price.Symbol, Price.Date Unable to fetch row");
    EXPECT_EQ(TickersIn("Price"), QStringList({"IBM", "MSFT"}));
    // Checked beside the price table, where the clash arose, to show that no other part of the
    // change was kept.
    EXPECT_EQ(TickersIn("FollowItem"), QStringList({"IBM", "MSFT"}));
}

TEST_F(DatabaseUtilities, PurgeRefusesAFollowedSymbol)
{
    Holding("IBM");
    EXPECT_EQ(PurgeSymbol(Db(), Globals.Tables, "IBM"), "IBM is followed or held in a portfolio.");
    EXPECT_EQ(TickersIn("Price"), QStringList({"IBM"}));
}

TEST_F(DatabaseUtilities, PurgeDeletesTheSymbolWithItsPricesOnly)
{
    // Holding is not used here: its follow item and position would make the purge refuse.
    exec("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('OLD'), ('KEEP')");
    exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\") VALUES ('OLD', '2024-01-02'), "
         "('OLD', '2024-01-03'), ('KEEP', '2024-01-02')");
    exec("INSERT INTO \"IntradayPrice\" (\"Symbol\", \"Date\") VALUES ('OLD', '2024-01-04')");
    EXPECT_EQ(PurgeSymbol(Db(), Globals.Tables, "OLD"), "");
    EXPECT_EQ(TickersIn("Symbol"), QStringList({"KEEP"}));
    EXPECT_EQ(TickersIn("Price"), QStringList({"KEEP"}));
    EXPECT_EQ(TickersIn("IntradayPrice"), QStringList());
}

TEST_F(DatabaseUtilities, CompactShrinksTheFileAndKeepsTheConnectionOpen)
{
    const QString file = Db().CurrentCatalog();
    {
        // One transaction for all 3000 rows, so they are not committed one by one; the block ends
        // it before the deletion below.
        DBConnection::Transaction transaction(Db());
        for (int i = 0; i < 3000; ++i)
            exec("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES ('X', ?, ?)",
                 {QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate), i});
        ASSERT_TRUE(transaction.Commit());
    }
    // Dates in ISO form sort as text in calendar order, so 2000-01-01 to 2000-01-10 stay: the 10
    // rows counted at the end.
    exec("DELETE FROM \"Price\" WHERE \"Date\" > '2000-01-10'");
    // The database's size: while it is open its pages are in the file and in the write-ahead
    // log.
    const auto size = [this] {
        return Db().Scalar("PRAGMA page_count").toLongLong() *
               Db().Scalar("PRAGMA page_size").toLongLong();
    };
    // Deleted rows leave free pages behind that page_count still includes, so the size stays large
    // until the compact.
    const qint64 before = size();
    EXPECT_EQ(CompactDatabase(Db()), "");
    EXPECT_LT(size(), before);
    // Equal only when every page is in the main file, so nothing of the compacted database may be
    // left waiting in the log.
    EXPECT_EQ(QFileInfo(file).size(), size());
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), QList<QStringList>{{"10"}});
    EXPECT_FALSE(QFile::exists(QFileInfo(file).absolutePath() + "/Compact.tmp"));
}

TEST_F(DatabaseUtilities, CompactInAReadOnlyFolderSaysSoAndLeavesTheDatabase)
{
    exec("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM')");
    const QString folder = QFileInfo(Db().CurrentCatalog()).absolutePath();
    // Files already in the folder can still be written, but none can be created, so the compact
    // has no place for its copy.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QString why = CompactDatabase(Db());
    // Given back before any check, so that a failed check cannot leave behind a folder that the
    // clean-up is unable to empty.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A superuser may write in spite of the permissions; the compact then succeeds, and there is
    // no refusal to test.
    if (QFileInfo(folder).isWritable() && why.isEmpty())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(TickersIn("Symbol"), QStringList({"IBM"}));
}

TEST_F(DatabaseUtilities, ACompactThatCannotWriteItsCopySaysSoAndLeavesTheDatabase)
{
    // A folder where the copy would go stands for any place the copy cannot be written.
    exec("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM')");
    const QString copy = QFileInfo(Db().CurrentCatalog()).absolutePath() + "/Compact.tmp";
    // SQLite cannot open a folder as a database file, and this works whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir().mkpath(copy));
    EXPECT_EQ(CompactDatabase(Db()), "unable to open database: " + copy + " Unable to fetch row");
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(TickersIn("Symbol"), QStringList({"IBM"}));
}

TEST_F(DatabaseUtilities, BackupWritesAWholeCopyThatIsAKorvaleDatabase)
{
    // A database is recognised by its stored settings, so one is needed for the copy to pass.
    exec("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('DefaultStudyPeriods', '250')");
    const QString target = Home.filePath("copy.sqlite");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The target already exists and is no database, so the backup has to replace it and cannot
    // open it and write into it.
    old.write("not a database");
    old.close();
    EXPECT_EQ(BackupDatabase(Db(), target), "");
    EXPECT_TRUE(IsKorvaleDatabase("Driver=SQLite;Database=" + target));
    EXPECT_EQ(BackupDatabase(Db(), Db().CurrentCatalog()),
              "A database cannot be copied onto itself.");
}

TEST_F(DatabaseUtilities, ABackupThatCannotWriteItsCopyNamesTheCopyAndKeepsTheOldOne)
{
    // A folder where the copy would be written stands for any place the copy cannot go.
    const QString target = Home.filePath("copy.sqlite");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the older copy");
    old.close();
    // The backup writes to this name first and takes the target's place only when the copy is
    // complete, which is why the older copy survives the failure.
    ASSERT_TRUE(QDir().mkpath(target + ".tmp"));
    EXPECT_EQ(BackupDatabase(Db(), target),
              "unable to open database: " + target + ".tmp Unable to fetch row");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the older copy"));
    EXPECT_TRUE(Db().IsOpen());
}

// Each command that copies, replaces or looks into a database file keeps the commits that
// only the write-ahead log holds.
TEST_F(DatabaseUtilities, CompactKeepsTheCommitsOfTheLog)
{
    UnflushedSymbols({"IBM", "MSFT"});
    const QString file = Db().CurrentCatalog();
    EXPECT_EQ(CompactDatabase(Db()), "");
    EXPECT_EQ(TickersIn("Symbol"), QStringList({"IBM", "MSFT"}));
    // The last connection to close folds the log into the file and removes the files beside it, so
    // what is read next comes from the main file alone.
    Db().Close();
    EXPECT_EQ(SideFiles(file), QStringList());
    EXPECT_EQ(TickersOf(file), QStringList({"IBM", "MSFT"}));
    // The pattern ends in a star to catch a log or journal of the temporary copy as well as the
    // copy itself.
    EXPECT_EQ(QDir(Home.path()).entryList({"Compact.tmp*"}, QDir::Files), QStringList());
}

TEST_F(DatabaseUtilities, BackupKeepsTheCommitsOfTheLog)
{
    UnflushedSymbols({"IBM", "MSFT"});
    const QString target = Home.filePath("copy.sqlite");
    EXPECT_EQ(BackupDatabase(Db(), target), "");
    // Looked at before TickersOf opens the copy, so that no file made by that connection can be
    // counted.
    EXPECT_EQ(SideFiles(target), QStringList());
    EXPECT_EQ(TickersOf(target), QStringList({"IBM", "MSFT"}));
}

TEST_F(DatabaseUtilities, TheSwitchsCheckSeesTheCommitsOfTheLogAndWritesNothing)
{
    exec("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('DefaultStudyPeriods', '250')");
    ASSERT_GT(QFileInfo(Db().CurrentCatalog() + "-wal").size(), 0);
    EXPECT_TRUE(IsKorvaleDatabase("Driver=SQLite;Database=" + Db().CurrentCatalog()));
    // The same database without its log lacks the setting, so the check above can only have passed
    // by reading the log.
    EXPECT_FALSE(IsKorvaleDatabase("Driver=SQLite;Database=" + FileAlone()));
    // A closed database stays as it was, byte for byte.
    const QString closed = Home.filePath("closed.sqlite");
    ASSERT_EQ(BackupDatabase(Db(), closed), "");
    QFile file(closed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_TRUE(IsKorvaleDatabase("Driver=SQLite;Database=" + closed));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(SideFiles(closed), QStringList());
}

// Switch Database looks into the file chosen while the database is open. SQLite keeps one
// descriptor of a file for all its connections in the program, so a look into the database
// itself leaves the locks SQLite holds for the program; a file beside it, the log or its index,
// is no database, and is not opened as one: closing that descriptor would release them.
TEST_F(DatabaseUtilities, TheSwitchsCheckOfTheOpenDatabaseOrAFileBesideItLeavesItsLocks)
{
    exec("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('DefaultStudyPeriods', '250')");
    const QString file = Db().CurrentCatalog();
    const QStringList held = {"KorvaleDB.sqlite READ 1073741826-1073742335",
                              "KorvaleDB.sqlite-shm READ 128-128"};
    // The locks must be there to begin with, or finding them unchanged afterwards would prove
    // nothing.
    ASSERT_EQ(DatabaseLocks(file), held);
    const struct
    {
        QString Chosen;
        bool Korvale;
    } cases[] = {{file, true}, {file + "-wal", false}, {file + "-shm", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsKorvaleDatabase("Driver=SQLite;Database=" + c.Chosen), c.Korvale)
            << c.Chosen.toStdString();
        // Compared after each file. Lost locks do not come back in this loop, so the first path
        // reported is the one whose check released them.
        EXPECT_EQ(DatabaseLocks(file), held) << c.Chosen.toStdString();
    }
}

// A log or journal left beside an older copy (its program was killed) would be read with the
// new copy: it goes with the file it belonged to.
TEST_F(DatabaseUtilities, ABackupRemovesWhatSQLiteLeftBesideTheOldCopy)
{
    UnflushedSymbols({"IBM"});
    const QString target = Home.filePath("copy.sqlite");
    {
        const auto old = Connect(target, true);
        ASSERT_EQ(old->ExecuteSQL("CREATE TABLE \"Symbol\" (\"Symbol\" TEXT)"), 0);
        ASSERT_EQ(old->ExecuteSQL("INSERT INTO \"Symbol\" VALUES ('OLD')"), 0);
        // Copied while the connection is open, because closing it removes the originals.
        for (const QString &side : SqliteSideFiles(target))
            QFile::copy(side, side + ".kept");
    }
    // Putting the kept files back after the close leaves the copy as a killed program would: a
    // database with a log and an index beside it.
    for (const QString &side : SqliteSideFiles(target))
        QFile::rename(side + ".kept", side);
    ASSERT_EQ(SideFiles(target), QStringList({"copy.sqlite-wal", "copy.sqlite-shm"}));
    EXPECT_EQ(BackupDatabase(Db(), target), "");
    EXPECT_EQ(SideFiles(target), QStringList());
    // OLD must not appear: it was in the log of the replaced copy, which has nothing to do with
    // the new file.
    EXPECT_EQ(TickersOf(target), QStringList({"IBM"}));
}

// Another connection on the database may hold commits in the log that the file doesn't: the
// file is not replaced under it.
TEST_F(DatabaseUtilities, CompactWhileAnotherConnectionHasTheDatabaseOpenChangesNothing)
{
    UnflushedSymbols({"IBM"});
    const QString file = Db().CurrentCatalog();
    const auto other = Connect(file);
    // This commit goes to the log that both connections share, so replacing the file now could
    // lose MSFT.
    ASSERT_EQ(other->ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('MSFT')"), 0);
    EXPECT_EQ(CompactDatabase(Db()), QDir::toNativeSeparators(file) +
                                         " is open in another connection, so it was not replaced");
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(TickersIn("Symbol"), QStringList({"IBM", "MSFT"}));
    EXPECT_EQ(QDir(Home.path()).entryList({"Compact.tmp*"}, QDir::Files), QStringList());
    // The other connection closes first, so it is the close of Db() that folds the log into the
    // file; both tickers must then be found there.
    other->Close();
    Db().Close();
    EXPECT_EQ(TickersOf(file), QStringList({"IBM", "MSFT"}));
}

TEST_F(DatabaseUtilities, AFileWithoutTheSettingsIsNoKorvaleDatabase)
{
    const QString other = Home.filePath("other.sqlite");
    // The connection is a temporary that ends with this statement, so the file is closed before it
    // is checked.
    ASSERT_EQ(Connect(other, true)
                  ->ExecuteSQL("CREATE TABLE \"Setting\" (\"Name\" TEXT, \"Value\" TEXT)"),
              0);
    EXPECT_FALSE(IsKorvaleDatabase("Driver=SQLite;Database=" + other));
    EXPECT_FALSE(IsKorvaleDatabase("Driver=SQLite;Database=" + Home.filePath("missing.sqlite")));
    // Looking for a database must not create one: opening a missing file with SQLite can leave an
    // empty file behind.
    EXPECT_FALSE(QFile::exists(Home.filePath("missing.sqlite")));
}

TEST_F(DatabaseUtilities, NoWorkflowIsAnOrphanWithoutAStrategiesTable)
{
    // Without the table nothing tells which workflows are in use, so none may be reported; taking
    // every one for an orphan would offer W for removal.
    exec("DROP TABLE IF EXISTS \"Strategy\"");
    exec("INSERT INTO \"Workflow\" (\"GUID\") VALUES ('W')");
    EXPECT_EQ(OrphanWorkflowIds(Db()), QList<qint32>());
}

TEST_F(DatabaseUtilities, TheWorkflowsNoStrategyRefersToAreOrphans)
{
    exec("INSERT INTO \"Workflow\" (\"Id\", \"GUID\") VALUES (1, 'A'), (2, 'B'), (3, 'C')");
    // Only workflow 2 is referred to. The NULL of S2 and the 9 of S3, which matches no workflow,
    // must neither hide nor add an orphan, so 1 and 3 remain.
    exec("INSERT INTO \"Strategy\" (\"Name\", \"WorkflowId\") VALUES ('S1', 2), ('S2', NULL), "
         "('S3', 9)");
    EXPECT_EQ(OrphanWorkflowIds(Db()), (QList<qint32>{1, 3}));
}

TEST_F(DatabaseUtilities, EmptyingAUserPropertyDeletesOnlyTheValuesItEmptied)
{
    // Sector exists once for user 1 and once for user 2, and Group is a second property of user 1,
    // so a match on the name or on the user alone would reach too far.
    exec("INSERT INTO \"UserProperty\" (\"Id\", \"UserId\", \"ObjectClassName\", \"Name\") VALUES "
         "(1, 1, 'FollowItem', 'Sector'), (2, 2, 'FollowItem', 'Sector'), "
         "(3, 1, 'FollowItem', 'Group')");
    exec("INSERT INTO \"UserPropertyValue\" (\"PropertyId\", \"ObjectId\", \"Value\") VALUES "
         "(1, 10, 'Tech'), (1, 11, 'Oil'), (1, 12, ''), (2, 10, 'Tech'), (3, 10, 'Tech'), "
         "(3, 11, '')");
    // Only the value of property 1 for object 10 goes. Object 12 was empty before and stays, and
    // Tech stays under properties 2 and 3.
    ASSERT_TRUE(ReplaceUserPropertyValues(Db(), "FollowItem", "Sector", "Tech", ""));
    EXPECT_EQ(Rows("SELECT \"PropertyId\", \"ObjectId\", \"Value\" FROM \"UserPropertyValue\" "
                   "ORDER BY 1, 2"),
              (QList<QStringList>{{"1", "11", "Oil"},
                                  {"1", "12", ""},
                                  {"2", "10", "Tech"},
                                  {"3", "10", "Tech"},
                                  {"3", "11", ""}}));
    // With a new value that is not empty the row is kept and changed: object 11 goes from Oil to
    // Gas.
    ASSERT_TRUE(ReplaceUserPropertyValues(Db(), "FollowItem", "Sector", "Oil", "Gas"));
    EXPECT_EQ(Rows("SELECT \"Value\" FROM \"UserPropertyValue\" WHERE \"ObjectId\" = 11 AND "
                   "\"PropertyId\" = 1"),
              QList<QStringList>{{"Gas"}});
}

} // namespace
} // namespace korvale::testing
