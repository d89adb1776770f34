#include "workbench/SeriesRemoval.h"

#include "chart/Chart.h"
#include "chart/ChartData.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "workbench/ObjectCommandHost.h"

#include <algorithm>

namespace korvale {

SeriesRemoval::SeriesRemoval(ObjectCommandHost &host, Chart &chart) : m_host(host), m_chart(chart)
{
}

bool SeriesRemoval::DeleteDataSeries(DataSeries &series)
{
    View *view = CurrentViewOrNull();
    if (series.Key() == DSCollection::VolumeFormula()) {
        MsgBoxShow(QStringLiteral("The volume series can not be deleted."),
                   MsgBox::OKOnly | MsgBox::Exclamation);
        return false;
    }
    const QString strategy = m_host.StrategyUsing(QStringLiteral("DataSeries"), series.Name());
    if (!strategy.isEmpty() &&
        MsgBoxShow(QStringLiteral("The data series ") + series.Name() +
                       QStringLiteral(" is being used in the strategy ") + strategy +
                       QStringLiteral(".  Are you sure you want to delete it?"),
                   MsgBox::YesNo | MsgBox::Question, QStringLiteral("Confirmation")) != MsgBox::Yes)
        return false;
    if (!view)
        return false;
    // The series lives on until the end of this call, whoever else lets go of it.
    const std::shared_ptr<DataSeries> held = view->DSCollection->Item(series.Key());
    if (!held)
        return false;
    Canvas *pane = m_chart.ObjectsChart(held.get());
    const QString path = GetObjectPath(held.get());
    view->DSCollection->Remove(held->Key());
    m_chart.State.RedrawOn = true;
    m_chart.RefreshChart(pane);
    m_host.SetCurrentObject(nullptr);
    m_chart.Host().SetCurrentSeries(nullptr);
    m_host.RemoveTreeNode(path);
    view->SetDirty(true);
    return true;
}

void SeriesRemoval::ClearDataSeries(Canvas *pane)
{
    const View *view = CurrentViewOrNull();
    if (!view || !pane)
        return;
    for (int i = view->DSCollection->Count(); i >= 1; --i) {
        const std::shared_ptr<DataSeries> series = view->DSCollection->Item(i);
        if (series && m_chart.ObjectsChart(series.get()) == pane)
            DeleteDataSeries(*series);
    }
    m_chart.RefreshChart(pane);
}

void SeriesRemoval::InsertOverlay(QObject *followItem)
{
    View *view = CurrentViewOrNull();
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!view || !followItem)
        return;
    auto overlay = std::make_shared<PriceSeries>();
    {
        WaitCursor wait;
        const int count = main && main->Prices ? main->Prices->Count() : 0;
        overlay->StudyPeriods = std::min(m_chart.State.StudyPeriods, count);
        overlay->SetSymbol(followItem->property("Symbol").toString());
        overlay->Key = overlay->Symbol();
        overlay->Name = overlay->Symbol();
        overlay->Chart = m_chart.PriceChart();
        try {
            overlay->Read();
        } catch (const Error &) {
            // A symbol whose prices can't be read is overlaid without bars.
        }
        overlay->Overlay = true;
        if (view->PSCollection->Contains(overlay->Key))
            return;
        view->PSCollection->Add(overlay);
    }
    view->SetDirty(true);
    m_chart.RefreshChart(m_chart.PriceChart());
    m_host.AddTreeNode(GetObjectPath(view->PSCollection.get()), GetObjectPath(overlay.get()),
                       overlay->Caption(), overlay->ImageKey());
}

void SeriesRemoval::ClearOverlays()
{
    const View *view = CurrentViewOrNull();
    if (!view)
        return;
    std::vector<std::shared_ptr<PriceSeries>> overlays;
    for (const auto &entry : *view->PSCollection)
        if (entry.value != view->PSCollection->ChartSeries)
            overlays.push_back(entry.value);
    for (const auto &overlay : overlays) {
        m_host.RemoveTreeNode(GetObjectPath(overlay.get()));
        view->PSCollection->Remove(overlay->Key);
        // The property grid lets go of an overlay that is gone.
        if (m_host.CurrentObject() == overlay.get())
            m_host.SetCurrentObject(nullptr);
    }
    m_chart.RefreshChart(m_chart.PriceChart());
}

} // namespace korvale
