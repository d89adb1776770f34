#pragma once

#include "core/Schema.h"

#include <optional>

namespace korvale {

class DBConnection;

// The tables of views and what they own directly: data series, overlays; and web links.
QList<TableDef> ViewTables();

// Whether a view records the strategy as its strategy (View.StrategyId); nullopt when the
// query failed (the connection's LastError says why).
std::optional<bool> ViewsUseStrategy(DBConnection &db, qint32 strategyId);

} // namespace korvale
