#pragma once

#include <memory>
#include <vector>

namespace korvale {

class Globals;
class PriceSeries;
struct Price;

// Price histories made up for benchmarks and for looking at the chart: weekdays from 1990 on,
// the close a random walk with a fixed pseudo-random step (the same bars on every run), highs
// and lows around open and close, volumes between 100,000 and 150,000.
std::vector<Price> GeneratedBars(int count);
// The bars as a main price series (key "?") of the symbol "BENCH".
std::shared_ptr<PriceSeries> GeneratedHistory(int count);

// Makes a generated history of `bars` bars the current view's symbol and main series, with
// what a chart commonly shows: the volume series, Bollinger bands (20 periods, two standard
// deviations) on the price pane, a relative strength index (14) on indicator pane 1, MACD
// (12, 26) on pane 2 and its histogram (9) on pane 3. Needs the globals' current view;
// returns the number of indicator panes used.
int OpenSampleView(Globals &globals, int bars);

} // namespace korvale
