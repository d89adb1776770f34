#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

namespace korvale {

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

    // Opens DBConnectionString. On failure shows the error's description and returns false;
    // the connection then reads closed.
    bool OpenConnection();
    bool IsOpen() const;
    void Close();

    // Runs a query and returns its rows for forward reading (QSqlQuery::next, value by column
    // name). On failure shows the error's description and returns nullopt.
    std::optional<QSqlQuery> GetRecordset(const QString &sql, const SqlParams &params = {});
    // Runs a statement; 0 when it ran, else the database's error number. Shows nothing.
    long ExecuteSQL(const QString &sql, const SqlParams &params = {});
    // Runs an INSERT and returns the Id the database gave the new row; nullopt on failure
    // (LastError() says why). Shows nothing.
    std::optional<qint64> InsertRow(const QString &sql, const SqlParams &params = {});
    // Runs a query and returns the first column of its first row (an invalid QVariant when
    // there is no row or the query failed). Shows nothing.
    QVariant Scalar(const QString &sql, const SqlParams &params = {});

    // Description of the last failure of this connection.
    QString LastError() const { return m_lastError; }
    // The database in use: the file for SQLite, else the database name.
    QString CurrentCatalog() const;
    bool IsSQLite() const;
    bool IsPostgreSQL() const;
    QSqlDatabase Connection() const;

    // A group of statements that stand or fall together. Rolls back unless committed. A
    // transaction opened inside another joins it: only the outermost one commits, and an
    // inner one that was not committed makes the outer commit fail.
    class Transaction
    {
    public:
        explicit Transaction(DBConnection &connection);
        ~Transaction();
        bool Commit();
        bool Active() const { return m_active; }

    private:
        DBConnection &m_connection;
        bool m_active = false;
    };

private:
    std::optional<QSqlQuery> run(const QString &sql, const SqlParams &params);
    bool prepareAndRun(QSqlQuery &query, const QString &sql, const SqlParams &params) const;
    QString adapt(const QString &sql) const;
    long errorNumber(const QSqlError &error) const;
    void fail(const QString &description);

    QString m_name;
    QString m_lastError;
    long m_lastErrorNumber = 0;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
};

} // namespace korvale
