#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of portfolio accounting: portfolios with their transactions and positions.
QList<TableDef> PortfolioTables();

} // namespace korvale
