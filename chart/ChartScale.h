#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

namespace korvale {

class DataSeries;
class PriceSeries;

// The coordinate model of the chart's panes, as pure functions. Every pane draws period i of
// the current price series at x = i; the price pane maps prices to y on a linear,
// logarithmic or percent axis, the volume pane volumes, the indicator panes standard
// deviations. Values keep the single precision the chart computes them in. A value that
// cannot be placed (a zero divisor, the logarithm of a value <= 0, a bar that is not there)
// comes out as NaN, which the canvas does not draw.

// The strip at the left of the price pane that holds the price labels, in twips.
constexpr float PriceLabelMargin = 550;
// The price range is never narrowed by more than this: at -0.5 it would vanish.
constexpr float LowestScaleZoom = -0.45f;
// Side of a selection mark, in twips.
constexpr float SelectionMarkTwips = 75;

// The first and last period a pane draws.
struct PeriodWindow
{
    int First = 0;
    int Last = 0;
};
// The price pane draws one period more than the window, the last on its right edge, and
// stops at the series' last bar.
PeriodWindow PriceChartWindow(int firstDisplayPeriod, int displayPeriods, int count);
// Every other use of the window: the grid, the volume and indicator panes, the marks.
PeriodWindow ShownWindow(int firstDisplayPeriod, int displayPeriods);

// The x axis the price pane sets and the other panes copy.
struct XAxis
{
    float TwipsPerPeriod = 0;
    float ScaleLeft = 0;
    float ScaleWidth = 0;
};
// Nothing when the pane is no wider than the label margin or no period is shown.
std::optional<XAxis> PriceChartXAxis(float paneWidth, int firstDisplayPeriod, int displayPeriods);
// Width of a candle body, volume bar or histogram bar: half the scale width per period
// between the first and last period drawn (at least one period apart).
float BarWidth(float scaleWidth, int first, int last);

// The price range of the shown bars, padded by ScaleZoom and by a tenth of itself.
struct ValueRange
{
    float Lowest = 0; // the lowest low, before padding
    float Max = 0;    // padded
    float Min = 0;    // padded
    float Step = 0;   // a tenth of the padded range; the grid's spacing
    float Bottom = 0; // Min - Step
    float Top = 0;    // Max + Step
};
// A flat window (highest = lowest) gets a step of a hundredth of the price, so that its
// axis has a height and its grid an end.
ValueRange PriceValueRange(float highest, float lowest, float scaleZoom);

// The price pane's vertical scale and the range its grid lines and labels run over (in
// prices on the linear and logarithmic axes, in fractions of the base price on the percent
// axis).
struct PriceAxis
{
    float ScaleTop = 0;
    float ScaleHeight = 0;
    float GridBottom = 0;
    float GridTop = 0;
    float GridStep = 0;
};
// Nothing for an unknown price scale or when the axis cannot be computed (a zero base on
// the percent axis, no positive price on the logarithmic one).
std::optional<PriceAxis> MakePriceAxis(const ValueRange &range, qint32 priceScale, float basePrice);

// A price on the price pane's axis: linear v × ratio, logarithmic ln(v × ratio), percent
// v ÷ reference low − 1. The main series has ratio 1 and the base price as reference low;
// overlays and their series carry their own.
class PriceTransform
{
public:
    PriceTransform(qint32 priceScale, float ratio, float referenceLow)
        : m_priceScale(priceScale), m_ratio(ratio), m_referenceLow(referenceLow)
    {
    }
    static PriceTransform Main(qint32 priceScale, float basePrice)
    {
        return PriceTransform(priceScale, 1, basePrice);
    }
    float operator()(float value) const;
    // The price at a height of the axis.
    float Value(float y) const;

private:
    qint32 m_priceScale;
    float m_ratio;
    float m_referenceLow;
};

// The low of the bar at a period; NaN when there is no such bar.
float LowAt(const PriceSeries &series, int period);
// The base price of the percent axis: the low at the first shown period, or when that is 0
// the low at the series' first included period.
float BasePrice(const PriceSeries &main, int firstDisplayPeriod);

// How another symbol's series is brought onto the main series' level.
struct OverlayLevel
{
    float Ratio = 0;
    float ReferenceLow = 0;
};
OverlayLevel OverlayLevelOf(const PriceSeries &main, const PriceSeries &overlay,
                            int firstDisplayPeriod, float basePrice);

// Marks of a selected series: about ten over the window, from the period after its first;
// at least one period apart also on windows of ten periods or fewer.
int SelectionMarkStep(int first, int last);
std::vector<int> SelectionMarkPeriods(int first, int last);

// A value of an indicator-pane series on the pane's scale of standard deviations.
class SeriesOrdinate
{
public:
    SeriesOrdinate(const DataSeries &series, float scaleTop, float scaleHeight);
    float operator()(float value) const;

private:
    qint32 m_scaleType;
    float m_origin = 0;
    double m_deviation = 0;
    float m_slope = 0;
    float m_offset = 0;
};

} // namespace korvale
