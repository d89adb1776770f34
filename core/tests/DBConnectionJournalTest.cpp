#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "testing/HeldLocks.h"
#include "testing/SqliteVfsShim.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace korvale;
using korvale::testing::DiskSyncs;
using korvale::testing::HeldLocks;
using korvale::testing::SqliteVfsShim;

namespace {

class Journal : public korvale::testing::TestHome
{
protected:
    Journal() { Globals.Tables = CoreTables(); }

    QString file() const { return Path("KorvaleDB.sqlite"); }
    QString connectionString() const { return "Driver=SQLite;Database=" + file(); }

    // The database's files in the program folder.
    QStringList files() const
    {
        return QDir(Home.path()).entryList({"KorvaleDB.sqlite*"}, QDir::Files, QDir::Name);
    }
    // The journal the file's header names: 1 the rollback journal, 2 the write-ahead log.
    int headerJournal() const
    {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.read(20).at(19);
    }
    QByteArray bytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString journalMode(DBConnection &db)
    {
        return db.Scalar("PRAGMA journal_mode").toString();
    }
    static void store(DBConnection &db, const QString &name)
    {
        ASSERT_EQ(
            db.ExecuteSQL("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, 'x')", {name}),
            0)
            << db.LastError().toStdString();
    }
    static QStringList names(DBConnection &db)
    {
        QStringList names;
        auto rows = db.GetRecordset("SELECT \"Name\" FROM \"Setting\" ORDER BY \"Name\"");
        while (rows && rows->next())
            names << rows->value(0).toString();
        return names;
    }
    // A closed database, in the rollback journal, with the core tables.
    void makeDatabase()
    {
        ASSERT_TRUE(OpenDatabase());
        Globals.MainConnection.reset();
        Globals.PriceConnection.reset();
        Globals.ActiveConnectionString.clear();
    }
    // The database as a program leaves it that stops without folding its log into the file:
    // marked for the write-ahead log, with the commit of a row in the log.
    void leaveInLog(const QString &name)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const QByteArray insert =
            "PRAGMA journal_mode = WAL; INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('" +
            name.toUtf8() + "', 'x')";
        EXPECT_EQ(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        EXPECT_GT(QFileInfo(file() + "-wal").size(), 0);
        QFile::remove(file() + "-shm");
    }
    // What stands at the log's index's name.
    QString index() const { return file() + "-shm"; }
    QString atIndex() const
    {
        const QFileInfo info(index());
        if (info.isSymLink())
            return "link";
        if (!info.exists())
            return "nothing";
        return info.isDir() ? "folder" : info.isFile() ? "file" : "other";
    }
    std::unique_ptr<DBConnection> open(bool readOnly = false) const
    {
        auto db = std::make_unique<DBConnection>();
        db->DBConnectionString = connectionString();
        db->ReadOnly = readOnly;
        EXPECT_TRUE(db->OpenConnection()) << db->LastError().toStdString();
        return db;
    }

