#pragma once

#include "platform/DialogService.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvale {

class DatabaseInUse;

using SqlParams = QVariantList;

// One database connection, the only road to the data. SQL text is written with "?" for every
// value; values travel as bound parameters. Every identifier is written in double quotes,
// spelled as its table declares it, so that reserved words ("Name", "Value", "Date") work.
class DBConnection
{
public:
    DBConnection();
    ~DBConnection();
    DBConnection(const DBConnection &) = delete;
    DBConnection &operator=(const DBConnection &) = delete;

    // The connection string that OpenConnection opens.
    QString DBConnectionString;
    // SQLite only: create the file when it does not exist (the program's own default
    // database); otherwise a missing file is an error.
    bool AllowCreate = false;
    // SQLite only: open the file for reading alone, so that nothing is written to it, its
    // journal mode included (a look into a file that may not be one of the program's).
    bool ReadOnly = false;

    // Opens DBConnectionString. On failure shows the error's description and returns false;
    // the connection then reads closed.
    bool OpenConnection();
    // Opens DBConnectionString without showing anything; on failure false, with LastError()
    // saying why in one sentence that names the database.
    // An SQLite database commits into a write-ahead log beside its file (<file>-wal, with the
    // log's index <file>-shm) while it is open, with synchronous = FULL: a commit waits for the
    // disk once, for the log, and readers don't hold up the writer. One that can't keep the
    // log there (a read-only file or folder, a file system without shared memory, an index
    // that can't be made or written) keeps the rollback journal, and says nothing of it; a
    // database left in such a log goes back to the rollback journal as it opens. When that
    // can't be done (another program has the database open in the log) the open is refused,
    // and the sentence names the index.
    bool TryOpen();
    bool IsOpen() const;
    // Closes the connection. An SQLite database goes back to the rollback journal as it
    // closes: the log's commits are copied into the file and the log and its index are
    // removed, so that a closed database is its one file. While another connection has the
    // database open, the log stays for that one, and goes when the last one closes.
    void Close();

    // Runs a query and returns its rows for forward reading (QSqlQuery::next, value by column
    // name). On failure shows the error's description and returns nullopt.
    std::optional<QSqlQuery> GetRecordset(const QString &sql, const SqlParams &params = {});
    // Runs a statement; 0 when it ran, else the database's error number. Shows nothing.
    long ExecuteSQL(const QString &sql, const SqlParams &params = {});
    // Runs an UPDATE of rows that must exist: 0 when it changed at least one row, else the
    // database's error number; when it matched no row, ErrorNumber::ObjectError with
    // `missing` as LastError(). Shows nothing.
    long ExecuteUpdate(const QString &sql, const SqlParams &params, const QString &missing);
    // Runs one statement that changes rows, in a transaction of its own (or the caller's), and
    // tells the person when it did not go through: as Transaction::Begun when the database
    // can't be had, else NotDoneMessage(notDone) in a message box of that style (MsgBox).
    // True when the change is stored.
    bool ExecuteOrTell(const QString &sql, const SqlParams &params, const QString &notDone,
                       int style = MsgBox::OKOnly);
    // Runs an INSERT and returns the Id the database gave the new row; nullopt on failure
    // (LastError() says why). Shows nothing.
    std::optional<qint64> InsertRow(const QString &sql, const SqlParams &params = {});
    // Runs a query and returns the first column of its first row (an invalid QVariant when
    // there is no row or the query failed). Shows nothing.
    QVariant Scalar(const QString &sql, const SqlParams &params = {});

    // Description of the last failure of this connection.
    QString LastError() const { return m_lastError; }
    // The last failure was a wait for another program's write that ran out: the other program
    // held the database's write lock for longer than BusyTimeout().
    bool Busy() const;
    // What the person is told when the last failure left something undone: `notDone` names
    // it ("The portfolio Growth was not saved"). After a wait that ran out, that the database
    // was busy, `notDone` and to try again later; after any other failure, LastError().
    QString NotDoneMessage(const QString &notDone) const;
    // The same, but after any other failure `otherwise` (a message of the caller's own).
    QString NotDoneMessage(const QString &notDone, const QString &otherwise) const;
    // Takes the failure of a statement run through SQLite's own interface on this connection
    // (`result`: what the step returned) as the connection's last failure; false.
    bool FailedNative(int result);

