#include "chart/Crosshair.h"

#include "chart/HitTest.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/View.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace korvale {

float ScaleXAt(const PanePlace &place, qreal x)
{
    return float((x - place.Rect.left()) * place.Pane->ScaleWidth() / place.Rect.width() +
                 place.Pane->ScaleLeft());
}

float ScaleYAt(const PanePlace &place, qreal y)
{
    return float((y - place.Rect.top()) * place.Pane->ScaleHeight() / place.Rect.height() +
                 place.Pane->ScaleTop());
}

qreal PageXOf(const PanePlace &place, float scaleX)
{
    return (scaleX - place.Pane->ScaleLeft()) / place.Pane->ScaleWidth() * place.Rect.width() +
           place.Rect.left();
}

qreal PageYOf(const PanePlace &place, float scaleY)
{
    return (scaleY - place.Pane->ScaleTop()) * place.Rect.height() / place.Pane->ScaleHeight() +
           place.Rect.top();
}

const PanePlace *PaneAtY(const std::vector<PanePlace> &panes, qreal y)
{
    for (const PanePlace &place : panes)
        if (place.Pane && place.Rect.top() < y && y < place.Rect.bottom())
            return &place;
    return nullptr;
}

float ChartValueAtY(const std::vector<PanePlace> &panes, qreal y, qint32 priceScale,
                    float firstShownLow, const View *view)
{
    const PanePlace *place = PaneAtY(panes, y);
    if (!place)
        return NAN;
    const float v = ScaleYAt(*place, y);
    const Canvas &pane = *place->Pane;
    if (pane.Name() == ChartNames::Price) {
        if (priceScale == 1)
            return std::exp(v);
        if (priceScale == 2)
            return (v + 1) * firstShownLow;
        return v;
    }
    if (pane.Name() != ChartNames::Indicator)
        return v;
    if (!view)
        return 0;
    for (const auto &entry : *view->DSCollection) {
        const DataSeries &series = *entry.value;
        if (series.ChartName() != ChartNames::Indicator || series.ChartIndex() != pane.Index() ||
            series.ZOrder != 0)
            continue;
        return float(v * series.StdDeviation + (series.Origin() == 1 ? series.Mean : 0));
    }
    return 0;
}

QString CrosshairText(float value)
{
    if (!std::isfinite(value))
        return {};
    int exponent = value == 0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
    double mantissa = value / std::pow(10.0, exponent);
    // Rounding to three decimals can carry into the next power of ten (9.9996 gives 10.000).
    if (std::fabs(std::round(mantissa * 1000) / 1000) >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    return QString::number(mantissa, 'f', 3) + QLatin1Char('E') +
           (exponent < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
}

int CrosshairPeriod(const PanePlace &price, qreal x, int count)
{
    const int period = PeriodAt(ScaleXAt(price, x));
    return std::max(1, std::min(period, count));
}

} // namespace korvale
