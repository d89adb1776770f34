/*
 * Describes the Strategy table once, as data, and reads back which workflows the stored strategies
 * own. The definition is what Save builds its insert and update statements from, so a column has
 * to exist here before it can be written there. Numeric and yes/no settings go through one helper
 * that gives them a default, while WorkflowId may be Null for a strategy without a net. The id
 * query relies on that Null to pass over such strategies.
 */
#include "strategy/StrategyTables.h"

#include "core/DBConnection.h"
#include "core/StoredRow.h"

namespace korvale {

namespace {
using T = ColumnType;

// A number or yes/no setting: never Null, the value of a new strategy by default.
ColumnDef setting(const char *name, ColumnType type, const QVariant &value)
{
    return ColumnDef{QLatin1String(name), type, false, value, true};
}
} // namespace

const TableDef &StrategyTable()
{
    // Built on the first call and shared afterwards, so callers may keep the reference.
    // IgnoreFirst is the one setting that starts switched on.
    static const TableDef table{QStringLiteral("Strategy"),
                                {{QStringLiteral("Id"), T::Id},
                                 setting("ViewId", T::Integer, 0),
                                 {QStringLiteral("Name"), T::Text, true, {}, true},
                                 {QStringLiteral("Description"), T::Text},
                                 setting("MinDuration", T::Integer, 0),
                                 setting("StopStrategy", T::Integer, 0),
                                 setting("TradeExecution", T::Integer, 0),
                                 setting("StopReversal", T::Boolean, 0),
                                 setting("UseCovers", T::Boolean, 0),
                                 setting("StopLimit", T::Real, 0),
                                 setting("IgnoreFirst", T::Boolean, 1),
                                 {QStringLiteral("Tag"), T::Text},
                                 {QStringLiteral("WorkflowId"), T::Integer}},
                                {{QStringLiteral("ViewId"), QStringLiteral("Name")}}};
    return table;
}

QList<TableDef> StrategyTables()
{
    return {StrategyTable()};
}

std::optional<QList<qint32>> StrategyWorkflowIds(DBConnection &db)
{
    auto rows = db.GetRecordset(
        QStringLiteral("SELECT \"WorkflowId\" FROM \"Strategy\" WHERE \"WorkflowId\" IS NOT NULL"));
    // A failed query stays distinct from an empty list, which means that no stored strategy has a
    // net.
    if (!rows)
        return std::nullopt;
    QList<qint32> ids;
    // Made once before the loop; each next() moves the query on, and the lookup by name then reads
    // the current row.
    const StoredRow row(*rows);
    while (rows->next())
        ids << row[QStringLiteral("WorkflowId")].toInt();
    return ids;
}

} // namespace korvale
