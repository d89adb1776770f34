#pragma once

#include "annotations/TrendLineHost.h"

#include <QDate>

namespace korvale {

class PriceBars;
class PriceSeries;
class TrendLine;

// A saved trend line laid on another price series than the one it was drawn on, extended bar
// by bar: each end sits on the first bar dated on or after the end's date (the last bar when
// every bar is earlier, 0 without bars), and the line runs straight through the two in bar
// numbers, so that it grows by the same step each bar whatever the calendar between them.
// The commands over the whole follow list (the breakout scan, the trend report, the filter)
// measure the lines of every followed symbol this way. Working values in Singles, as the
// line's own.
struct BarLine
{
    float X1 = 0;
    float X2 = 0;
    float Slope = 0; // per bar; 0 when both ends lie on one bar
    float Intercept = 0;

    static BarLine On(const TrendLine &line, const PriceSeries &series);
    // The line's value at a bar number.
    float At(int position) const { return Intercept + Slope * float(position); }
};

// True for a line that breakout tests look at: an active resistance or support line of the
// price pane.
bool IsBreakoutLine(const TrendLine &line);

// The earliest start date of the lines that breakout tests look at; null when there is none.
QDate EarliestBreakoutStart(const TrendLines &lines);

// The first bar from number `first` on at which a support line is broken by a low below it or
// a resistance line by a high above it (a price on the line breaks nothing). A bar that stands
// for a day without stored prices has none to break a line with and is passed over. 0 when
// the line holds.
int FirstBreakingBar(const TrendLine &line, const BarLine &onBars, const PriceBars &bars,
                     int first);

} // namespace korvale
