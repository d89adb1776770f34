/*
 * Joins the table definitions of the separate subsystems into one list, built anew on each call
 * and returned by value, so a caller may change its copy freely.
 */
#include "workbench/ProgramTables.h"

#include "annotations/AnnotationTables.h"
#include "annotations/NewsTables.h"
#include "core/CoreTables.h"
#include "fuzzy/FuzzyTables.h"
#include "market/MarketTables.h"
#include "market/ViewTables.h"
#include "portfolio/PortfolioTables.h"
#include "scripting/ScriptingTables.h"
#include "strategy/StrategyTables.h"
#include "webdata/WebDataTables.h"
#include "workflow/model/WorkflowTables.h"

namespace korvale {

QList<TableDef> ProgramTables()
{
    // The result keeps the order of these lines, CoreTables() first and WebDataTables() last;
    // nothing here sorts it or drops duplicates.
    QList<TableDef> tables;
    tables << CoreTables();
    tables << ViewTables();
    tables << MarketTables();
    tables << PortfolioTables();
    tables << AnnotationTables();
    tables << ScriptingTables();
    tables << FuzzyTables();
    tables << plxr::WorkflowTables();
    tables << StrategyTables();
    tables << NewsTables();
    tables << WebDataTables();
    return tables;
}

} // namespace korvale
