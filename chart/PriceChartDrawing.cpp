#include "chart/Chart.h"
#include "chart/ChartColours.h"
#include "chart/ChartData.h"
#include "chart/SeriesShapes.h"
#include "chart/TimeAxis.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/VB.h"

#include <cmath>

namespace korvale {

namespace {

using namespace ChartColours;

const QString SampleText = QStringLiteral("A");

// A candle's wick and body (opposite corners) on the axis.
struct Candle
{
    bool Rising;
    QLineF Wick;
    QLineF Body;
};

Candle candleOf(const Price &bar, int period, float barWidth, const PriceTransform &y)
{
    const bool rising = bar.ClosePrice > bar.OpenPrice;
    const float bodyTop = rising ? bar.ClosePrice : bar.OpenPrice;
    const float bodyBottom = rising ? bar.OpenPrice : bar.ClosePrice;
    const float x = float(period);
    return {rising, QLineF(x, y(bar.HighPrice), x, y(bar.LowPrice)),
            QLineF(x - barWidth / 2, y(bodyTop), x + barWidth / 2, y(bodyBottom))};
}

bool isPricePaneSeries(const DataSeries &series)
{
    return series.Visible && series.ChartName() == ChartNames::Price;
}

} // namespace

void Chart::DrawPriceChart(bool noCls)
{
    Canvas &pane = *m_priceChart;
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    const int count = main && main->Prices ? main->Prices->Count() : 0;
    const PeriodWindow bars =
        PriceChartWindow(State.FirstDisplayPeriod, State.DisplayPeriods, count);
    if (!noCls)
        pane.Cls();
    if (!main)
        return;
    // A pane no wider than its label margin has no room for a single period.
    const auto xAxis =
        PriceChartXAxis(pane.Width(), State.FirstDisplayPeriod, State.DisplayPeriods);
    if (!xAxis)
        return;
    pane.SetScaleWidth(xAxis->ScaleWidth);
    pane.SetScaleLeft(xAxis->ScaleLeft);
    pane.ForeColor = Black;

    float highest = 0;
    float lowest = 0;
    if (bars.First >= 1 && bars.First <= bars.Last) {
        highest = float(main->PSMax(bars.First, bars.Last).value_or(0));
        lowest = float(main->PSMin(bars.First, bars.Last));
    }
    const ValueRange range = PriceValueRange(highest, lowest, State.ScaleZoom);
    if (range.Top != 0) {
        const float basePrice = korvale::BasePrice(*main, State.FirstDisplayPeriod);
        if (const auto axis = MakePriceAxis(range, State.PriceScale, basePrice))
            drawPriceAxis(*axis);
        DrawVerticalGrid(pane);
        const float barWidth = BarWidth(pane.ScaleWidth(), bars.First, bars.Last);
        const View *view = CurrentViewOrNull();
        drawOverlays(*main, view, bars, barWidth, basePrice);
        drawCandles(*main, bars, barWidth, basePrice);
        drawPriceSeries(*main, view, bars, basePrice);
    }
    if (State.ViewTrades)
        m_host->DrawTrades();
    if (State.ViewNotes)
        m_host->DrawNotes();
}

// The horizontal grid with a label just above each line at the left edge. The linear axis
// draws its lines only with ViewGrid on; the others always do.
void Chart::drawPriceAxis(const PriceAxis &axis)
{
    Canvas &pane = *m_priceChart;
    pane.SetScaleTop(axis.ScaleTop);
    pane.SetScaleHeight(axis.ScaleHeight);
    const bool logarithmic = State.PriceScale == PriceScales::Logarithmic;
    const bool lines = State.ViewGrid || State.PriceScale != PriceScales::Linear;
    const QString pattern =
        State.PriceScale == PriceScales::Percent ? QStringLiteral("0%") : QStringLiteral("#.00");
    const float textHeight = pane.TextHeight(SampleText);
    const float left = pane.ScaleLeft();
    const float right = left + pane.ScaleWidth();
    // y grows by the step as the single-precision value it is; the loop ends when it passes
    // the top, or when the step no longer moves it.
    for (float y = axis.GridBottom; y <= axis.GridTop;) {
        const float at = logarithmic ? (y > 0 ? std::log(y) : NAN) : y;
        if (std::isfinite(at)) {
            if (lines)
                pane.Line(left, at, right, at, Grid);
            pane.CurrentY = at - textHeight;
            pane.CurrentX = left;
            pane.Print(vb::Format(QVariant::fromValue(y), pattern));
        }
        const float next = y + axis.GridStep;
        if (!(next > y))
            break;
        y = next;
    }
}

void Chart::DrawVerticalGrid(Canvas &pane)
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main || !main->Prices || main->Prices->IsEmpty())
        return;
    if (State.FirstDisplayPeriod < 1)
        State.FirstDisplayPeriod = 1;
    const auto &bars = main->Prices->Bars();
    const int first = State.FirstDisplayPeriod;
    const int last = std::min(first + State.DisplayPeriods - 1, int(bars.size()));
    const bool pricePane = pane.Name() == ChartNames::Price;
    const float top = pane.ScaleTop();
    const float bottom = top + pane.ScaleHeight();
    const std::vector<MonthChange> changes = MonthChanges(bars, first, last);
    if (State.ViewGrid)
        for (const MonthChange &change : changes) {
            const float x = float(change.Period);
            pane.Line(x, top, x, bottom, Grid);
            // A new year's line is black on the price pane.
            if (pricePane && change.Year != 0)
                pane.Line(x, top, x, bottom, Black);
        }
    if (!pricePane)
        return;
    // Labels go over the lines, as many as fit without running into each other: at weekly
    // and monthly bars the months lie closer than their initials are wide.
    const TimeAxisLabels labels = ChooseTimeAxisLabels(
        changes, [&pane](const QString &text) { return pane.TextWidth(text); });
    pane.ForeColor = Black;
    const float textHeight = pane.TextHeight(SampleText);
    for (const AxisLabel &initial : labels.Initials) {
        pane.CurrentX = initial.X;
        pane.CurrentY = bottom - textHeight;
        pane.Print(initial.Text);
    }
    for (const AxisLabel &year : labels.Years) {
        pane.CurrentX = year.X;
        pane.CurrentY = top;
        pane.Print(year.Text);
    }
}

