/*
 * Draws the small squares that show which price and data series are selected. DrawSelectionMarks
 * works out the marked periods once for the shown window, then goes through the view's price
 * series and after them its data series. For each selected one it builds a function from a period
 * to a height on the pane and passes it to drawMarks, which turns the results into boxes. Marks
 * are sized from the pane's current scale, so the panes must be scaled before this runs.
 */
#include "chart/Chart.h"
#include "chart/ChartColours.h"
#include "chart/ChartData.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/View.h"

#include <cmath>
#include <functional>

namespace korvale {

namespace {

using namespace ChartColours;

// The low of a series' first valid bar, or 1 when there is none or it is 0.
float firstValidLow(const PriceSeries &series)
{
    // The result is never 0, so it can be divided by.
    const Price *valid = series.FirstValidPrice();
    return valid && valid->LowPrice != 0 ? valid->LowPrice : 1.0f;
}

// The low a series is matched at: its low at the first shown period, else firstValidLow.
float referenceLowOf(const PriceSeries &series, int first)
{
    const float low = LowAt(series, first);
    return low != 0 && !std::isnan(low) ? low : firstValidLow(series);
}

// Squares 75 twips wide and high around the marked values of the periods, filled and
// outlined in black.
void drawMarks(Canvas &pane, const std::vector<int> &periods, quint32 colour,
               const std::function<std::optional<float>(int)> &valueAt)
{
    // Twips become scale units: with 100 periods over 7500 twips a mark is one period wide. Where
    // ScaleHeight is negative the height is negative too, which only swaps the corners.
    const float width = SelectionMarkTwips * pane.ScaleWidth() / pane.Width();
    const float height = SelectionMarkTwips * pane.ScaleHeight() / pane.Height();
    std::vector<CanvasShape> marks;
    for (int period : periods) {
        if (const auto y = valueAt(period)) {
            const QLineF corners(period - width / 2, *y - height / 2, period + width / 2,
                                 *y + height / 2);
            marks.push_back({CanvasShape::FilledBox, corners, colour});
            marks.push_back({CanvasShape::Box, corners, Black});
        }
    }
    pane.Shapes(marks);
}

} // namespace

void Chart::DrawSelectionMarks()
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    const View *view = CurrentViewOrNull();
    if (!main || !view)
        return;
    const PeriodWindow shown = ShownWindow(State.FirstDisplayPeriod, State.DisplayPeriods);
    const std::vector<int> periods = SelectionMarkPeriods(shown.First, shown.Last);
    float basePrice = LowAt(*main, shown.First);
    // A low of 0 cannot serve as a base, so the first valid bar's low steps in, or NaN when there
    // is no valid bar.
    if (basePrice == 0) {
        const Price *valid = main->FirstValidPrice();
        basePrice = valid ? valid->LowPrice : NAN;
    }

    for (const auto &entry : *view->PSCollection) {
        const PriceSeries &ps = *entry.value;
        if (!ps.Selected())
            continue;
        // An overlay whose first shown bar is excluded is matched at its own first included
        // bar, against the main series' low there.
        float reference = LowAt(ps, shown.First);
        float numerator = basePrice;
        if (const Price *bar = BarAt(ps, shown.First); bar && bar->Excluded()) {
            const int firstIncluded = ps.FirstIncludedPeriod().toInt();
            reference = LowAt(ps, firstIncluded);
            numerator = LowAt(*main, firstIncluded);
        }
        if (reference == 0)
            reference = firstValidLow(ps);
        // A main low of 100 over an overlay low of 50 gives a ratio of 2.
        const PriceTransform y(State.PriceScale, numerator / reference, reference);
        drawMarks(*m_priceChart, periods, White, [&](int i) -> std::optional<float> {
            const Price *bar = BarAt(ps, i);
            if (!bar || bar->Excluded())
                return std::nullopt;
            return y(bar->ClosePrice);
        });
    }

    for (const auto &entry : *view->DSCollection) {
        const DataSeries &ds = *entry.value;
        if (!ds.Selected())
            continue;
        quint32 colour = quint32(ds.Color());
        Canvas *pane = nullptr;
        // Takes both value and period because an indicator is placed by its normalised value at
        // the period, the other panes by the value alone.
        std::function<float(float, int)> place;
        if (ds.ChartName() == ChartNames::Price) {
            pane = m_priceChart;
            const QString source = GetFormulaSourceName(ds.Formula);
            // A source of "?" or the main symbol keeps this, so both sides of the ratio are equal.
            // A symbol the view does not hold is matched by the main series' low.
            float reference = basePrice;
            if (source != QLatin1String("?") && source != main->Symbol()) {
                const auto named = view->PSCollection->Item(source);
                reference = referenceLowOf(named ? *named : *main, shown.First);
            }
            const PriceTransform y(State.PriceScale, basePrice / reference, reference);
            // y is copied because it ends with this block, while place is called after it.
            place = [y](float value, int) { return y(value); };
        } else if (ds.ChartName() == ChartNames::Indicator) {
            pane = IndicatorChart(ds.ChartIndex());
            // With several series selected on one pane, the last in the collection names it.
            if (CanvasLabel *label = IndicatorLabel(ds.ChartIndex())) {
                label->SetCaption(ds.Name());
                label->SetForeColor(colour);
            }
            place = [&ds](float, int i) { return float(ds.NormValue(i)); };
        } else if (ds.ChartName() == ChartNames::Volume) {
            pane = m_volumeChart;
            if (ds.Name().endsWith(QLatin1String("Volume")))
                colour = White;
            place = [](float value, int) { return value; };
        }
        // Still null for any other chart name or an indicator pane that does not exist. Past this
        // check place is always set.
        if (!pane)
            continue;
        drawMarks(*pane, periods, colour, [&](int i) -> std::optional<float> {
            const DataPoint *point = PointAt(ds, i);
            if (!point || point->Excluded())
                return std::nullopt;
            return place(point->Value, i);
        });
    }
}

} // namespace korvale
