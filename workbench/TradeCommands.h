#pragma once

namespace korvale {

class MainWindowHost;

// The chart's trade markers: the trades popup's Edit and Delete on the selected markers, and
// Open on a trade made current on the chart (it edits the trade, as a double click on its
// marker does).
void RegisterTradeCommands(MainWindowHost &window);

} // namespace korvale
