#include "workflow/model/Row.h"

#include "platform/Error.h"

#include <QSqlRecord>

namespace plxr {

RowValues::RowValues(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        m_values.insert(it.key().toCaseFolded(), it.value());
}

QVariant RowValues::Value(const QString &column) const
{
    const auto it = m_values.constFind(column.toCaseFolded());
    if (it == m_values.constEnd())
        throw korvale::Error(korvale::ErrorNumber::ColumnNotFound);
    return *it;
}

void RowValues::SetValue(const QString &column, const QVariant &value)
{
    m_values.insert(column.toCaseFolded(), value);
}

std::vector<RowValues> ReadRows(QSqlQuery &query)
{
    std::vector<RowValues> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap values;
        for (int i = 0; i < record.count(); ++i)
            values.insert(record.fieldName(i), query.value(i));
        rows.emplace_back(values);
    }
    return rows;
}

} // namespace plxr
