/*
 * Joins the table definitions of the core, views, market and portfolio into one list, in that
 * order.
 */
#include "core/ProgramTables.h"

#include "core/CoreTables.h"
#include "market/ViewTables.h"
#include "market/MarketTables.h"
#include "portfolio/PortfolioTables.h"

namespace korvale {

QList<TableDef> ProgramTables()
{
    QList<TableDef> tables;
    tables << CoreTables();
    tables << ViewTables();
    tables << MarketTables();
    tables << PortfolioTables();
    return tables;
}

} // namespace korvale
