#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the web market data: PriceImport, where a downloaded price history is staged
// before it is committed to table Price.
QList<TableDef> WebDataTables();

} // namespace korvale