    korvale::Globals Globals;
};

// A commit forces the log to the disk and nothing else: one fdatasync, where the rollback
// journal makes four (the journal, its folder, the journal's header, the database).
TEST_F(Journal, ACommitWaitsForTheDiskOnce)
{
    SqliteVfsShim shim;
    ASSERT_TRUE(OpenDatabase());
    DBConnection &db = *Globals.MainConnection;
    EXPECT_EQ(journalMode(db), "wal");
    EXPECT_EQ(db.Scalar("PRAGMA synchronous").toInt(), 2) << "FULL";
    const auto commit = [&db](const QString &name) {
        const DiskSyncs before = SqliteVfsShim::Syncs();
        DBConnection::Transaction transaction(db);
        store(db, name + "1");
        store(db, name + "2");
        EXPECT_TRUE(transaction.Commit());
        return SqliteVfsShim::Syncs() - before;
    };
    // The first commit of a log also writes its header, and syncs its folder once.
    commit("first");
    const DiskSyncs inLog = commit("second");
    EXPECT_EQ(inLog.Files, 1);
    EXPECT_EQ(inLog.Folders, 0);

    ASSERT_EQ(db.Scalar("PRAGMA journal_mode = DELETE").toString(), "delete");
    const DiskSyncs inJournal = commit("third");
    EXPECT_EQ(inJournal.Files, 3);
    EXPECT_EQ(inJournal.Folders, 1);
    EXPECT_EQ(names(db).size(), 6);
}

// While it is open the log and its index lie beside the file; the close copies the log's
// commits into the file, removes both and leaves the file in the rollback journal, whole.
TEST_F(Journal, TheLogLivesBesideTheFileWhileItIsOpenAndGoesWithTheClose)
{
    makeDatabase();
    EXPECT_EQ(headerJournal(), 1);
    auto db = open();
    store(*db, "A");
    store(*db, "B");
    EXPECT_EQ(files(),
              QStringList({"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm", "KorvaleDB.sqlite-wal"}));
    EXPECT_EQ(headerJournal(), 2);
    EXPECT_GT(QFileInfo(file() + "-wal").size(), 0);

    db->Close();
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
    EXPECT_EQ(headerJournal(), 1);
    // The file alone holds every commit.
    const QString copy = Path("copy.sqlite");
    ASSERT_TRUE(QFile::copy(file(), copy));
    DBConnection copied;
    copied.DBConnectionString = "Driver=SQLite;Database=" + copy;
    ASSERT_TRUE(copied.TryOpen());
    EXPECT_EQ(names(copied), QStringList({"A", "B"}));
}

// Connections share the log; the last one to close takes it away, and no close waits for
// another connection.
TEST_F(Journal, TheLogStaysUntilTheLastConnectionCloses)
{
    makeDatabase();
    auto first = open();
    auto second = open();
    store(*first, "A");
    EXPECT_EQ(names(*second), QStringList({"A"}));
    first->Close();
    EXPECT_EQ(files(),
              QStringList({"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm", "KorvaleDB.sqlite-wal"}));
    store(*second, "B");
    second.reset();
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
    EXPECT_EQ(headerJournal(), 1);
    EXPECT_EQ(names(*open()), QStringList({"A", "B"}));
}

// A look into a file writes nothing to it, and sees the commits the log holds.
TEST_F(Journal, AReadOnlyConnectionWritesNothingAndReadsTheLog)
{
    makeDatabase();
    const QByteArray before = bytes();
    auto look = open(true);
    EXPECT_EQ(journalMode(*look), "delete");
    look->Close();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));

    auto writer = open();
    store(*writer, "A");
    look = open(true);
    EXPECT_EQ(names(*look), QStringList({"A"}));
    look.reset();
    EXPECT_EQ(names(*writer), QStringList({"A"}));
}

// A write larger than the log holds before its checkpoint goes into the file in the rollback
// journal for its time; a smaller one, one inside a transaction and one while another
// connection has the database open stay in the log.
TEST_F(Journal, ALargeWriteUsesTheRollbackJournalForItsTime)
{
    makeDatabase();
    auto db = open();
    ASSERT_EQ(db->ExecuteSQL("PRAGMA wal_autocheckpoint = 2"), 0);
    const qint64 logBytes = 2 * db->Scalar("PRAGMA page_size").toLongLong();
    {
        const DBConnection::LargeWrite small(*db, logBytes);
        EXPECT_EQ(journalMode(*db), "wal");
    }
    {
        const DBConnection::LargeWrite large(*db, logBytes + 1);
        EXPECT_EQ(journalMode(*db), "delete");
        store(*db, "A");
        EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
    }
    EXPECT_EQ(journalMode(*db), "wal");
    {
        DBConnection::Transaction transaction(*db);
        const DBConnection::LargeWrite inside(*db, logBytes + 1);
        EXPECT_EQ(journalMode(*db), "wal");
    }
    const auto other = open();
    {
        const DBConnection::LargeWrite shared(*db, logBytes + 1);
        EXPECT_EQ(journalMode(*db), "wal");
        store(*db, "B");
    }
    EXPECT_EQ(names(*other), QStringList({"A", "B"}));
}

// Without shared memory a database keeps the rollback journal, and says nothing.
TEST_F(Journal, WithoutSharedMemoryTheRollbackJournalStays)
{
    makeDatabase();
    for (const auto sharedMemory :
         {SqliteVfsShim::SharedMemory::CannotMap, SqliteVfsShim::SharedMemory::Missing}) {
        SCOPED_TRACE(int(sharedMemory));
        SqliteVfsShim shim(sharedMemory);
        auto db = open();
        EXPECT_EQ(journalMode(*db), "delete");
        EXPECT_EQ(db->Scalar("PRAGMA synchronous").toInt(), 2) << "FULL";
        store(*db, QString::number(int(sharedMemory)));
        EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
        EXPECT_EQ(headerJournal(), 1);
        db.reset();
        EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    }
    EXPECT_EQ(names(*open()), QStringList({"1", "2"}));
}

