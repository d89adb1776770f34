#pragma once

#include <QString>
#include <memory>

namespace korvale {

class DataSeries;
class Strategy;
class StrategyHost;

// The Strategy menu of the main window over its current strategy (View, Show Signal, Show
// Case, Reset Charts, Backtest, Backtest All, Test), Tools > Current signals, the case viewer
// following the chart, and the redraw at the end of the current strategy's signal runs.
void RegisterStrategyCommands(StrategyHost &window);

// Plots the strategy's signal on a pane as the series "Signal(<name>)" of formula
// "@Signal(<name>)" (replacing one of that formula), made the current series, shown in the
// explorer and selected; "Reset Charts" is enabled. Off an indicator pane: "Strategy signals
// can only be plotted on Indicator Charts.". Null when refused or when no signal came.
std::shared_ptr<DataSeries> PlotStrategySignal(StrategyHost &window, Strategy &strategy,
                                               const QString &chartName, int chartIndex);

} // namespace korvale
