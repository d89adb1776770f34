#pragma once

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

namespace korvale::testing {

// The table sets of a folder and every folder below it, for the TestTables() of the folder's
// test programs. Only the function a program calls links: the sets of higher folders stay out.
inline QList<TableDef> TablesUpToCore()
{
    return CoreTables();
}

inline QList<TableDef> TablesUpToMarket()
{
    return TablesUpToCore() + ViewTables() + MarketTables();
}

inline QList<TableDef> TablesUpToAnnotations()
{
    return TablesUpToMarket() + AnnotationTables() + NewsTables();
}

inline QList<TableDef> TablesUpToScripting()
{
    return TablesUpToMarket() + ScriptingTables();
}

inline QList<TableDef> TablesUpToFuzzy()
{
    return TablesUpToAnnotations() + ScriptingTables() + FuzzyTables();
}

inline QList<TableDef> TablesUpToPortfolio()
{
    return TablesUpToFuzzy() + PortfolioTables();
}

// Strategies keep their nets in the workflow library's tables.
inline QList<TableDef> TablesUpToStrategy()
{
    return TablesUpToPortfolio() + plxr::WorkflowTables() + StrategyTables();
}

inline QList<TableDef> TablesUpToWebData()
{
    return TablesUpToStrategy() + WebDataTables();
}

} // namespace korvale::testing
