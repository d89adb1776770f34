/*
 * Gathers the definitions of the tables that take part in the exchange and runs the generic SQL on
 * them. Callers get a definition from ExchangedTable and pass it to RowsWhere or AddRow, which
 * build their statements from it and bind the values. A row is a plain list, so value i belongs to
 * column i of the definition and ColumnIndex finds the place.
 */
#include "exchange/ExchangeTables.h"

#include "core/DBConnection.h"
#include "fuzzy/FuzzyTables.h"
#include "market/ViewTables.h"
#include "strategy/StrategyTables.h"
#include "workflow/model/WorkflowTables.h"

namespace korvale {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Weblink is left out, so ExchangedTable gives null for it as for an unknown name.
QList<TableDef> exchangedTables()
{
    QList<TableDef> tables;
    for (const char *name : {"Workflow", "Transition", "Place", "Arc", "Vector", "Notation"})
        tables << plxr::WorkflowTable(QLatin1String(name));
    for (const TableDef &table : ViewTables() + FuzzyTables())
        if (table.name != QLatin1String("Weblink"))
            tables << table;
    return tables << StrategyTable();
}

} // namespace

const TableDef *ExchangedTable(const QString &name)
{
    // Built at the first call and never changed, so the returned pointers stay valid while the
    // program runs.
    static const QList<TableDef> tables = exchangedTables();
    for (const TableDef &table : tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

// Several column types share a number (Id and Integer are both 3), so a number alone doesn't tell
// the column type.
int ExchangeTypeNumber(ColumnType type)
{
    switch (type) {
    case ColumnType::Id:
    case ColumnType::Integer:
        return 3;
    case ColumnType::Real:
        return 5;
    case ColumnType::Boolean:
        return 11;
    case ColumnType::Date:
    case ColumnType::DateTime:
        return 135;
    case ColumnType::Text:
        break;
    }
    return 202;
}

int ColumnIndex(const TableDef &table, const QString &column)
{
    for (int i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].name == column)
            return i;
    return -1;
}

std::optional<ExchangeRows> RowsWhere(DBConnection &db, const TableDef &table,
                                      const QString &column, const QVariant &value)
{
    // The column name becomes part of the SQL text and can't be bound like the value, so only a
    // name from the definition gets through.
    if (ColumnIndex(table, column) < 0)
        return std::nullopt;
    QString sql = QStringLiteral("SELECT ") + table.SelectList() + QStringLiteral(" FROM ") +
                  quoted(table.name) + QStringLiteral(" WHERE ") + quoted(column) +
                  QStringLiteral(" = ?");
    if (table.HasColumn(QStringLiteral("Id")))
        sql += QStringLiteral(" ORDER BY ") + quoted(QStringLiteral("Id"));
    auto query = db.GetRecordset(sql, {value});
    if (!query)
        return std::nullopt;
    ExchangeRows rows;
    const int count = int(table.columns.size());
    while (query->next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << query->value(i);
        rows << row;
    }
    return rows;
}

std::optional<qint64> AddRow(DBConnection &db, const TableDef &table, const QStringList &columns,
                             const QVariantList &values)
{
    const QString sql = table.InsertStatement(columns);
    // Only a table with Id has a new key to return; for the others 0 means success, and callers
    // must test for nullopt, not for 0.
    if (table.HasColumn(QStringLiteral("Id")))
        return db.InsertRow(sql, values);
    if (db.ExecuteSQL(sql, values) != 0)
        return std::nullopt;
    return 0;
}

} // namespace korvale
