#include "chart/Chart.h"
#include "chart/ChartColours.h"
#include "chart/ChartData.h"
#include "chart/SeriesShapes.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/View.h"

namespace korvale {

namespace {

using namespace ChartColours;

// The volume axis never reaches above this, so that one huge day does not flatten the rest.
constexpr float VolumeCap = 1.1e9f;

bool isVolumeSeries(const DataSeries &series)
{
    return series.Name().endsWith(QLatin1String("Volume"));
}

} // namespace

void Chart::DrawVolumeChart(bool noCls)
{
    Canvas &pane = *m_volumeChart;
    const PeriodWindow shown = ShownWindow(State.FirstDisplayPeriod, State.DisplayPeriods);
    if (!noCls)
        pane.Cls();
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main)
        return;
    const float greatest = std::min(float(main->VolMax(shown.First, shown.Last)), VolumeCap);
    // Volume 0 lies on the bottom edge and the greatest volume on the top edge. Without any
    // volume the axis runs from 0 to 1, so that the pane still has a scale.
    pane.SetScaleTop(greatest > 0 ? greatest : 1);
    pane.SetScaleHeight(-pane.ScaleTop());
    pane.SetScaleLeft(m_priceChart->ScaleLeft());
    pane.SetScaleWidth(m_priceChart->ScaleWidth());
    DrawVerticalGrid(pane);

    const float barWidth = BarWidth(m_priceChart->ScaleWidth(), shown.First, shown.Last);
    std::vector<CanvasShape> &shapes = m_shapes;
    shapes.clear();
    for (int i = shown.First; i <= shown.Last; ++i) {
        const Price *bar = BarAt(*main, i);
        if (!bar || bar->Excluded())
            continue;
        const QLineF box(i - barWidth / 2, float(bar->Volume), i + barWidth / 2, 0);
        shapes.push_back(
            {CanvasShape::FilledBox, box, bar->ClosePrice > bar->OpenPrice ? Rising : Falling});
        if (State.Outlines)
            shapes.push_back({CanvasShape::Box, box, Black});
    }
    pane.ForeColor = Black;
    pane.Shapes(shapes);

    const View *view = CurrentViewOrNull();
    if (!view)
        return;
    for (const auto &entry : *view->DSCollection) {
        const DataSeries &ds = *entry.value;
        if (!ds.Visible || ds.ChartName() != ChartNames::Volume || isVolumeSeries(ds))
            continue;
        Canvas *target = ObjectsChart(&ds);
        if (!target)
            continue;
        const quint32 colour = quint32(ds.Color());
        if (ds.GraphStyle == 0) {
            DrawSeriesLine(
                *target, ds, shown.First, shown.Last, [](float v) { return v; },
                [colour](int) { return colour; }, m_linePoints);
        } else if (ds.GraphStyle == 1) {
            // A bar shows point j; whether it is drawn depends on point j - 1.
            shapes.clear();
            const int last = std::min(shown.Last, ds.Count());
            for (int j = std::max(shown.First + 1, 2); j <= last; ++j)
                if (!ds.Item(j - 1).Excluded())
                    shapes.push_back(
                        {CanvasShape::FilledBox,
                         QLineF(j - barWidth / 2, ds.Item(j).Value, j + barWidth / 2, 0), colour});
            target->Shapes(shapes);
        }
    }
}

} // namespace korvale
