#pragma once

#include "core/Schema.h"

#include <QList>
#include <optional>

namespace korvale {

class DBConnection;

// The tables of the strategy engine: the strategies of the views (their nets are workflows of
// the workflow library's tables).
QList<TableDef> StrategyTables();
const TableDef &StrategyTable();

// The WorkflowId of every stored strategy that has a net; nullopt when the query failed.
std::optional<QList<qint32>> StrategyWorkflowIds(DBConnection &db);

} // namespace korvale
