#pragma once

#include "annotations/TrendLineHost.h"

#include <QString>
#include <memory>

namespace korvale {

class FollowListHost;
class PriceSeries;
class TrendLine;

// The chart's commands over its trend lines, apart from the window that offers them: extend,
// refit, derive resistance, support and Fibonacci lines, clone, re-anchor and clear. They act
// on the collection of lines the chart shows and on the application's current price series;
// the window draws what the commands leave to it, selects the line they return and asks the
// person the questions.
namespace TrendLineCommands {

// The Fibonacci tools: retracement levels run from the source's end value back to its start,
// extension levels continue the move beyond the end.
enum class Fibonacci
{
    Retracement,
    Extensions
};

// Moves the end of a line to the period `edge` along its slope (the end's value first, then
// the period). False, with the line unchanged, when its end rounded down already lies past
// the edge, or when its two ends share one period and it has no slope to follow.
bool ExtendTo(TrendLine &line, float edge);

// "Extend": ExtendTo the right edge shown, then draws the line and marks it dirty; the line
// is not refitted.
void Extend(TrendLine &line, qint32 rightEdge);

// "Extend All": every line with AutoExtend and Active is extended to the right edge shown,
// or to the last period when the series ends before it; those with AutoFit are then refitted
// by their type with `sigmaOffset` standard errors. Each changed line is drawn and dirty.
void ExtendAll(const TrendLines &lines, qint32 rightEdge, int seriesCount, float sigmaOffset);

// "Fit": refits the line by its type and draws it.
void Fit(TrendLine &line, float sigmaOffset);

// A copy of `source` keyed and named anew among `lines`, on the source's pane with a line
// control of its own; not yet in `lines` and not drawn. nullptr when it can't be made.
std::shared_ptr<TrendLine> CloneTrendline(const TrendLines &lines, const TrendLine &source);

// "Resistance/Support": a resistance line `sigmaOffset` standard errors above a plain or
// support line, a support line as far below a plain or resistance line; both are added to
// `lines` and drawn. A line whose standard error can't be computed gives lines without an
// offset, and the person is told. Returns the line to select: the support line when one was
// made, else the resistance line; nullptr for a Fibonacci source.
std::shared_ptr<TrendLine> ResistanceSupport(TrendLines &lines, const TrendLine &source,
                                             float sigmaOffset);

// Horizontal dashed lines at the Fibonacci levels of the source's move, from its start to the
// right edge, added to `lines` and drawn; the source is not changed.
void AddFibonacci(TrendLines &lines, const TrendLine &source, Fibonacci kind, float rightEdge);

// The name of a Fibonacci level: "Fib Retrace " or "Fib Extension " and the ratio in percent
// with one decimal ("Fib Retrace 38.2%").
QString FibonacciName(Fibonacci kind, float ratio);

// Deletes the stored row of every line and empties the collection. The rows go in one
// transaction: when they can't (the reason is shown once), every line stays; false then.
bool ClearTrendlines(TrendLines &lines);
// Deletes the Fibonacci lines and their rows; other lines stay. All or none, as above.
bool ClearFibonacci(TrendLines &lines);

// Sets every line's ends from its dates on `series` (the first period on or after each
// date) and draws it.
void Reanchor(const TrendLines &lines, const PriceSeries &series);

// "Extend All Trendlines": extends the saved lines of every followed symbol that have
// AutoExtend and Active to the last period of that symbol's prices, refits those with
// AutoFit, and saves each extended line. The chart's lines are saved first; progress goes to
// the host's status bar and Esc stops the run before the next symbol. Each symbol is worked
// on its own series: the application's current series is lent to it only while its lines are
// refitted. At the end the chart reloads the symbol it shows then. Each symbol's lines are
// saved together; a failure is shown once and ends the run, that symbol's lines as they were
// stored (those of the symbols before it stay extended). A chart whose lines can't be saved
// first ends it before it begins. Returns the number of lines extended.
int ExtendFollowList(FollowListHost &host, float sigmaOffset);

} // namespace TrendLineCommands

} // namespace korvale
