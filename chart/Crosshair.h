#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace korvale {

class Canvas;
class View;

// The crosshair's arithmetic: where the panes lie on the chart page, the value under a
// height of the page, the period under a position and the read-out's text. Positions are in
// the page's own units (the window's twips or pixels alike: only ratios are taken).

// A pane and the rectangle it takes on the page.
struct PanePlace
{
    const Canvas *Pane = nullptr;
    QRectF Rect;
};

// A page position in a pane's scale, and back.
float ScaleXAt(const PanePlace &place, qreal x);
float ScaleYAt(const PanePlace &place, qreal y);
qreal PageXOf(const PanePlace &place, float scaleX);
qreal PageYOf(const PanePlace &place, float scaleY);

// The first of the panes (price, volume, indicators in order) whose inside holds the height;
// a height on an edge is in neither pane. nullptr for none.
const PanePlace *PaneAtY(const std::vector<PanePlace> &panes, qreal y);

// The value under a height: on the price pane a price (e raised to it on the logarithmic
// axis, (v + 1) × the first shown bar's low on the percent axis), on the volume pane a
// volume, on an indicator pane the value in the units of the pane's front series (its
// standard deviation times v, plus its mean when its origin is 1; 0 without such a series).
// NaN where no pane is.
float ChartValueAtY(const std::vector<PanePlace> &panes, qreal y, qint32 priceScale,
                    float firstShownLow, const View *view);

// The read-out's text in the format "0.000E-00": three decimals, an exponent of two digits
// that carries a sign only when negative (1500 gives "1.500E03", 0.05 "5.000E-02"). Empty
// for a value that is not a number.
QString CrosshairText(float value);

// The period under a page position of the price pane, rounded half to even and kept within
// 1 and the number of bars.
int CrosshairPeriod(const PanePlace &price, qreal x, int count);

} // namespace korvale
