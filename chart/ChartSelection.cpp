#include "annotations/TrendLine.h"
#include "annotations/TrendLineItems.h"
#include "chart/Chart.h"
#include "chart/ChartData.h"
#include "chart/HitTest.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"

#include <QSet>

namespace korvale {

namespace {

const QString HandleName = QStringLiteral("LineHandle");

void removeHandles(TrendLine &line)
{
    for (LineHandle *handle : {line.HandleA(), line.HandleB()})
        if (handle)
            handle->Container().RemoveItem(handle->Name(), handle->Index());
    line.SetHandles(nullptr, nullptr);
}

} // namespace

float Chart::BasePrice()
{
    if (State.FirstDisplayPeriod == 0)
        State.FirstDisplayPeriod = 1;
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    return main ? korvale::BasePrice(*main, State.FirstDisplayPeriod) : 0.0f;
}

QObject *Chart::SeriesHit(const Canvas &pane, float x, float y) const
{
    return korvale::SeriesHit(pane, x, y,
                              {CurrentPriceSeriesOrNull(), CurrentViewOrNull(), State.PriceScale,
                               State.FirstDisplayPeriod});
}

TrendLine *Chart::TrendLineHit(const Canvas &pane, float x, float y)
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main)
        return nullptr;
    const float base = BasePrice();
    return korvale::TrendLineHit(
        pane, x, y, TrendHost().Trendlines(),
        {main, CurrentViewOrNull(), State.PriceScale, State.FirstDisplayPeriod}, base);
}

void Chart::ResetSelections()
{
    const View *view = CurrentViewOrNull();
    if (!view)
        return;
    QSet<Canvas *> dirty;
    for (const auto &entry : *view->DSCollection) {
        if (!entry.value->Selected())
            continue;
        entry.value->SetSelected(false);
        dirty.insert(Pane(entry.value->ChartName(), entry.value->ChartIndex()));
    }
    for (const auto &entry : *view->PSCollection) {
        if (!entry.value->Selected())
            continue;
        entry.value->SetSelected(false);
        dirty.insert(m_priceChart);
    }
    // In the panes' order, each once.
    std::vector<Canvas *> panes{m_priceChart, m_volumeChart};
    panes.insert(panes.end(), m_indicatorCharts.begin(), m_indicatorCharts.end());
    for (Canvas *pane : panes)
        if (dirty.contains(pane))
            RefreshChart(pane);
    m_host->ResetMarkerSelections();
    if (SelectedLine()) {
        SetSelectedLine(nullptr);
        m_host->ReanchorTrendlines();
    }
    m_host->SetCurrentSeries(nullptr);
    SetSelectedLine(nullptr);
}

TrendLine *Chart::SelectedLine() const
{
    return static_cast<TrendLine *>(m_selectedLine.data());
}

void Chart::SetSelectedLine(TrendLine *line)
{
    const TrendLines *lines = TrendHost().Trendlines();
    if (!lines)
        return;
    for (const auto &entry : *lines)
        removeHandles(*entry.value);
    if (line && line->Chart) {
        Canvas &pane = *line->Chart;
        auto *a = pane.AddItem<LineHandle>(HandleName, 1);
        auto *b = pane.AddItem<LineHandle>(HandleName, 2);
        for (LineHandle *handle : {a, b}) {
            handle->Tag = line->Key();
            handle->SetBackColor(quint32(line->Color()));
        }
        line->SetHandles(a, b);
        // Drawing the line puts the handles on its ends in the pane's scale.
        line->Draw();
        b->SetVisible(!State.DrawingLine);
        m_host->RefreshToolbar();
    }
    m_selectedLine = line;
    m_host->ShowLineProperties(line);
}

} // namespace korvale
