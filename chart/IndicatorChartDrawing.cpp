/*
 * Paints one indicator pane: a fixed scale of three deviations to either side of zero, a grid,
 * then the data series that belong to the pane. DrawIndicatorChart sets the scale, picks and sorts
 * the series and hands each kept one to DrawIndicatorSeries, which draws it as a line, bars or
 * circles and writes its name in the pane's label. The order matters: series are placed by the
 * scale the pane has at that moment, and its x scale is copied from the price pane, which must be
 * scaled first.
 */
#include "chart/Chart.h"
#include "chart/ChartColours.h"
#include "chart/ChartData.h"
#include "chart/SeriesShapes.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/View.h"

namespace korvale {

namespace {

// One unit of the ordinate is one standard deviation of a series about its origin.
constexpr float DeviationsShown = 3;

// The pane's series in drawing order: ascending ZOrder, equal ZOrders in collection order.
std::vector<const DataSeries *> seriesOfPane(Chart &chart, const Canvas &pane, const View &view)
{
    std::vector<const DataSeries *> ordered;
    for (const auto &entry : *view.DSCollection) {
        const DataSeries *series = entry.value.get();
        if (series->Visible && chart.ObjectsChart(series) == &pane)
            ordered.push_back(series);
    }
    // The sort has to be stable to keep equal ZOrders in collection order. A at 0, B at 0 and C at
    // 2 are later painted C, B, A, so A names the label.
    std::stable_sort(ordered.begin(), ordered.end(), [](const DataSeries *a, const DataSeries *b) {
        return a->ZOrder < b->ZOrder;
    });
    return ordered;
}

} // namespace

void Chart::DrawIndicatorChart(int index, bool noCls)
{
    Canvas *pane = IndicatorChart(index);
    if (!pane)
        return;
    if (!noCls)
        pane->Cls();
    if (!CurrentPriceSeriesOrNull())
        return;
    // The height is negative so that y grows upwards: 3 at the top, -3 at the bottom.
    pane->SetScaleTop(DeviationsShown);
    pane->SetScaleHeight(-2 * DeviationsShown);
    pane->SetScaleLeft(m_priceChart->ScaleLeft());
    pane->SetScaleWidth(m_priceChart->ScaleWidth());

    const float left = pane->ScaleLeft();
    const float right = left + pane->ScaleWidth();
    for (int y = -2; y <= 2; ++y) {
        pane->DrawStyle = y == 0 ? Canvas::PenStyle::Solid : Canvas::PenStyle::Dot;
        pane->Line(left, float(y), right, float(y), ChartColours::IndicatorGrid);
    }
    pane->DrawStyle = Canvas::PenStyle::Solid;
    DrawVerticalGrid(*pane);

    // Blanked first, so that a pane left with no series to draw does not keep an old name.
    CanvasLabel *label = IndicatorLabel(index);
    if (label)
        label->SetCaption(QString());
    const View *view = CurrentViewOrNull();
    if (!view)
        return;
    // The greatest ZOrder is painted first; the smallest ends on top and names the label.
    const std::vector<const DataSeries *> ordered = seriesOfPane(*this, *pane, *view);
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if (!(*it)->Keep)
            continue;
        DrawIndicatorSeries(**it);
        if (label)
            label->SetCaption((*it)->Name());
    }
}

void Chart::DrawIndicatorSeries(const DataSeries &series)
{
    const int first = State.FirstDisplayPeriod;
    const int last = ShownWindow(first, State.DisplayPeriods).Last;
    if (series.ChartName() != ChartNames::Indicator)
        return;
    Canvas *pane = IndicatorChart(series.ChartIndex());
    if (!pane)
        return;
    const SeriesOrdinate ordinate(series, pane->ScaleTop(), pane->ScaleHeight());
    const quint32 seriesColour = quint32(series.Color());
    // A point colour of 0 counts as none and gives way to the series' colour.
    auto colourOf = [&series, seriesColour](int period) {
        const quint32 own = series.PointColor(period);
        return own != 0 ? own : seriesColour;
    };
    const int to = std::min(last, series.Count());

    switch (series.GraphStyle) {
    case 0:
        DrawSeriesLine(*pane, series, first, last, ordinate, colourOf, m_linePoints);
        break;
    case 1: {
        const float barWidth = BarWidth(pane->ScaleWidth(), first, last);
        std::vector<CanvasShape> &bars = m_shapes;
        bars.clear();
        // Bars start one period after the first shown one: with first at 10 the first bar stands
        // at 11. At a width of 0.8 it spans 10.6 to 11.4, from its value to the zero line.
        for (int j = std::max(first + 1, 1); j <= to; ++j) {
            const DataPoint &point = series.Item(j);
            if (!point.Excluded())
                bars.push_back(
                    {CanvasShape::FilledBox,
                     QLineF(j - barWidth / 2, ordinate(point.Value), j + barWidth / 2, 0),
                     colourOf(j)});
        }
        pane->Shapes(bars);
        break;
    }
    case 2: {
        // Outlined in each point's colour, in period order: one call per run of a colour.
        const float radius = pane->ScaleWidth() / 500;
        pane->FillSolid = true;
        pane->FillColor = seriesColour;
        std::vector<QPointF> &run = m_linePoints;
        run.clear();
        quint32 runColour = seriesColour;
        for (int j = std::max(first, 1); j <= to; ++j) {
            const DataPoint &point = series.Item(j);
            if (point.Excluded())
                continue;
            // Periods 5 and 6 in the series' colour and 7 in another give one call for 5 and 6
            // here, then one for 7 after the loop.
            if (colourOf(j) != runColour) {
                pane->Circles(run, radius, runColour);
                run.clear();
                runColour = colourOf(j);
            }
            run.emplace_back(j, ordinate(point.Value));
        }
        pane->Circles(run, radius, runColour);
        // The fill settings stay on the pane, so they are put back before anything else is drawn
        // there.
        pane->FillSolid = false;
        pane->FillColor = 0;
        break;
    }
    default:
        break;
    }

    if (CanvasLabel *label = IndicatorLabel(pane->Index())) {
        label->SetCaption(series.Name());
        label->SetForeColor(seriesColour);
    }
}

} // namespace korvale
