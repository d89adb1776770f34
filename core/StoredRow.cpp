/*
 * Reads the current row's columns by name from a QSqlQuery or a SqliteStatement. Each constructor
 * sets one of the two pointers, and that pointer decides the path taken. Only the address is kept,
 * so the query or statement must outlive the row.
 */
#include "core/StoredRow.h"

#include "core/SqliteStatement.h"
#include "platform/Check.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace korvale {

int QueryColumnIndex(const QSqlQuery &query, const QString &name)
{
    const int at = query.record().indexOf(name);
    KORVALE_CHECK_X(at >= 0, qPrintable(name));
    return at;
}

StoredRow::StoredRow(const QSqlQuery &query, QString prefix)
    : m_query(&query), m_prefix(std::move(prefix))
{
}

StoredRow::StoredRow(const SqliteStatement &statement) : m_statement(&statement) {}

int StoredRow::position(const QString &column) const
{
    if (m_statement)
        return m_statement->ColumnIndex(m_prefix + column);
    return QueryColumnIndex(*m_query, m_prefix + column);
}

QVariant StoredRow::operator[](const QString &column) const
{
    // A position of -1 is cached too, so a missing name is looked up only once.
    auto it = m_positions.constFind(column);
    if (it == m_positions.constEnd())
        it = m_positions.insert(column, position(column));
    if (*it < 0)
        return {};
    return m_statement ? m_statement->Value(*it) : m_query->value(*it);
}

} // namespace korvale
