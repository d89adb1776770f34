#include "workbench/MainWindowCommands.h"

#include "workbench/AdministerMenu.h"
#include "workbench/ChartCommands.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/ExchangeCommands.h"
#include "workbench/ExplorerCommands.h"
#include "workbench/FollowListCommands.h"
#include "workbench/HelpMenu.h"
#include "workbench/InsertCommandsWindow.h"
#include "workbench/IntradayChartCommands.h"
#include "workbench/LinksMenu.h"
#include "workbench/NewsCommands.h"
#include "workbench/ObjectCommands.h"
#include "workbench/PortfolioCommands.h"
#include "workbench/PriceFileCommands.h"
#include "workbench/PriceUpdateCommands.h"
#include "workbench/QuoteReportCommands.h"
#include "workbench/ScriptingCommands.h"
#include "workbench/StrategyCommands.h"
#include "workbench/StrategyPage.h"
#include "workbench/ToolWindowCommands.h"
#include "workbench/TrendLineCommands.h"
#include "workbench/UtilityCommands.h"
#include "workbench/ViewMenu.h"
#include "workbench/WindowMenu.h"
#include "workbench/WindowSettingsCommands.h"

namespace korvale {

void RegisterMainWindowCommands(ReruZuvud &window)
{
    RegisterFollowListCommands(window);
    RegisterAdministerMenu(window);
    RegisterWindowMenu(window);
    RegisterHelpMenu(window);
    RegisterUtilityCommands(window);
    RegisterPriceFileCommands(window);
    RegisterPriceUpdateCommands(window);
    RegisterIntradayChartCommands(window);
    RegisterQuoteReportCommands(window);
    RegisterNewsCommands(window);
    RegisterLinksMenu(window);
    RegisterViewMenu(window);
    RegisterToolWindowCommands(window);
    RegisterWindowSettingsCommands(window);
    RegisterExplorerCommands(window);
    RegisterObjectCommands(window);
    RegisterChartCommands(window);
    RegisterInsertCommands(window);
    RegisterCrosshairCommands(window);
    RegisterTrendLineCommands(window);
    RegisterPortfolioCommands(window);
    RegisterExchangeCommands(window);
    RegisterScriptingCommands(window);
    RegisterStrategyPage(window);
    RegisterStrategyCommands(window);
}

} // namespace korvale
