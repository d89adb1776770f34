#include "chart/HitTest.h"

#include "annotations/TrendLine.h"
#include "chart/ChartData.h"
#include "core/ObjectPaths.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvale {

namespace {

// The low a series is based at: its low at the first shown period, else the low of its first
// valid bar; nothing when the shown bar is missing or neither low is usable.
std::optional<float> baseOf(const PriceSeries &series, int firstDisplayPeriod)
{
    const Price *bar = BarAt(series, firstDisplayPeriod);
    if (!bar)
        return std::nullopt;
    if (bar->LowPrice != 0)
        return bar->LowPrice;
    const Price *valid = series.FirstValidPrice();
    if (!valid || valid->LowPrice == 0)
        return std::nullopt;
    return valid->LowPrice;
}

// The base of the price series a price-pane data series was derived from; 1 when it has no
// usable low.
float sourceBase(const PriceSeries &series, int firstDisplayPeriod)
{
    return baseOf(series, firstDisplayPeriod).value_or(1.0f);
}

bool within(float value, float centre, float tolerance)
{
    return centre - tolerance < value && value < centre + tolerance;
}

QObject *priceChartHit(const Canvas &pane, float y, int period, const HitScene &scene)
{
    const PriceSeries &main = *scene.Main;
    const std::optional<float> base = baseOf(main, scene.FirstDisplayPeriod);
    if (!base)
        return nullptr;
    float price = y;
    float tolerance = -0.01f * pane.ScaleHeight();
    if (scene.PriceScale == 1) {
        price = std::exp(y);
        tolerance =
            0.01f * (std::exp(pane.ScaleTop()) - std::exp(pane.ScaleTop() + pane.ScaleHeight()));
    } else if (scene.PriceScale == 2) {
        price = (y + 1) * *base;
        tolerance = -0.01f * pane.ScaleHeight() * *base;
    }

    for (const auto &entry : *scene.CurrentView->PSCollection) {
        const PriceSeries &series = *entry.value;
        const std::optional<float> own = baseOf(series, scene.FirstDisplayPeriod);
        const Price *bar = BarAt(series, period);
        if (!own || !bar)
            return nullptr;
        const float ratio = *own / *base;
        if (bar->LowPrice - ratio * tolerance < ratio * price &&
            ratio * price < bar->HighPrice + ratio * tolerance)
            return entry.value.get();
    }

    for (const auto &entry : *scene.CurrentView->DSCollection) {
        DataSeries &series = *entry.value;
        if (series.ChartName() != ChartNames::Price)
            continue;
        const QString source = GetFormulaSourceName(series.Formula);
        float ratio = 1;
        if (source != QLatin1String("?") && source != main.Symbol()) {
            const auto named = scene.CurrentView->PSCollection->Item(source);
            ratio = sourceBase(named ? *named : main, scene.FirstDisplayPeriod) / *base;
        }
        const DataPoint *point = PointAt(series, period);
        if (!point)
            return nullptr;
        if (within(ratio * price, point->Value, ratio * tolerance))
            return &series;
    }
    return nullptr;
}

QObject *volumeChartHit(const Canvas &pane, float y, int period, const HitScene &scene)
{
    const float tolerance = -0.05f * pane.ScaleHeight();
    float value = 0;
    for (const auto &entry : *scene.CurrentView->DSCollection) {
        DataSeries &series = *entry.value;
        if (series.ChartName() != ChartNames::Volume)
            continue;
        const DataPoint *point = PointAt(series, period);
        if (!point)
            return nullptr;
        value = point->Value;
        if (within(y, value, tolerance))
            return &series;
    }
    // Inside a bar, at least 2 % of the pane's height below its top.
    if (y - 0.02f * pane.ScaleHeight() < value)
        return scene.CurrentView->DSCollection->ItemNamed(QStringLiteral("Volume")).get();
    return nullptr;
}

QObject *indicatorChartHit(const Canvas &pane, float y, int period, const HitScene &scene)
{
    const float tolerance = -0.05f * pane.ScaleHeight();
    for (const auto &entry : *scene.CurrentView->DSCollection) {
        DataSeries &series = *entry.value;
        if (series.ChartName() != ChartNames::Indicator || series.ChartIndex() != pane.Index())
            continue;
        if (period > series.Count())
            return nullptr;
        if (within(y, float(series.NormValue(period)), tolerance))
            return &series;
    }
    return nullptr;
}

} // namespace

int PeriodAt(float x)
{
    return int(std::nearbyint(x));
}

QObject *SeriesHit(const Canvas &pane, float x, float y, const HitScene &scene)
{
    if (!scene.Main || !scene.CurrentView || !scene.Main->Prices ||
        x > float(scene.Main->Prices->Count()))
        return nullptr;
    const int period = PeriodAt(x);
    if (period < 1)
        return nullptr;
    if (pane.Name() == ChartNames::Price)
        return priceChartHit(pane, y, period, scene);
    if (pane.Name() == ChartNames::Volume)
        return volumeChartHit(pane, y, period, scene);
    return indicatorChartHit(pane, y, period, scene);
}

TrendLine *TrendLineHit(const Canvas &pane, float x, float y, const TrendLines *lines,
                        const HitScene &scene, float basePrice)
{
    if (!scene.Main || !scene.Main->Prices || !lines || x > float(scene.Main->Prices->Count()))
        return nullptr;
    const PriceScaling scaling{pane.Name() == ChartNames::Price ? scene.PriceScale : 0, basePrice};
    for (const auto &entry : *lines) {
        TrendLine &line = *entry.value;
        if (x < std::min(line.X1(), line.X2()) - 1 || x > std::max(line.X1(), line.X2()) + 1)
            continue;
        if (line.Chart != &pane)
            continue;
        const std::optional<float> a1 = scaling.PaneValue(line.Y1());
        const std::optional<float> a2 = scaling.PaneValue(line.Y2());
        const int period = PeriodAt(x);
        if (!a1 || !a2 || period < 1 || line.X2() == line.X1())
            return nullptr;
        const float slope = (*a2 - *a1) / (line.X2() - line.X1());
        const float atPeriod = *a1 + slope * float(period - PeriodAt(line.X1()));
        const float atHeight = slope == 0 ? line.X1() : (y - *a1) / slope + line.X1();
        const float band = 0.01f * pane.ScaleHeight();
        const float across = 0.01f * pane.ScaleWidth();
        if ((atPeriod + band < y && y < atPeriod - band) ||
            (atHeight - across <= x && x <= atHeight + across))
            return &line;
    }
    return nullptr;
}

} // namespace korvale
