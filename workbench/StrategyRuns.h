#pragma once

namespace korvale {

class ReruZuvud;

// The commands that run the current strategy over symbols: Strategy > Backtest (the chart's
// symbol), Strategy > Backtest All (every followed symbol into the current portfolio) and
// Tools > Current signals (every followed symbol's signal). The runs over the follow list go
// under a modal progress window, stop at Esc between symbols and bring the view back to the
// chart's symbol at the end.
void RegisterStrategyRuns(ReruZuvud &window);

} // namespace korvale
