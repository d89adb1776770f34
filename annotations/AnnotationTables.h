#pragma once

#include "core/Schema.h"

#include <optional>

namespace korvale {

class DBConnection;

// The tables of the follow list and its trend lines.
QList<TableDef> AnnotationTables();
// Table FollowItem, for the statements of its rows.
const TableDef &FollowItemTable();

// Whether a follow item prefers the strategy (FollowItem.PrefStrategyId); nullopt when the
// query failed (the connection's LastError says why).
std::optional<bool> FollowItemsPreferStrategy(DBConnection &db, qint32 strategyId);

} // namespace korvale
