#include "workbench/MainWindowCommands.h"

#include "exchange/ExchangeCommands.h"
#include "portfolio/PortfolioCommands.h"
#include "scripting/ScriptingCommands.h"
#include "strategy/StrategyCommands.h"
#include "strategy/StrategyPage.h"
#include "webdata/IntradayChartCommands.h"
#include "webdata/NewsCommands.h"
#include "webdata/QuoteReportCommands.h"
#include "workbench/AdministerMenu.h"
#include "workbench/ChartCommands.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/ExplorerCommands.h"
#include "workbench/FollowListCommands.h"
#include "workbench/HelpMenu.h"
#include "workbench/InsertCommandsWindow.h"
#include "workbench/LinksMenu.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ObjectCommands.h"
#include "workbench/PriceFileCommands.h"
#include "workbench/PriceUpdateCommands.h"
#include "workbench/ToolWindowCommands.h"
#include "workbench/TradeCommands.h"
#include "workbench/TrendLineCommands.h"
#include "workbench/UtilityCommands.h"
#include "workbench/ViewMenu.h"
#include "workbench/WindowMenu.h"
#include "workbench/WindowSettingsCommands.h"

namespace korvale {

void RegisterMainWindowCommands(MainWindowHost &window)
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
    RegisterNewsCommands(window, window);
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
    RegisterPortfolioCommands(window, window);
    RegisterTradeCommands(window);
    RegisterExchangeCommands(window);
    RegisterScriptingCommands(window);
    RegisterStrategyPage(window);
    RegisterStrategyCommands(window);
}

} // namespace korvale