// Other symbols' candles on the main series' level: hollow (white) when they rose, solid in
// the series' colour when they fell; then the price-pane series computed from each.
void Chart::drawOverlays(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                         float barWidth, float basePrice)
{
    if (!view || view->PSCollection->Count() <= 1)
        return;
    Canvas &pane = *m_priceChart;
    for (const auto &entry : *view->PSCollection) {
        PriceSeries *overlay = entry.value.get();
        if (!overlay || overlay == &main || !overlay->Visible())
            continue;
        if (!overlay->Prices)
            overlay->Read();
        const OverlayLevel level =
            OverlayLevelOf(main, *overlay, State.FirstDisplayPeriod, basePrice);
        const PriceTransform y(State.PriceScale, level.Ratio, level.ReferenceLow);
        const quint32 colour = quint32(overlay->Color);
        std::vector<CanvasShape> &shapes = m_shapes;
        shapes.clear();
        const int last = std::min(bars.Last, overlay->Prices ? overlay->Prices->Count() : 0);
        for (int i = std::max(bars.First, 1); i <= last; ++i) {
            const Price &bar = *BarAt(*overlay, i);
            if (bar.Excluded())
                continue;
            const Candle candle = candleOf(bar, i, barWidth, y);
            shapes.push_back({CanvasShape::Line, candle.Wick, colour});
            shapes.push_back({CanvasShape::FilledBox, candle.Body, candle.Rising ? White : colour});
            shapes.push_back({CanvasShape::Box, candle.Body, colour});
        }
        pane.ForeColor = Black;
        pane.Shapes(shapes);

        for (const auto &series : *view->DSCollection) {
            const DataSeries &ds = *series.value;
            if (isPricePaneSeries(ds) && !ds.Formula.startsWith(QLatin1Char('=')) &&
                GetFormulaSourceName(ds.Formula) == overlay->Symbol())
                DrawSeriesLine(
                    pane, ds, bars.First, bars.Last, y, [&ds](int) { return quint32(ds.Color()); },
                    m_linePoints);
        }
    }
}

// The main series' candles: green when the close is above the open, dark red otherwise,
// over a black wick; with Outlines a black outline, without it the wick in the body's colour.
void Chart::drawCandles(const PriceSeries &main, const PeriodWindow &bars, float barWidth,
                        float basePrice)
{
    const PriceTransform y = PriceTransform::Main(State.PriceScale, basePrice);
    std::vector<CanvasShape> &shapes = m_shapes;
    shapes.clear();
    for (int i = std::max(bars.First, 1); i <= bars.Last; ++i) {
        const Price &bar = *BarAt(main, i);
        if (bar.Excluded())
            continue;
        const Candle candle = candleOf(bar, i, barWidth, y);
        const quint32 colour = candle.Rising ? Rising : Falling;
        shapes.push_back({CanvasShape::Line, candle.Wick, Black});
        shapes.push_back({CanvasShape::FilledBox, candle.Body, colour});
        if (State.Outlines)
            shapes.push_back({CanvasShape::Box, candle.Body, Black});
        else
            shapes.push_back({CanvasShape::Line, candle.Wick, colour});
    }
    m_priceChart->ForeColor = Black;
    m_priceChart->Shapes(shapes);
}

// Price-pane series of the main series (or of a symbol the view does not hold).
void Chart::drawPriceSeries(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                            float basePrice)
{
    if (!view)
        return;
    const PriceTransform y = PriceTransform::Main(State.PriceScale, basePrice);
    for (const auto &series : *view->DSCollection) {
        const DataSeries &ds = *series.value;
        if (!isPricePaneSeries(ds))
            continue;
        const QString source = GetFormulaSourceName(ds.Formula);
        const bool ofMain =
            source == QLatin1String("?") ||
            std::none_of(view->PSCollection->begin(), view->PSCollection->end(),
                         [&source](const auto &entry) { return entry.value->Key == source; });
        if (ofMain)
            DrawSeriesLine(
                *m_priceChart, ds, bars.First, bars.Last, y,
                [&ds](int) { return quint32(ds.Color()); }, m_linePoints);
    }
}

} // namespace korvale
