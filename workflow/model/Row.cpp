#include "workflow/model/Row.h"

#include "platform/Error.h"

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

} // namespace plxr
