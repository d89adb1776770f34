#pragma once

#include "core/DBConnection.h"

#include <QString>

struct sqlite3_stmt;

namespace korvale {

// A query run through SQLite's own interface on the connection under a Qt SQLite database
// (QSqlDriver::handle), for bulk reads where Qt's SQL layer would cost more than the
// reading itself. Qt's SQLite driver and this code use the same SQLite library, so the
// statement runs on the very connection, inside its transactions.
class SqliteStatement
{
public:
    // Prepares the statement and binds the values (text, whole numbers, numbers, Booleans,
    // null). Not Ready when the connection is not an open SQLite one, a value is of another
    // type, or SQLite refuses the statement: the caller then takes Qt's road, which reports
    // what is wrong as it always does.
    SqliteStatement(DBConnection &db, const QString &sql, const SqlParams &params);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool Ready() const { return m_statement != nullptr; }

    enum class Step
    {
        Row,
        Done,
        Failed
    };
    // Moves to the next row.
    Step Next();
    // The position of the result column of that name, -1 when the statement has none (a
    // failed check). Looked up once, before the rows are read: the reads go by position.
    int ColumnIndex(const QString &name) const;
    // The current row's column as text, as SQLite gives it.
    QString Text(int column) const;
    // The current row's column as Qt's SQLite driver gives it: null, a whole number
    // (qint64), a number (double), text or bytes, after the column's stored type.
    QVariant Value(int column) const;
    sqlite3_stmt *Handle() const { return m_statement; }

private:
    bool bind(int index, const QVariant &value);

    DBConnection &m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace korvale
