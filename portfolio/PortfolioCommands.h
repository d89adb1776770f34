#pragma once

namespace korvale {

class PortfolioHost;
class WorkbenchHost;

// What the main window does with the person's portfolios: the Portfolio menu (View, Trade,
// Clear, the return reports) and the toolbar's button, the portfolio window following the
// chart's symbol and the follow-list filter; opening a portfolio from the explorer makes it
// the chart's portfolio (through `portfolios`, which also redraws the trade markers).
void RegisterPortfolioCommands(WorkbenchHost &window, PortfolioHost &portfolios);

// After new prices were stored (a history download, new intraday quotes): the loaded
// portfolio window values its portfolio's open positions at the new last closes and shows
// them, its AutoFilter kept as it was.
void RepricePortfolioWindow();
// After Refesh Intraday: the loaded portfolio window refreshes itself when its Auto Refresh
// is ticked.
void AutoRefreshPortfolioWindow();

} // namespace korvale