// A database left in the log opens on a file system without shared memory: it goes back to
// the rollback journal with the log's commits, and writes.
TEST_F(Journal, ADatabaseLeftInTheLogGoesBackToTheRollbackJournalWithoutSharedMemory)
{
    makeDatabase();
    leaveInLog("logged");
    SqliteVfsShim shim(SqliteVfsShim::SharedMemory::CannotMap);
    auto db = open();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(journalMode(*db), "delete");
    EXPECT_EQ(headerJournal(), 1);
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
    store(*db, "new");
    EXPECT_EQ(names(*db), QStringList({"logged", "new"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// A read-only file or folder keeps the rollback journal: the database opens, reads, says
// nothing, and the file stays as it was.
TEST_F(Journal, AReadOnlyFileOrFolderKeepsTheRollbackJournal)
{
    makeDatabase();
    {
        auto db = open();
        store(*db, "A");
    }
    const QByteArray before = bytes();
    for (const ReadOnlyPart part : {ReadOnlyPart::File, ReadOnlyPart::Folder}) {
        SCOPED_TRACE(int(part));
        if (!MakeReadOnly(file(), part))
            GTEST_SKIP() << "running with rights that ignore file permissions";
        auto db = open();
        EXPECT_EQ(journalMode(*db), "delete");
        EXPECT_EQ(names(*db), QStringList({"A"}));
        db.reset();
        MakeWritable(file());
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
        EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    }
}

// Whatever stands at the name of the log's index, where SQLite would make the index, the
// database opens in the rollback journal and writes; one left in the log goes back to the
// rollback journal with the log's commits. The file is never left marked for the log, and
// what stands there stays.
TEST_F(Journal, AnIndexThatCanNotBeMadeKeepsTheRollbackJournal)
{
    makeDatabase();
    const QString elsewhere = Path("elsewhere");
    QFile(elsewhere).open(QIODevice::WriteOnly);
    const struct
    {
        const char *Stands;
        std::function<bool(const QString &)> Make;
        QString Seen;
        // The database's files as the folder lists them: a link to a file is listed as one.
        QStringList Files;
    } obstacles[] = {
        {"a folder",
         [](const QString &at) { return QDir().mkdir(at); },
         "folder",
         {"KorvaleDB.sqlite"}},
        {"a link to nowhere",
         [](const QString &at) { return QFile::link("/nonexistent/index", at); },
         "link",
         {"KorvaleDB.sqlite"}},
        {"a link to a file",
         [&](const QString &at) { return QFile::link(elsewhere, at); },
         "link",
         {"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm"}},
        {"a pipe",
         [](const QString &at) { return ::mkfifo(at.toUtf8().constData(), 0600) == 0; },
         "other",
         {"KorvaleDB.sqlite"}},
    };
    QStringList stored;
    for (const auto &obstacle : obstacles)
        for (const bool leftInLog : {false, true}) {
            const QString name = QString(obstacle.Stands) + (leftInLog ? ", left in the log" : "");
            SCOPED_TRACE(name.toStdString());
            if (leftInLog) {
                leaveInLog(name + ", logged");
                stored << name + ", logged";
            }
            ASSERT_TRUE(obstacle.Make(index()));
            auto db = open();
            ASSERT_TRUE(db->IsOpen());
            EXPECT_EQ(journalMode(*db), "delete");
            EXPECT_EQ(headerJournal(), 1);
            EXPECT_EQ(files(), obstacle.Files);
            store(*db, name);
            stored << name;
            stored.sort();
            EXPECT_EQ(names(*db), stored);
            db.reset();
            EXPECT_EQ(headerJournal(), 1);
            EXPECT_EQ(files(), obstacle.Files);
            EXPECT_EQ(atIndex(), obstacle.Seen);
            EXPECT_TRUE(Dialogs.Prompts.isEmpty());
            ASSERT_TRUE(atIndex() == "folder" ? QDir().rmdir(index()) : QFile::remove(index()));
        }
    EXPECT_EQ(stored.size(), 12);
    EXPECT_EQ(names(*open()), stored);
}

// An index file that can't be written (another user's) is as much in the way: the database
// keeps the rollback journal and writes; one left in the log leaves it, and the index file,
// which no connection can be using then, goes with the log.
TEST_F(Journal, AnIndexFileThatCanNotBeWrittenKeepsTheRollbackJournal)
{
    makeDatabase();
    const auto makeIndex = [this] {
        QFile made(index());
        return made.open(QIODevice::WriteOnly) && made.setPermissions(QFile::ReadOwner);
    };
    ASSERT_TRUE(makeIndex());
    if (QFileInfo(index()).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    auto db = open();
    EXPECT_EQ(journalMode(*db), "delete");
    store(*db, "A");
    db.reset();
    EXPECT_EQ(headerJournal(), 1);
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm"}));

    QFile::remove(index());
    leaveInLog("logged");
    ASSERT_TRUE(makeIndex());
    db = open();
    EXPECT_EQ(journalMode(*db), "delete");
    store(*db, "B");
    EXPECT_EQ(names(*db), QStringList({"A", "B", "logged"}));
    db.reset();
    EXPECT_EQ(headerJournal(), 1);
    EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// While another connection has the database open in its log, one that can't use the log's
// index can't take the database out of it: its open is refused, naming the index, and the
// other connection goes on writing and takes the log away as it closes.
TEST_F(Journal, AnIndexThatCanNotBeUsedRefusesTheOpenWhileAnotherUsesTheLog)
{
    makeDatabase();
    const struct
    {
        const char *Fault;
        SqliteVfsShim::SharedMemory SharedMemory;
        QString Cause;
    } faults[] = {
        // Made after the other connection took its index, which it keeps in memory.
        {"a folder", SqliteVfsShim::SharedMemory::Works, index() + " is a folder"},
        {"no mapping", SqliteVfsShim::SharedMemory::CannotMap, index() + ": disk I/O error"},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.Fault);
        auto other = open();
        store(*other, QString(fault.Fault) + " before");
        if (fault.SharedMemory == SqliteVfsShim::SharedMemory::Works) {
            ASSERT_TRUE(QFile::remove(index()));
            ASSERT_TRUE(QDir().mkdir(index()));
        }
        {
            SqliteVfsShim shim(fault.SharedMemory);
            DBConnection refused;
            refused.DBConnectionString = connectionString();
            EXPECT_FALSE(refused.TryOpen());
            EXPECT_FALSE(refused.IsOpen());
            EXPECT_EQ(refused.LastError(),
                      "The file " + file() +
                          " can not be opened as a database: the index of its write-ahead log "
                          "can not be used (" +
                          fault.Cause + "), and another program has the database open.");
        }
        store(*other, QString(fault.Fault) + " after");
        EXPECT_EQ(journalMode(*other), "wal");
        other.reset();
        EXPECT_EQ(headerJournal(), 1);
        EXPECT_EQ(files(), QStringList({"KorvaleDB.sqlite"}));
        QDir().rmdir(index());
    }
    EXPECT_EQ(names(*open()), QStringList({"a folder after", "a folder before", "no mapping after",
                                           "no mapping before"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// The log and its index beside a database in use are no databases of their own: opening one
// would take a descriptor of it whose close releases the locks SQLite holds for the database's
// connection, and another program would then remove the log under it. The open is refused
// before SQLite sees the file, and the locks stay.
TEST_F(Journal, AFileBesideTheDatabaseInUseIsRefusedAndItsLocksStay)
{
    makeDatabase();
    auto db = open();
    store(*db, "A");
    const QStringList held = {HeldLocks(file()).join(' '), HeldLocks(index()).join(' ')};
    ASSERT_EQ(held, QStringList({"READ 1073741826-1073742335", "READ 128-128"}));
    for (const QString &side : {file() + "-wal", index()})
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(side.toStdString() + (readOnly ? " read-only" : ""));
            DBConnection refused;
            refused.DBConnectionString = "Driver=SQLite;Database=" + side;
            refused.ReadOnly = readOnly;
            EXPECT_FALSE(refused.TryOpen());
            EXPECT_EQ(refused.LastError(),
                      side + " is a file of the database in use, not a database of its own.");
            EXPECT_EQ(QStringList({HeldLocks(file()).join(' '), HeldLocks(index()).join(' ')}),
                      held);
        }
    store(*db, "B");
    EXPECT_EQ(names(*db), QStringList({"A", "B"}));
    EXPECT_EQ(files(),
              QStringList({"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm", "KorvaleDB.sqlite-wal"}));
}

} // namespace
