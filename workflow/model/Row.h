#pragma once

#include "workflow/PlexaranExport.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace plxr {

// One row of a table as the loaders of the net objects read it (AssignValues): a value by
// column name, Null as a null QVariant. The persistence layer gives its query's rows
// (ReadRows); tests give a map.
class PLEXARAN_EXPORT Row
{
public:
    virtual ~Row() = default;
    // The column's value; a column the row lacks raises korvale::ErrorNumber::ColumnNotFound.
    virtual QVariant Value(const QString &column) const = 0;
};

// A row held as its values in column order beside the names of its columns; names compare
// without letter case, as column names of the database do. The rows of one query share one
// table of names, so a row costs its values alone.
class PLEXARAN_EXPORT RowValues final : public Row
{
public:
    // The column names of a query: the position of each, by its name as the query gives it
    // and by its case-folded name.
    struct Columns
    {
        QHash<QString, int> byName;
        QHash<QString, int> byFoldedName;
        void Add(const QString &name, int position);
    };

    explicit RowValues(const QVariantMap &values);
    RowValues(std::shared_ptr<const Columns> columns, std::vector<QVariant> values);
    QVariant Value(const QString &column) const override;
    // Puts a value in place of the column's (the column is added when the row lacks it).
    void SetValue(const QString &column, const QVariant &value);

private:
    int position(const QString &column) const;

    std::shared_ptr<const Columns> m_columns;
    std::vector<QVariant> m_values;
};

// Every row of a query, read to its end. A connection reads one query at a time (a
// PostgreSQL connection drops the rest of a query when the next one starts), so a loader
// reads its rows whole before it queries what hangs on them.
PLEXARAN_EXPORT std::vector<RowValues> ReadRows(QSqlQuery &query);

} // namespace plxr