    // How long a statement of an SQLite database waits for another program's write to end
    // before it fails: 5 seconds. Connections opened afterwards wait `milliseconds` (tests
    // that make another program hold the lock wait less).
    static int BusyTimeout();
    static void SetBusyTimeout(int milliseconds);
    // The database in use: the file for SQLite, else the database name.
    QString CurrentCatalog() const;
    bool IsSQLite() const;
    bool IsPostgreSQL() const;
    QSqlDatabase Connection() const;
    // SQLite's own connection under an open SQLite database (Qt's driver and the program use
    // the same SQLite library); nullptr for any other.
    sqlite3 *NativeSQLite() const;
    // SQLite only: a statement of that text prepared on this connection, one given back
    // earlier when there is one (preparing is much of the cost of a short read); nullptr when
    // the connection is not an open SQLite one or SQLite refuses the text. Hand it to
    // KeepStatement when done: the connection finalizes what it keeps before it closes.
    sqlite3_stmt *TakeStatement(const QByteArray &sql);
    // Resets the statement, clears its values and keeps it for the next TakeStatement of its
    // text; the least recently kept beyond a few are finalized.
    void KeepStatement(sqlite3_stmt *statement);
    // An open SQLite database the program can read but not change (the file is read-only, or
    // its folder is, where SQLite keeps its journal while it writes): the sentence that says
    // so. Empty otherwise, and for a server.
    QString ReadOnlyWarning() const;

    // A group of statements that stand or fall together. Rolls back unless committed. A
    // transaction opened inside another joins it: only the outermost one commits, and an
    // inner one that was not committed makes the outer commit fail.
    // A transaction writes unless it is opened for reads alone. One that writes takes the
    // database's write lock as it begins (on SQLite: BEGIN IMMEDIATE), so it waits for another
    // program's write as long as any statement does: a transaction that read first would find
    // the lock taken, or its reads outdated by another program's commit, at its first write,
    // and fail at once. One of reads alone takes no lock before its first read and never holds
    // up a writer; a transaction that writes can't be opened inside it. A server's
    // transactions begin with a plain BEGIN.
    // A transaction that could not begin (the lock stayed taken past the wait, the database is
    // read-only) is not Active(), and until it ends every statement of the connection fails
    // with the reason as LastError(): none runs on its own, so none is stored without the rest.
    // It ends as one that rolled back.
    class Transaction;

    // Inside a transaction: `undo` runs if the outermost transaction rolls back (or could not
    // begin), never once it has committed. An object that takes a new id or becomes clean
    // through the statements of a transaction registers how to return to its former state, so
    // that a save that was rolled back leaves it as it was. Outside a transaction nothing is
    // kept.
    void UndoOnRollback(std::function<void()> undo);

    class Transaction
    {
    public:
        enum class Use
        {
            Writes,
            Reads,
        };

        explicit Transaction(DBConnection &connection, Use use = Use::Writes);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool Commit();
        bool Active() const { return m_active; }
        // Whether it began; when it did not, shows why, naming what was therefore not done
        // (NotDoneMessage: "The portfolio Growth was not saved"). A command that saves opens
        // its transaction before it changes anything, in memory or in the database, and stops
        // here when the database can't be had: nothing of it is then half done.
        bool Begun(const QString &notDone);
        // Commit, but when that fails, shows why, naming what was not done, in a message box of
        // that style (MsgBox).
        bool Committed(const QString &notDone, int style = MsgBox::Exclamation);

    private:
        // Not begun: the connection refuses statements until this one ends.
        void refuse();

        DBConnection &m_connection;
        bool m_active = false;
        bool m_refusing = false;
    };

