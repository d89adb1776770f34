#pragma once

namespace korvale {

class StrategyHost;

// The commands that run the current strategy over symbols: Strategy > Backtest (the chart's
// symbol), Strategy > Backtest All (every followed symbol into the current portfolio) and
// Tools > Current signals (every followed symbol's signal). Each symbol is computed in the
// current view's series for it, apart from the chart, which stays as it was. The runs over the
// follow list go under a modal progress window and stop at Esc between symbols. A back-test
// asks first: nothing runs while the Default Transaction Amount is 0.
void RegisterStrategyRuns(StrategyHost &window);

} // namespace korvale
