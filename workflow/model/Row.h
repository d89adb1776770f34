#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace plxr {

// One row of a table as the loaders of the net objects read it (AssignValues): a value by
// column name, Null as a null QVariant. The persistence layer gives its query's current row
// this way; tests give a map.
class Row
{
public:
    virtual ~Row() = default;
    // The column's value; a column the row lacks raises korvale::ErrorNumber::ColumnNotFound.
    virtual QVariant Value(const QString &column) const = 0;
};

// A row held as a map from column name to value; names compare without letter case, as
// column names of the database do.
class RowValues final : public Row
{
public:
    explicit RowValues(const QVariantMap &values);
    QVariant Value(const QString &column) const override;

private:
    QVariantMap m_values; // by case-folded name
};

} // namespace plxr
