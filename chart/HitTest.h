#pragma once

#include "annotations/TrendLineHost.h"

#include <QtGlobal>

class QObject;

namespace korvale {

class Canvas;
class PriceSeries;
class TrendLine;
class View;

// What lies under a point of a pane, worked out in the pane's own scale units: x a period
// position, y a value of the pane's vertical axis. Tolerances are fractions of the pane's
// ScaleHeight or ScaleWidth, never pixels. A bar or point that is missing where a test needs
// it, or a base price of 0, ends the test with nothing.

// What the tests read: the current price series and view, the price axis and the first
// shown period.
struct HitScene
{
    const PriceSeries *Main = nullptr;
    const View *CurrentView = nullptr;
    qint32 PriceScale = 0;
    qint32 FirstDisplayPeriod = 1;
};

// The period under a position: rounded half to even (2.5 gives 2, 0.5 gives 0).
int PeriodAt(float x);

// The price series or data series of the view drawn under the point, or nullptr. On the
// price pane the price series are tried first (main series and overlays, in the view's
// order), then the data series of that pane; on the volume pane a click inside a volume bar
// selects the series named "Volume"; on an indicator pane a series is hit within 5 % of the
// pane's height (0.3 standard deviations) of its normalised value.
QObject *SeriesHit(const Canvas &pane, float x, float y, const HitScene &scene);

// The first of the lines drawn on this pane that passes within a hundredth of the pane's
// height, or (for steep lines) of its width, of the point; nullptr for none. `basePrice` is
// the base of the percent axis. A line whose ends lie on one period and whose range holds
// the point ends the search with nothing.
TrendLine *TrendLineHit(const Canvas &pane, float x, float y, const TrendLines *lines,
                        const HitScene &scene, float basePrice);

} // namespace korvale
