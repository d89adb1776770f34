#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the market data: Price, IntradayPrice, Date and Symbol.
QList<TableDef> MarketTables();
// Table Symbol, for the statements of its rows.
const TableDef &SymbolTable();

} // namespace korvale
