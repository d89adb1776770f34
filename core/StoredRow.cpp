#include "core/StoredRow.h"

#include "platform/Check.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace korvale {

StoredRow::StoredRow(const QSqlQuery &query, QString prefix)
    : m_query(query), m_prefix(std::move(prefix))
{
}

QVariant StoredRow::operator[](const QString &column) const
{
    auto it = m_positions.constFind(column);
    if (it == m_positions.constEnd())
        it = m_positions.insert(column, m_query.record().indexOf(m_prefix + column));
    if (!KORVALE_CHECK_X(*it >= 0, qPrintable(m_prefix + column)))
        return {};
    return m_query.value(*it);
}

} // namespace korvale
