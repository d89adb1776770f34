#pragma once

#include "core/Schema.h"

#include <QList>
#include <QVariantList>
#include <optional>

namespace korvale {

class DBConnection;

// The tables whose rows travel in a view exchange file, each as its owner defines it. A
// record element is named after its table, a field element after its column.
const TableDef *ExchangedTable(const QString &name);

// The type number a field element carries for a column: the data-type numbering of the
// database access layer the file format comes from (3 whole number, 5 real, 11 yes/no,
// 135 date and time, 202 text).
int ExchangeTypeNumber(ColumnType type);

// Rows read for the exchange: every column of the table, in the table's column order.
using ExchangeRows = QList<QVariantList>;

// The rows of `table` whose `column` equals `value`, in Id order (in the order they were
// added for a table without Id); nullopt when the query failed (it has been shown).
std::optional<ExchangeRows> RowsWhere(DBConnection &db, const TableDef &table,
                                      const QString &column, const QVariant &value);

// Adds a row of `columns` (each a column of the table) with `values`: the new row's Id (0 for
// a table without Id), or nullopt when the database refused it (db.LastError() says why).
std::optional<qint64> AddRow(DBConnection &db, const TableDef &table, const QStringList &columns,
                             const QVariantList &values);

// The position of a column in the table's column order; -1 when it has none of that name.
int ColumnIndex(const TableDef &table, const QString &column);

} // namespace korvale
