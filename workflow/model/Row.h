#pragma once

#include "workflow/PlexaranExport.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace plxr {

// One row of a table as the loaders of the net objects read it (AssignValues): a value by
// column name, Null as a null QVariant. The persistence layer gives its query's rows as maps
// (ReadRows); tests give a map too.
class PLEXARAN_EXPORT Row
{
public:
    virtual ~Row() = default;
    // The column's value; a column the row lacks raises korvale::ErrorNumber::ColumnNotFound.
    virtual QVariant Value(const QString &column) const = 0;
};

// A row held as a map from column name to value; names compare without letter case, as
// column names of the database do.
class PLEXARAN_EXPORT RowValues final : public Row
{
public:
    explicit RowValues(const QVariantMap &values);
    QVariant Value(const QString &column) const override;
    // Puts a value in place of the column's (the column is added when the row lacks it).
    void SetValue(const QString &column, const QVariant &value);

private:
    QVariantMap m_values; // by case-folded name
};

// Every row of a query, read to its end. A connection reads one query at a time (a
// PostgreSQL connection drops the rest of a query when the next one starts), so a loader
// reads its rows whole before it queries what hangs on them.
PLEXARAN_EXPORT std::vector<RowValues> ReadRows(QSqlQuery &query);

} // namespace plxr
