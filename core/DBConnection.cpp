#include "core/DBConnection.h"

#include "core/ConnectionString.h"
#include "core/NotDone.h"
#include "platform/Check.h"
#include "platform/DatabasesInUse.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/WellFormedText.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>
#include <utility>

namespace korvale {

namespace {

QAtomicInt g_connectionCounter;

// How long a statement waits for another connection's lock.
constexpr int DefaultBusyTimeoutMs = 5000;
QAtomicInt g_busyTimeoutMs = DefaultBusyTimeoutMs;

// SQLite's primary result code sits in the low byte of the extended one.
constexpr long PrimaryCode = 0xff;

// The wait as the person reads it: "5 seconds", "1 second", "0.25 seconds".
QString busyWait()
{
    const int ms = DBConnection::BusyTimeout();
    return ms == 1000 ? QStringLiteral("1 second")
                      : QStringLiteral("%1 seconds").arg(QString::number(ms / 1000.0, 'g', 6));
}

QString busyMessage()
{
    return QStringLiteral("Another program is writing to the database and did not finish within "
                          "%1.")
        .arg(busyWait());
}

QString postgresServer(const ConnectionString &cs)
{
    const QString server = cs.value(QStringLiteral("Server"));
    return server.isEmpty() ? cs.value(QStringLiteral("Host")) : server;
}

QString sqliteFailure(const QString &file, const QSqlError &error)
{
    return QStringLiteral("The file %1 can not be opened as a database: %2.")
        .arg(file, error.databaseText().trimmed());
}

// The server's reason from the client library's report: its first line, without the
// "connection to server at ... failed:" preamble and the severity ("FATAL:  "), e.g.
// "password authentication failed for user "ann"".
QString postgresReason(const QSqlError &error)
{
    QString reason = error.databaseText().trimmed().section(QLatin1Char('\n'), 0, 0);
    const QString preamble = QStringLiteral("failed: ");
    const qsizetype at = reason.indexOf(preamble);
    if (at >= 0)
        reason = reason.mid(at + preamble.size());
    static const QRegularExpression severity(QStringLiteral("^[A-Za-z_]+:\\s+"));
    reason.remove(severity);
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason.isEmpty() ? error.driverText() : reason;
}

QString postgresFailure(const ConnectionString &cs, const QSqlError &error)
{
    QString server = postgresServer(cs);
    if (server.isEmpty())
        server = QStringLiteral("this machine");
    if (cs.contains(QStringLiteral("Port")))
        server += QStringLiteral(", port ") + cs.value(QStringLiteral("Port"));
    return QStringLiteral("Can not connect to the PostgreSQL database %1 on %2: %3.")
        .arg(cs.value(QStringLiteral("Database")), server, postgresReason(error));
}

// What to give QODBC as its database name so that the driver manager receives this string.
// QODBC puts "FILEDSN=" before a name that mentions ".dsn" and "DSN=" before one that
// mentions no "DRIVER=" or "SERVER=", then appends ";UID=" and ";PWD=" with the user name and
// password as they are set. So the user and password are left out here (they go quoted as
// the user name and password), and the data source that QODBC's prefix names comes first
// without its key. nullopt when the string names no such data source.
std::optional<QString> odbcDatabaseName(ConnectionString cs)
{
    cs.remove(QStringLiteral("UID")).remove(QStringLiteral("PWD"));
    const QString text = cs.text();
    const auto mentions = [&text](const char *word) {
        return text.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    QString prefixed = QStringLiteral("FILEDSN");
    if (!mentions(".dsn")) {
        if (mentions("DRIVER=") || mentions("SERVER="))
            return text;
        prefixed = QStringLiteral("DSN");
    }
    if (!cs.contains(prefixed))
        return std::nullopt;
    const QString first = ConnectionString::Quoted(cs.value(prefixed));
    return first + QLatin1Char(';') + cs.remove(prefixed).text();
}

// The first column of the statement's first row as text; empty when it fails.
QByteArray firstText(sqlite3 *connection, const char *sql)
{
    QByteArray text;
    sqlite3_exec(
        connection, sql,
        [](void *out, int columns, char **values, char **) {
            if (columns > 0 && values[0])
                *static_cast<QByteArray *>(out) = values[0];
            return 0;
        },
        &text, nullptr);
    return text;
}

bool readsCatalogue(sqlite3 *connection)
{
    return sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
}

// What keeps SQLite from making the log's index (<file>-shm) beside the file, told from the
// name alone: nothing in the program opens the database's files outside SQLite. SQLite makes
// the index as a regular file that it opens for writing, never through a link; with anything
// else there it still makes the log, then reads it through an index it can't write (a
// folder) and refuses every write as for a read-only file, or can't read it at all. Empty
// when nothing stands in the way.
QString indexObstacle(const QString &index)
{
    const QFileInfo info(index);
    if (info.isSymLink())
        return QStringLiteral("%1 is a link").arg(index);
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(index);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(index);
    if (!info.isWritable())
        return QStringLiteral("%1 is read-only").arg(index);
    return {};
}

// SQLite's results for a log's index that it could not open, size, map or lock.
bool indexFailure(long result)
{
    switch (result) {
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_IOERR_SHMLOCK:
        return true;
    default:
        return false;
    }
}

// Whether the connection can write in its log: it takes the write lock and lets it go. An index
// that serves reads alone refuses it; a lock held by another connection's write shows the
// log in use.
bool writesInLog(sqlite3 *connection)
{
    const int begun = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (begun == SQLITE_OK)
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return begun == SQLITE_OK || (begun & 0xff) == SQLITE_BUSY;
}

// Back to the rollback journal before the connection closes: SQLite copies the log's commits
// into the file and removes the log and its index. The file then opens anywhere, a read-only
// folder included, where SQLite can read no database in WAL mode since it can't make the log's
// index there. The change needs the database to itself: while another connection has it
// open, it fails at once (no waiting) and the log stays for that one.
void leaveWriteAheadLog(sqlite3 *connection)
{
    if (firstText(connection, "PRAGMA journal_mode") != "wal")
        return;
    // A query read half-way holds a read transaction, in which the journal mode can't change;
    // the close ends it all the same.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(connection, nullptr); statement;
         statement = sqlite3_next_stmt(connection, statement))
        sqlite3_reset(statement);
    sqlite3_busy_timeout(connection, 0);
    sqlite3_exec(connection, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

} // namespace

DBConnection::DBConnection()
    : m_name(QStringLiteral("korvale-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

DBConnection::~DBConnection()
{
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool DBConnection::fail(const QString &description)
{
    m_lastError = description;
    return false;
}

bool DBConnection::notOpen()
{
    m_lastErrorNumber = ErrorNumber::Unspecified;
    return fail(QStringLiteral("The database connection is not open."));
}

bool DBConnection::OpenConnection()
{
    if (TryOpen())
        return true;
    MsgBoxShow(m_lastError, MsgBox::Critical);
    return false;
}

bool DBConnection::TryOpen()
{
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    const ConnectionString cs(DBConnectionString);
    QString driver;
    switch (cs.kind()) {
    case ConnectionString::Kind::SQLite:
        driver = QStringLiteral("QSQLITE");
        break;
    case ConnectionString::Kind::PostgreSQL:
        driver = QStringLiteral("QPSQL");
        break;
    case ConnectionString::Kind::Odbc:
        driver = QStringLiteral("QODBC");
        break;
    }
    if (!QSqlDatabase::isDriverAvailable(driver))
        return fail(QStringLiteral("The database driver %1 is not installed.").arg(driver));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    switch (cs.kind()) {
    case ConnectionString::Kind::SQLite: {
        const QString file = cs.sqliteFile();
        if (file.isEmpty())
            return fail(QStringLiteral("The connection string names no database file."));
        const QFileInfo info(file);
        if (!info.exists() && !AllowCreate)
            return fail(QStringLiteral("The database file %1 does not exist.").arg(file));
        if (info.exists() && !info.isFile())
            return fail(QStringLiteral("%1 is not a database file.").arg(file));
        // A file SQLite keeps beside a database in use (its log, the log's index) would be
        // opened with a descriptor of its own, whose close releases the locks SQLite holds on it
        // for the database's connections.
        if (BesideADatabaseInUse(file))
            return fail(QStringLiteral("%1 is a file of the database in use, not a database of "
                                       "its own.")
                            .arg(file));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeout()) +
                             (ReadOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        break;
    }
    case ConnectionString::Kind::PostgreSQL:
        db.setHostName(postgresServer(cs));
        if (cs.contains(QStringLiteral("Port")))
            db.setPort(cs.value(QStringLiteral("Port")).toInt());
        db.setDatabaseName(cs.value(QStringLiteral("Database")));
        db.setUserName(cs.value(QStringLiteral("Uid")));
        db.setPassword(cs.value(QStringLiteral("Pwd")));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        break;
    case ConnectionString::Kind::Odbc: {
        const auto name = odbcDatabaseName(cs);
        if (!name) {
            fail(QStringLiteral("The connection string names no data source or driver."));
            return false;
        }
        db.setDatabaseName(*name);
        db.setUserName(ConnectionString::Quoted(cs.value(QStringLiteral("UID"))));
        db.setPassword(ConnectionString::Quoted(cs.value(QStringLiteral("PWD"))));
        break;
    }
    }
    if (!db.open()) {
        switch (cs.kind()) {
        case ConnectionString::Kind::SQLite:
            return fail(sqliteFailure(db.databaseName(), db.lastError()));
        case ConnectionString::Kind::PostgreSQL:
            return fail(postgresFailure(cs, db.lastError()));
        case ConnectionString::Kind::Odbc:
            break;
        }
        return fail(db.lastError().text());
    }
    if (IsSQLite()) {
        // Opening is lazy: a file that is not a database fails only at its first read. Reading
        // the catalogue proves the file before anything is written to it. A database left in
        // a log whose index can't be made may fail it too: it leaves the log below.
        QSqlQuery probe(db);
        const bool read = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const QSqlError unread = probe.lastError();
        probe.finish();
        if (!read &&
            (ReadOnly || (!indexFailure(errorNumber(unread)) &&
                          indexObstacle(db.databaseName() + QStringLiteral("-shm")).isEmpty()))) {
            db.close();
            return fail(sqliteFailure(db.databaseName(), unread));
        }
        if (!ReadOnly && !useWriteAheadLog(read ? QString() : unread.databaseText())) {
            db.close();
            return false;
        }
        // Text in double quotes is always a name: by default SQLite reads a name it can't
        // find as a text constant, so a misspelt column would give its own name as a value
        // instead of an error.
        sqlite3 *native = NativeSQLite();
        sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        m_inUse = std::make_unique<DatabaseInUse>(CurrentCatalog());
    }
    m_lastError.clear();
    return true;
}

bool DBConnection::IsOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool DBConnection::useWriteAheadLog(const QString &unread)
{
    sqlite3 *native = NativeSQLite();
    const QString file = CurrentCatalog();
    const QString index = file + QStringLiteral("-shm");
    // Why the log's index can't be used, as far as that shows before the log is used.
    QString cause = indexObstacle(index);
    if (cause.isEmpty() && !unread.isEmpty())
        cause = index + QStringLiteral(": ") + unread;
    // A log left by an earlier connection, as the first read found it.
    const bool inLog = !unread.isEmpty() || firstText(native, "PRAGMA journal_mode") == "wal";
    bool usable = cause.isEmpty() || !inLog;
    // A read-only file or folder keeps what it has: nothing can be written there anyway.
    if (cause.isEmpty() && firstText(native, "PRAGMA journal_mode = WAL") == "wal" &&
        ReadOnlyWarning().isEmpty() && !writesInLog(native)) {
        // The log is there, but its index can't be used (the file system can't map it, ...).
        usable = false;
        cause = index + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(native));
    }
    if (!usable) {
        // Leaving a log this connection made waits for another connection's transaction to
        // end: it may have read the new log's header. A log made by another connection is
        // that one's for as long as it is open: no wait.
        const int left = leaveUnusableLog(!inLog);
        if (left != SQLITE_OK) {
            const QString why =
                (left & 0xff) == SQLITE_BUSY
                    ? QStringLiteral("another program has the database open")
                    : QStringLiteral("the database could not go back to the rollback journal: ") +
                          QString::fromUtf8(sqlite3_errstr(left));
            return fail(QStringLiteral("The file %1 can not be opened as a database: the index of "
                                       "its write-ahead log can not be used (%2), and %3.")
                            .arg(file, cause, why));
        }
    }
    if (sqlite3_exec(NativeSQLite(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) ==
        SQLITE_OK)
        return true;
    return fail(sqliteFailure(file, Connection().lastError()));
}

int DBConnection::leaveUnusableLog(bool wait)
{
    // Opened again in exclusive locking mode, before it reads, the connection keeps the log's
    // index in its own memory and never opens the index file; the change to the rollback
    // journal copies the log's commits into the file and removes the log. It needs the
    // database to itself.
    QSqlDatabase db = Connection();
    db.close();
    if (!db.open())
        return SQLITE_CANTOPEN;
    sqlite3 *native = NativeSQLite();
    const auto error = [native] {
        const int code = sqlite3_extended_errcode(native);
        return code != SQLITE_OK ? code : SQLITE_ERROR;
    };
    sqlite3_busy_timeout(native, wait ? BusyTimeout() : 0);
    sqlite3_exec(native, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    int result =
        firstText(native, "PRAGMA journal_mode = DELETE") == "delete" ? SQLITE_OK : error();
    // An index file SQLite made but could not use goes while no other connection can be
    // using it; whatever else stands at its name is left alone.
    if (const QFileInfo index(db.databaseName() + QStringLiteral("-shm"));
        result == SQLITE_OK && !index.isSymLink() && index.isFile())
        QFile::remove(index.filePath());
    // Normal locking from the next read on, which gives up the exclusive lock.
    sqlite3_exec(native, "PRAGMA locking_mode = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(native, BusyTimeout());
    if (result == SQLITE_OK && !readsCatalogue(native))
        result = error();
    return result;
}

void DBConnection::Close()
{
    finalizeStatements();
    if (!QSqlDatabase::contains(m_name))
        return;
    if (sqlite3 *native = NativeSQLite(); native && !ReadOnly)
        leaveWriteAheadLog(native);
    QSqlDatabase::database(m_name, false).close();
    m_inUse.reset();
}

sqlite3_stmt *DBConnection::TakeStatement(const QByteArray &sql)
{
    if (refused())
        return nullptr;
    for (auto kept = m_keptStatements.rbegin(); kept != m_keptStatements.rend(); ++kept)
        if (sql == sqlite3_sql(*kept)) {
            sqlite3_stmt *statement = *kept;
            m_keptStatements.erase(std::next(kept).base());
            return statement;
        }
    sqlite3 *connection = NativeSQLite();
    if (!connection)
        return nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(connection, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void DBConnection::KeepStatement(sqlite3_stmt *statement)
{
    if (!statement)
        return;
    // Reset, a statement holds no lock on the database and no values of its last use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    constexpr std::size_t KeptStatements = 16;
    if (m_keptStatements.size() == KeptStatements) {
        sqlite3_finalize(m_keptStatements.front());
        m_keptStatements.erase(m_keptStatements.begin());
    }
    m_keptStatements.push_back(statement);
}

void DBConnection::finalizeStatements()
{
    // SQLite refuses to close a connection with statements alive.
    for (sqlite3_stmt *statement : m_keptStatements)
        sqlite3_finalize(statement);
    m_keptStatements.clear();
}

QSqlDatabase DBConnection::Connection() const
{
    return QSqlDatabase::database(m_name, false);
}

bool DBConnection::IsSQLite() const
{
    return Connection().driverName() == QLatin1String("QSQLITE");
}

sqlite3 *DBConnection::NativeSQLite() const
{
    if (!IsOpen() || !IsSQLite())
        return nullptr;
    const QVariant handle = Connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool DBConnection::IsPostgreSQL() const
{
    return Connection().driverName() == QLatin1String("QPSQL");
}

QString DBConnection::CurrentCatalog() const
{
    return Connection().databaseName();
}

QString DBConnection::ReadOnlyWarning() const
{
    if (!IsOpen() || !IsSQLite())
        return {};
    const QFileInfo file(CurrentCatalog());
    const QString unsaved =
        QStringLiteral("  Changes made while the program runs can not be saved.");
    if (!file.isWritable())
        return QStringLiteral("The database file %1 is read-only.").arg(file.absoluteFilePath()) +
               unsaved;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("The folder %1 of the database file %2 is read-only.")
                   .arg(file.absolutePath(), file.fileName()) +
               unsaved;
    return {};
}

QString DBConnection::adapt(const QString &sql) const
{
    if (!IsPostgreSQL())
        return sql;
    // PostgreSQL folds unquoted names to lower case and creates the tables so; quoted
    // reserved words must then be written in lower case too.
    static const QRegularExpression quoted(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\""));
    QString out = sql;
    auto it = quoted.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1).toLower());
    }
    return out;
}

long DBConnection::errorNumber(const QSqlError &error) const
{
    bool ok = false;
    const long native = error.nativeErrorCode().toLong(&ok);
    return ok && native != 0 ? native : ErrorNumber::Unspecified;
}

int DBConnection::BusyTimeout()
{
    return g_busyTimeoutMs.loadRelaxed();
}

void DBConnection::SetBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs.storeRelaxed(milliseconds);
}

bool DBConnection::Busy() const
{
    return IsSQLite() && (m_lastErrorNumber & PrimaryCode) == SQLITE_BUSY;
}

QString DBConnection::NotDoneMessage(const QString &notDone) const
{
    return NotDoneMessage(notDone, m_lastError);
}

QString DBConnection::NotDoneMessage(const QString &notDone, const QString &otherwise) const
{
    if (!Busy())
        return otherwise;
    return busyMessage() + QStringLiteral("  ") + notDone +
           QStringLiteral("; try again when it has finished.");
}

bool DBConnection::FailedNative(int result)
{
    m_lastErrorNumber = result;
    sqlite3 *native = NativeSQLite();
    return fail(errorText(result, native ? QString::fromUtf8(sqlite3_errmsg(native))
                                         : QString::fromUtf8(sqlite3_errstr(result))));
}

QString DBConnection::errorText(const QSqlError &error) const
{
    return errorText(errorNumber(error), error.text());
}

QString DBConnection::errorText(long number, const QString &text) const
{
    if (!IsSQLite())
        return text;
    if ((number & PrimaryCode) == SQLITE_BUSY)
        return busyMessage();
    if ((number & PrimaryCode) != SQLITE_READONLY)
        return text;
    return QStringLiteral("The database is read-only: %1 can not be written to, so the change "
                          "was not saved.  Make the file and its folder writable, then start "
                          "the program again.")
        .arg(QFileInfo(CurrentCatalog()).absoluteFilePath());
}

bool DBConnection::bindAndRun(QSqlQuery &query, const SqlParams &params) const
{
    // Booleans are stored as 0 and 1 in every database; PostgreSQL would refuse a boolean
    // bound to a whole-number column.
    const bool postgres = IsPostgreSQL();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        query.bindValue(i, postgres && p.typeId() == QMetaType::Bool ? QVariant(int(p.toBool()))
                           : p.typeId() == QMetaType::QString
                               ? QVariant(WellFormedText(p.toString()))
                               : p);
    }
    return query.exec();
}

bool DBConnection::failed(const QSqlQuery &query)
{
    return failed(query.lastError());
}

bool DBConnection::failed(const QSqlError &error)
{
    m_lastError = errorText(error);
    m_lastErrorNumber = errorNumber(error);
    return false;
}

bool DBConnection::refused()
{
    if (m_refusingTransactions == 0)
        return false;
    m_lastError = m_refusal;
    m_lastErrorNumber = m_refusalNumber;
    return true;
}

std::optional<QSqlQuery> DBConnection::run(const QString &sql, const SqlParams &params)
{
    if (refused())
        return std::nullopt;
    if (!IsOpen()) {
        notOpen();
        return std::nullopt;
    }
    QSqlQuery query(Connection());
    query.setForwardOnly(true);
    // A statement without values runs as it is: some servers can't prepare every statement
    // (PostgreSQL prepares no DDL).
    // Text enters the database well-formed (WellFormedText), the statement's own included.
    const QString statement = WellFormedText(adapt(sql));
    const bool ok = params.isEmpty() ? query.exec(statement)
                                     : query.prepare(statement) && bindAndRun(query, params);
    if (!ok) {
        failed(query);
        return std::nullopt;
    }
    return query;
}

std::optional<QSqlQuery> DBConnection::GetRecordset(const QString &sql, const SqlParams &params)
{
    auto query = run(sql, params);
    if (!query)
        MsgBoxShow(m_lastError, MsgBox::Critical);
    return query;
}

bool DBConnection::ExecuteOrTell(const QString &sql, const SqlParams &params,
                                 const QString &notDone, int style)
{
    Transaction changing(*this);
    if (!changing.Begun(notDone))
        return false;
    if (ExecuteSQL(sql, params) == 0)
        return changing.Committed(notDone, style);
    TellNotDone(*this, notDone, style);
    return false;
}

long DBConnection::ExecuteSQL(const QString &sql, const SqlParams &params)
{
    return run(sql, params) ? 0 : m_lastErrorNumber;
}

long DBConnection::ExecuteUpdate(const QString &sql, const SqlParams &params,
                                 const QString &missing)
{
    const auto query = run(sql, params);
    if (!query)
        return m_lastErrorNumber;
    if (query->numRowsAffected() > 0)
        return 0;
    m_lastError = missing;
    m_lastErrorNumber = ErrorNumber::ObjectError;
    return m_lastErrorNumber;
}

QString DBConnection::insertStatement(const QString &sql) const
{
    return IsSQLite() || IsPostgreSQL() ? sql + QStringLiteral(" RETURNING \"Id\"") : sql;
}

std::optional<qint64> DBConnection::insertedId(QSqlQuery &query) const
{
    if (IsSQLite() || IsPostgreSQL()) {
        if (!query.next())
            return std::nullopt;
        return query.value(0).toLongLong();
    }
    const QVariant id = query.lastInsertId();
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> DBConnection::InsertRow(const QString &sql, const SqlParams &params)
{
    auto query = run(insertStatement(sql), params);
    if (!query)
        return std::nullopt;
    return insertedId(*query);
}

DBConnection::Prepared::Prepared(DBConnection &connection, const QString &sql)
    : m_connection(connection), m_sql(sql), m_query(connection.Connection())
{
    m_query.setForwardOnly(true);
}

// Prepared at the first run, when it is known whether the statement gives back an Id.
bool DBConnection::Prepared::prepare(bool insert)
{
    if (m_prepared)
        return true;
    if (!m_connection.IsOpen())
        return m_connection.notOpen();
    const QString sql = insert ? m_connection.insertStatement(m_sql) : m_sql;
    if (!m_query.prepare(WellFormedText(m_connection.adapt(sql))))
        return m_connection.failed(m_query);
    m_prepared = true;
    return true;
}

bool DBConnection::Prepared::Run(const SqlParams &params)
{
    return !m_connection.refused() && prepare(false) &&
           (m_connection.bindAndRun(m_query, params) || m_connection.failed(m_query));
}

std::optional<qint64> DBConnection::Prepared::Insert(const SqlParams &params)
{
    if (m_connection.refused() || !prepare(true))
        return std::nullopt;
    if (!m_connection.bindAndRun(m_query, params)) {
        m_connection.failed(m_query);
        return std::nullopt;
    }
    const auto id = m_connection.insertedId(m_query);
    // The RETURNING row is read; the query is free for the next row.
    m_query.finish();
    return id;
}

QVariant DBConnection::Scalar(const QString &sql, const SqlParams &params)
{
    auto query = run(sql, params);
    if (!query || !query->next())
        return {};
    return query->value(0);
}

void DBConnection::UndoOnRollback(std::function<void()> undo)
{
    if (m_transactionDepth > 0 || m_refusingTransactions > 0)
        m_undoOnRollback.push_back(std::move(undo));
}

// Undoes the statements, then what the objects took from them.
void DBConnection::rollback()
{
    Connection().rollback();
    undoObjects();
}

// The latest first.
void DBConnection::undoObjects()
{
    auto undo = std::exchange(m_undoOnRollback, {});
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        (*it)();
}

bool DBConnection::begin(Transaction::Use use)
{
    if (!IsOpen())
        return notOpen();
    if (!IsSQLite())
        return Connection().transaction() || failed(Connection().lastError());
    QSqlQuery begin(Connection());
    return begin.exec(use == Transaction::Use::Writes ? QStringLiteral("BEGIN IMMEDIATE")
                                                      : QStringLiteral("BEGIN")) ||
           failed(begin);
}

DBConnection::Transaction::Transaction(DBConnection &connection, Use use) : m_connection(connection)
{
    // Inside a transaction that could not begin none begins: its statements would be stored
    // without those of the outer one.
    if (connection.m_refusingTransactions > 0) {
        refuse();
        return;
    }
    if (connection.m_transactionDepth == 0) {
        connection.m_undoOnRollback.clear();
        if (!connection.begin(use)) {
            refuse();
            return;
        }
        connection.m_rollbackOnly = false;
        connection.m_readsOnly = use == Use::Reads;
    } else if (use == Use::Writes && connection.m_readsOnly) {
        // Its first write would find the lock taken, or the reads outdated, and fail at once.
        KORVALE_CHECK_X(false, "a transaction that writes opened inside one of reads alone");
        connection.m_lastErrorNumber = ErrorNumber::Unspecified;
        connection.fail(QStringLiteral("A change was asked for inside a transaction that only "
                                       "reads; it was not saved."));
        refuse();
        return;
    }
    ++connection.m_transactionDepth;
    m_active = true;
}

void DBConnection::Transaction::refuse()
{
    m_refusing = true;
    if (m_connection.m_refusingTransactions++ > 0)
        return;
    m_connection.m_refusal = m_connection.m_lastError;
    m_connection.m_refusalNumber = m_connection.m_lastErrorNumber;
}

DBConnection::Transaction::~Transaction()
{
    // Ends as one rolled back: what objects took meanwhile is undone with the outermost
    // transaction.
    if (m_refusing && --m_connection.m_refusingTransactions == 0) {
        if (m_connection.m_transactionDepth > 0)
            m_connection.m_rollbackOnly = true;
        else
            m_connection.undoObjects();
    }
    if (!m_active)
        return;
    m_connection.m_rollbackOnly = true;
    if (--m_connection.m_transactionDepth == 0)
        m_connection.rollback();
}

bool DBConnection::Transaction::Begun(const QString &notDone)
{
    if (m_active)
        return true;
    TellNotDone(m_connection, notDone, MsgBox::Exclamation);
    return false;
}

bool DBConnection::Transaction::Committed(const QString &notDone, int style)
{
    if (Commit())
        return true;
    TellNotDone(m_connection, notDone, style);
    return false;
}

bool DBConnection::Transaction::Commit()
{
    if (m_refusing) {
        m_connection.refused();
        return false;
    }
    if (!m_active)
        return false;
    m_active = false;
    if (--m_connection.m_transactionDepth > 0)
        return true;
    if (!m_connection.m_rollbackOnly && m_connection.Connection().commit()) {
        m_connection.m_undoOnRollback.clear();
        return true;
    }
    if (!m_connection.m_rollbackOnly)
        m_connection.failed(m_connection.Connection().lastError());
    m_connection.rollback();
    return false;
}

DBConnection::LargeWrite::LargeWrite(DBConnection &connection, qint64 bytes)
{
    sqlite3 *native = connection.NativeSQLite();
    if (!native || connection.m_transactionDepth > 0 ||
        firstText(native, "PRAGMA journal_mode") != "wal")
        return;
    const qint64 logBytes = firstText(native, "PRAGMA wal_autocheckpoint").toLongLong() *
                            firstText(native, "PRAGMA page_size").toLongLong();
    if (logBytes <= 0 || bytes <= logBytes)
        return;
    // Another connection's hold refuses the change at once, without waiting.
    sqlite3_busy_timeout(native, 0);
    if (firstText(native, "PRAGMA journal_mode = DELETE") == "delete")
        m_leftLog = &connection;
    sqlite3_busy_timeout(native, BusyTimeout());
}

DBConnection::LargeWrite::~LargeWrite()
{
    if (!m_leftLog)
        return;
    if (sqlite3 *native = m_leftLog->NativeSQLite())
        sqlite3_exec(native, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
}

QStringList SqliteSideFiles(const QString &file)
{
    return {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"),
            file + QStringLiteral("-journal")};
}

} // namespace korvale
