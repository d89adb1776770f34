#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace korvale {

class SqliteStatement;

// The position of the query's result column of that name; -1, a failed check, when the query
// selects none. Looked up once, before the rows are read: the reads go by position.
int QueryColumnIndex(const QSqlQuery &query, const QString &name);

// The current row of a query, read by column name. Made once for a query (or a statement run
// through SQLite's own interface) and used for each of its rows; the positions of the names
// are looked up at their first use. Columns that TableDef::SelectList named with a prefix are
// read with the same prefix.
class StoredRow
{
public:
    explicit StoredRow(const QSqlQuery &query, QString prefix = {});
    // The values are those Qt's SQLite driver would give (SqliteStatement::Value).
    explicit StoredRow(const SqliteStatement &statement);

    // The column's value in the current row. A name the query does not select fails a check
    // and reads as an invalid QVariant.
    QVariant operator[](const QString &column) const;

private:
    int position(const QString &column) const;

    const QSqlQuery *m_query = nullptr;
    const SqliteStatement *m_statement = nullptr;
    QString m_prefix;
    mutable QHash<QString, int> m_positions;
};

} // namespace korvale
