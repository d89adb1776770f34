#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace korvale {

// The current row of a query, read by column name. Made once for a query and used for each
// of its rows; the positions of the names are looked up at their first use. Columns that
// TableDef::SelectList named with a prefix are read with the same prefix.
class StoredRow
{
public:
    explicit StoredRow(const QSqlQuery &query, QString prefix = {});

    // The column's value in the current row. A name the query does not select fails a check
    // and reads as an invalid QVariant.
    QVariant operator[](const QString &column) const;

private:
    const QSqlQuery &m_query;
    QString m_prefix;
    mutable QHash<QString, int> m_positions;
};

} // namespace korvale