    // A statement prepared once through Qt's SQL layer and run for many rows (the road of a
    // server; on SQLite, SqliteStatement goes straight to SQLite): each Run binds its values in
    // the order of the "?" marks. Shows nothing; a failure leaves its reason as the
    // connection's LastError().
    class Prepared
    {
    public:
        Prepared(DBConnection &connection, const QString &sql);
        // Runs the statement with these values; false when it failed.
        bool Run(const SqlParams &params);
        // Runs an INSERT with these values and returns the Id the database gave its row.
        std::optional<qint64> Insert(const SqlParams &params);
        // The rows the last Run changed.
        int RowsAffected() const { return m_query.numRowsAffected(); }

    private:
        bool prepare(bool insert);

        DBConnection &m_connection;
        QString m_sql;
        QSqlQuery m_query;
        bool m_prepared = false;
    };

    // A write of about `bytes` in one transaction (a whole price file). The write-ahead log
    // takes a write larger than it holds before SQLite copies it into the file to the disk twice
    // (into the log, then into the file), where the rollback journal writes a page new to the
    // file once. So for its time the connection writes in the rollback journal when the write
    // is that large, no transaction is open and no other connection has the database open;
    // otherwise nothing changes.
    class LargeWrite
    {
    public:
        LargeWrite(DBConnection &connection, qint64 bytes);
        ~LargeWrite();
        LargeWrite(const LargeWrite &) = delete;
        LargeWrite &operator=(const LargeWrite &) = delete;

    private:
        DBConnection *m_leftLog = nullptr; // the connection that left the log, to return to it
    };

private:
    std::optional<QSqlQuery> run(const QString &sql, const SqlParams &params);
    // Binds the values to a prepared query and runs it.
    bool bindAndRun(QSqlQuery &query, const SqlParams &params) const;
    // An INSERT as the database gives the new row's Id back: with RETURNING where it can.
    QString insertStatement(const QString &sql) const;
    // The Id of the row an INSERT of insertStatement added.
    std::optional<qint64> insertedId(QSqlQuery &query) const;
    // Keeps the failure of a query as LastError() and its number; false.
    bool failed(const QSqlQuery &query);
    bool failed(const QSqlError &error);
    QString adapt(const QString &sql) const;
    long errorNumber(const QSqlError &error) const;
    // The description of a failed statement: the driver's own, but for a write that a
    // read-only SQLite database refused, what happened and what to do about it.
    QString errorText(const QSqlError &error) const;
    QString errorText(long number, const QString &text) const;
    // Keeps the description as LastError(); false.
    bool fail(const QString &description);
    // A statement or transaction asked of a connection that is not open; false.
    bool notOpen();
    // Puts the open SQLite database into WAL mode, or leaves it in its rollback journal
    // where it can't be; synchronous = FULL in both. `unread`: SQLite's reason when the first
    // read of the file failed at the log's index. False, with LastError(), when the database
    // can neither use the log nor leave it, or the connection was lost.
    bool useWriteAheadLog(const QString &unread);
    // Takes the database out of a log whose index the connection can't use, into the
    // rollback journal; `wait`: for another connection's transaction to end first. SQLITE_OK,
    // or SQLite's result when it stays in the log.
    int leaveUnusableLog(bool wait);
    // Begins the outermost transaction; false with LastError() when it could not.
    bool begin(Transaction::Use use);
    // Inside a transaction that could not begin: true, with its reason as LastError().
    bool refused();
    void rollback();
    // Runs what UndoOnRollback kept.
    void undoObjects();
    void finalizeStatements();

    QString m_name;
    QString m_lastError;
    long m_lastErrorNumber = 0;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    bool m_readsOnly = false; // the outermost transaction is of reads alone
    // The transactions open that could not begin, and why the first could not.
    int m_refusingTransactions = 0;
    QString m_refusal;
    long m_refusalNumber = 0;
    std::vector<std::function<void()>> m_undoOnRollback;
    std::vector<sqlite3_stmt *> m_keptStatements; // oldest first
    // An open SQLite database is known to be in use: nothing else opens its files.
    std::unique_ptr<DatabaseInUse> m_inUse;
};

// The files SQLite keeps beside a database file while it writes: the write-ahead log, its
// index and the rollback journal. A database file is copied, replaced or removed only with
// them in mind: one of them left beside another file of the same name would be read as part
// of it.
QStringList SqliteSideFiles(const QString &file);

} // namespace korvale
