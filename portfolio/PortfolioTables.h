#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of portfolio accounting: portfolios with their transactions and positions.
QList<TableDef> PortfolioTables();
// Each of them, for the statements of its rows.
const TableDef &PortfolioTable();
const TableDef &TransactionTable();
const TableDef &PositionTable();

} // namespace korvale
