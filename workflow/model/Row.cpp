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
        throw korvale::Error(
            ColumnNotFound,
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name "
                "or ordinal."));
    return *it;
}

} // namespace plxr
