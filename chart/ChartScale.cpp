#include "chart/ChartScale.h"

#include "chart/ChartData.h"
#include "chart/ChartState.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvale {

namespace {

constexpr float NotPlaced = std::numeric_limits<float>::quiet_NaN();
// A flat window's grid step, as a fraction of its price.
constexpr float FlatStepFraction = 0.01f;

float divided(float numerator, float denominator)
{
    return denominator == 0 ? NotPlaced : numerator / denominator;
}

float logarithm(float value)
{
    return value > 0 ? std::log(value) : NotPlaced;
}

int firstIncludedPeriod(const PriceSeries &series)
{
    const QVariant period = series.FirstIncludedPeriod();
    return period.isValid() ? period.toInt() : -1;
}

} // namespace

PeriodWindow PriceChartWindow(int firstDisplayPeriod, int displayPeriods, int count)
{
    return {firstDisplayPeriod, std::min(firstDisplayPeriod + displayPeriods, count)};
}

PeriodWindow ShownWindow(int firstDisplayPeriod, int displayPeriods)
{
    return {firstDisplayPeriod, firstDisplayPeriod + displayPeriods - 1};
}

std::optional<XAxis> PriceChartXAxis(float paneWidth, int firstDisplayPeriod, int displayPeriods)
{
    if (displayPeriods <= 0)
        return std::nullopt;
    const float twipsPerPeriod = (paneWidth - PriceLabelMargin) / float(displayPeriods);
    if (!(twipsPerPeriod > 0))
        return std::nullopt;
    const float marginPeriods = PriceLabelMargin / twipsPerPeriod;
    return XAxis{twipsPerPeriod, float(firstDisplayPeriod) - marginPeriods,
                 float(displayPeriods) + marginPeriods};
}

float BarWidth(float scaleWidth, int first, int last)
{
    return scaleWidth / float(std::max(1, last - first)) / 2;
}

ValueRange PriceValueRange(float highest, float lowest, float scaleZoom)
{
    ValueRange range;
    range.Lowest = lowest;
    const float pad = (highest - lowest) * std::max(scaleZoom, LowestScaleZoom);
    range.Max = highest + pad;
    range.Min = lowest - pad;
    range.Step = (range.Max - range.Min) / 10;
    if (!(range.Step > 0))
        range.Step = std::max(std::abs(range.Max), std::abs(range.Min)) * FlatStepFraction;
    range.Bottom = range.Min - range.Step;
    range.Top = range.Max + range.Step;
    return range;
}

std::optional<PriceAxis> MakePriceAxis(const ValueRange &range, qint32 priceScale, float basePrice)
{
    PriceAxis axis{0, 0, range.Bottom, range.Top, range.Step};
    switch (priceScale) {
    case PriceScales::Linear:
        axis.ScaleTop = range.Top;
        axis.ScaleHeight = range.Bottom - range.Top;
        return axis;
    case PriceScales::Logarithmic:
        // The axis ends at the padded low when the step would take it to 0 or below, and at
        // the lowest low when the padding alone does.
        if (axis.GridBottom <= 0)
            axis.GridBottom = range.Min;
        if (axis.GridBottom <= 0)
            axis.GridBottom = range.Lowest;
        if (!(axis.GridBottom > 0) || !(axis.GridTop > 0))
            return std::nullopt;
        axis.ScaleTop = std::log(axis.GridTop);
        axis.ScaleHeight = std::log(axis.GridBottom) - axis.ScaleTop;
        return axis;
    case PriceScales::Percent:
        if (basePrice == 0 || !std::isfinite(basePrice))
            return std::nullopt;
        axis.GridTop = range.Top / basePrice - 1;
        axis.GridBottom = range.Bottom / basePrice - 1;
        axis.GridStep = range.Step / basePrice;
        axis.ScaleTop = axis.GridTop;
        axis.ScaleHeight = axis.GridBottom - axis.ScaleTop;
        return axis;
    default:
        return std::nullopt;
    }
}

float PriceTransform::operator()(float value) const
{
    switch (m_priceScale) {
    case PriceScales::Linear:
        return value * m_ratio;
    case PriceScales::Logarithmic:
        return logarithm(value * m_ratio);
    case PriceScales::Percent:
        return divided(value, m_referenceLow) - 1;
    default:
        return NotPlaced;
    }
}

float PriceTransform::Value(float y) const
{
    switch (m_priceScale) {
    case PriceScales::Linear:
        return divided(y, m_ratio);
    case PriceScales::Logarithmic:
        return divided(std::exp(y), m_ratio);
    case PriceScales::Percent:
        return (y + 1) * m_referenceLow;
    default:
        return NotPlaced;
    }
}

float LowAt(const PriceSeries &series, int period)
{
    const Price *bar = BarAt(series, period);
    return bar ? bar->LowPrice : NotPlaced;
}

float BasePrice(const PriceSeries &main, int firstDisplayPeriod)
{
    const float low = LowAt(main, firstDisplayPeriod);
    return low == 0 ? LowAt(main, firstIncludedPeriod(main)) : low;
}

OverlayLevel OverlayLevelOf(const PriceSeries &main, const PriceSeries &overlay,
                            int firstDisplayPeriod, float basePrice)
{
    const int mainFirst = firstIncludedPeriod(main);
    const int overlayFirst = firstIncludedPeriod(overlay);
    if (mainFirst > firstDisplayPeriod) {
        // The main series starts inside the window: match where both have data.
        const float reference = LowAt(overlay, std::max(overlayFirst, mainFirst));
        return {divided(basePrice, reference), reference};
    }
    const Price *bar = BarAt(overlay, firstDisplayPeriod);
    if (!bar)
        return {NotPlaced, NotPlaced};
    if (bar->Excluded()) {
        const float reference = LowAt(overlay, overlayFirst);
        return {divided(LowAt(main, overlayFirst), reference), reference};
    }
    return {divided(basePrice, bar->LowPrice), bar->LowPrice};
}

int SelectionMarkStep(int first, int last)
{
    return std::max(1, (last - first) / 10);
}

std::vector<int> SelectionMarkPeriods(int first, int last)
{
    std::vector<int> periods;
    const int step = SelectionMarkStep(first, last);
    for (int i = first + 1; i <= last; i += step)
        periods.push_back(i);
    return periods;
}

SeriesOrdinate::SeriesOrdinate(const DataSeries &series, float scaleTop, float scaleHeight)
    : m_scaleType(series.ScaleType)
{
    if (m_scaleType == 0) {
        m_origin = series.Origin() == 0 ? 0.0f : float(series.Mean);
        m_deviation = series.StdDeviation;
    } else if (m_scaleType == 1 && series.LowerLimit != series.UpperLimit) {
        // UpperLimit on the top edge, LowerLimit on the bottom edge.
        m_slope = scaleHeight / (series.LowerLimit - series.UpperLimit);
        m_offset = scaleTop - m_slope * series.UpperLimit;
    }
}

float SeriesOrdinate::operator()(float value) const
{
    if (m_scaleType == 0)
        // A series without spread lies flat on the middle line.
        return m_deviation == 0 ? 0.0f : float(double(value - m_origin) / m_deviation);
    return m_slope * value + m_offset;
}

} // namespace korvale
