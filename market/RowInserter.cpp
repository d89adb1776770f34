/*
 * Runs one INSERT for many rows; the constructor settles the route once, and the setters and Run
 * then follow it for each row.
 */
#include "market/RowInserter.h"

#include <sqlite3.h>

namespace korvale {

RowInserter::RowInserter(DBConnection &db, const QString &insertSql, int values)
    : m_db(db), m_sql(insertSql), m_native(db, insertSql, {})
{
    // Sized up front because the setters write to m_values[index - 1] and never grow the list.
    if (!m_native.Ready())
        m_values.resize(values);
}

void RowInserter::SetText(int index, QByteArrayView text)
{
    if (m_native.Ready())
        sqlite3_bind_text(m_native.Handle(), index, text.data(), int(text.size()), SQLITE_STATIC);
    else
        m_values[index - 1] = QString::fromUtf8(text);
}

void RowInserter::SetNumber(int index, double value)
{
    if (m_native.Ready())
        sqlite3_bind_double(m_native.Handle(), index, value);
    else
        m_values[index - 1] = value;
}

QString RowInserter::Run()
{
    if (!m_native.Ready())
        return m_db.ExecuteSQL(m_sql, m_values) == 0 ? QString() : m_db.LastError();
    sqlite3_stmt *statement = m_native.Handle();
    const int result = sqlite3_step(statement);
    // Reset readies the statement for the next row but keeps its bindings, so a value not set
    // again carries over.
    sqlite3_reset(statement);
    if (result == SQLITE_DONE)
        return {};
    m_db.FailedNative(result);
    return m_db.LastError();
}

} // namespace korvale
