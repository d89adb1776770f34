// The stack of indicator panes: adding one, finding a free one, removing one, and sharing the
// indicator area among them.
#include "chart/Chart.h"

#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/View.h"
#include "platform/Check.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

bool onIndicatorPane(const DataSeries &series, int index)
{
    return series.ChartName() == ChartNames::Indicator && series.ChartIndex() == index;
}

} // namespace

Canvas *Chart::InsertChart()
{
    // The window gives the pane its divider and lays the page out as it is loaded.
    Canvas *pane = LoadIndicatorChart();
    Redraw(false);
    SetCurrentChart(pane);
    return pane;
}

void Chart::ArrangeIndicatorCharts()
{
    m_host->ArrangePanes();
    for (int i = 1; i <= IndicatorChartCount(); ++i)
        DrawIndicatorChart(i, false);
}

Canvas *Chart::GetEmptyIndicatorChart()
{
    const View *view = CurrentViewOrNull();
    for (int i = 1; i <= IndicatorChartCount(); ++i) {
        bool used = false;
        if (view)
            for (const auto &entry : *view->DSCollection)
                used = used || onIndicatorPane(*entry.value, i);
        if (!used)
            return IndicatorChart(i);
    }
    return InsertChart();
}

bool Chart::RemoveIndicatorChart(int index)
{
    View *view = CurrentViewOrNull();
    if (!KORVALE_CHECK(IndicatorChart(index) && view))
        return false;
    // Deleting changes the collection: the pane's series are taken out of it first.
    std::vector<DSCollection::Series> onPane;
    for (const auto &entry : *view->DSCollection)
        if (onIndicatorPane(*entry.value, index))
            onPane.push_back(entry.value);
    bool allDeleted = true;
    for (const DSCollection::Series &series : onPane)
        allDeleted = m_host->DeleteDataSeries(*series) && allDeleted;

    if (allDeleted) {
        for (const auto &entry : *view->DSCollection) {
            DataSeries &series = *entry.value;
            if (series.ChartIndex() > index) {
                series.SetChartIndex(series.ChartIndex() - 1);
                series.SetDirty(true);
                view->SetDirty(true);
            }
        }
        UnloadIndicatorChart();
    } else {
        MsgBoxShow(QStringLiteral("The Indicator Chart was not removed because all of the data "
                                  "series could not be deleted."),
                   MsgBox::OKOnly | MsgBox::Exclamation);
    }
    SetCurrentChart(nullptr);
    return allDeleted;
}

void Chart::DrawPanesBesideDivider(int index)
{
    if (index == 0)
        DrawPriceChart();
    else if (index == 1)
        DrawVolumeChart();
    else
        DrawIndicatorChart(index - 1);
    if (index == 0)
        DrawVolumeChart();
    else
        DrawIndicatorChart(index);
}

} // namespace korvale
