/*
 * Holds rows as plain value lists and finds a value through a table of column positions. ReadRows
 * fills that table from the query's record and hands the same one to each row it builds. A lookup
 * goes from name to position to value, and a write to an unknown column gives the row a table of
 * its own.
 */
#include "workflow/model/Row.h"

#include "platform/Error.h"

#include <QSqlRecord>

namespace plxr {

void RowValues::Columns::Add(const QString &name, int position)
{
    byName.insert(name, position);
    byFoldedName.insert(name.toCaseFolded(), position);
}

RowValues::RowValues(const QVariantMap &values)
{
    auto columns = std::make_shared<Columns>();
    m_values.reserve(std::size_t(values.size()));
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns->Add(it.key(), int(m_values.size()));
        m_values.push_back(it.value());
    }
    m_columns = std::move(columns);
}

RowValues::RowValues(std::shared_ptr<const Columns> columns, std::vector<QVariant> values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

// The loaders ask for a column as the query names it: that is tried before the name is
// case-folded.
int RowValues::position(const QString &column) const
{
    const auto exact = m_columns->byName.constFind(column);
    if (exact != m_columns->byName.cend())
        return *exact;
    // -1 stands for no such column. Of names that differ only in case, such as "Id" and "ID", the
    // folded table keeps the one added last, so "id" finds that one.
    return m_columns->byFoldedName.value(column.toCaseFolded(), -1);
}

QVariant RowValues::Value(const QString &column) const
{
    const int at = position(column);
    if (at < 0)
        throw korvale::Error(korvale::ErrorNumber::ColumnNotFound);
    return m_values[std::size_t(at)];
}

void RowValues::SetValue(const QString &column, const QVariant &value)
{
    if (const int at = position(column); at >= 0) {
        m_values[std::size_t(at)] = value;
        return;
    }
    // The table may be shared with other rows of the query, so the new name goes into a copy:
    // added in place, it would give them a position past their values.
    auto columns = std::make_shared<Columns>(*m_columns);
    columns->Add(column, int(m_values.size()));
    m_columns = std::move(columns);
    m_values.push_back(value);
}

std::vector<RowValues> ReadRows(QSqlQuery &query)
{
    std::vector<RowValues> rows;
    const QSqlRecord record = query.record();
    const int count = int(record.count());
    auto columns = std::make_shared<RowValues::Columns>();
    for (int i = 0; i < count; ++i)
        columns->Add(record.fieldName(i), i);
    const std::shared_ptr<const RowValues::Columns> shared = std::move(columns);
    // A driver that cannot tell the number of rows gives -1; the list then grows as it is read.
    if (const int size = query.size(); size > 0)
        rows.reserve(std::size_t(size));
    while (query.next()) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            values.push_back(query.value(i));
        rows.emplace_back(shared, std::move(values));
    }
    return rows;
}

} // namespace plxr
