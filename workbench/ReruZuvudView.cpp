// The view the main window shows: leaving the old one, entering the new one.
#include "workbench/ReruZuvud.h"

#include "chart/ChartWidget.h"
#include "core/Globals.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySets.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/CanvasItems.h"
#include "platform/CanvasWidget.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"

#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

namespace korvale {

namespace {
const QString MainSeriesKey = QStringLiteral("?");
} // namespace

std::shared_ptr<View> ReruZuvud::CurrentView() const
{
    return Current().View();
}

// Everything the old view put into the window goes before the new one is read; the panes are
// drawn once, at the end. A changed old view that can't be saved (it has said why) stays.
void ReruZuvud::SetView(const std::shared_ptr<View> &view)
{
    std::shared_ptr<PriceSeries> mainSeries;
    if (const std::shared_ptr<View> old = Current().View()) {
        if (old->Dirty() && !old->Save())
            return;
        if (old->PSCollection && old->PSCollection->Contains(MainSeriesKey)) {
            mainSeries = old->PSCollection->Item(MainSeriesKey);
            old->PSCollection->Remove(MainSeriesKey);
        }
        leaveView(*old);
    }
    unloadIndicatorCharts();
    m_chart.IndicatorLabel(1)->SetCaption(QString());
    m_chart.IndicatorChart(1)->Cls();
    setPanesVisible(false, false);

    Current().SetView(view);
    if (!view) {
        RefreshTreeView();
        m_chart.Redraw();
        m_status->SetPanelText(StatusKeys::View, QString());
        return;
    }
    m_chart.State.RedrawOn = false;
    view->Read();
    {
        WaitCursor wait;
        ReplaceRegisteredCollection(view->PSCollection.get());
        ReplaceRegisteredCollection(view->DSCollection.get());
        ReplaceRegisteredCollection(CurrentFuzzySets());
        const int panes = std::max(1, view->DSCollection->MaxChartIndex());
        for (int i = m_chart.IndicatorChartCount() + 1; i <= panes; ++i)
            InsertChart();
        setPanesVisible(false, false);
        view->StudyPeriods = m_chart.State.StudyPeriods;
        view->ReadOverlayPrices();
        if (mainSeries)
            view->PSCollection->ChartSeries = mainSeries;
        enterView(view);
        m_chart.State.RedrawOn = false;
        m_client->TabStrip->setCurrentIndex(0);
    }
    m_chart.State.TimeRedraw = false;
    m_chart.State.RedrawOn = true;
    // The symbol was loaded with drawing off, which leaves the panes hidden.
    setPanesVisible(true, true);
    // A window not shown yet is laid out when it is shown.
    if (isVisible())
        Form_Resize();
    m_chart.Redraw(false);
    m_chart.State.TimeRedraw = true;
}

void ReruZuvud::leaveView(View &old)
{
    if (old.PSCollection)
        old.PSCollection->RemoveAllPriceSeries();
    if (old.DSCollection)
        old.DSCollection->ClearData();
}

// From the tree's mark on, a failing step is passed over while the tree has nodes: a view
// without a node simply stays unmarked.
void ReruZuvud::enterView(const std::shared_ptr<View> &view)
{
    QTreeWidget &tree = *m_client->TreeView;
    const bool passOver = tree.topLevelItemCount() > 0;
    const auto step = [passOver](const auto &fn) {
        try {
            fn();
        } catch (const Error &) {
            if (!passOver)
                throw;
        }
    };
    tree.hide();
    step([&] {
        if (passOver)
            emit TreeNodeMarked(GetObjectPath(view.get()), true);
    });
    step([&] { emit ViewEntered(*view); });
    step([&] {
        if (!m_initializing)
            SetSymbol(m_symbolText);
    });
    step([&] {
        // While the window starts, the tree is built once, when the symbol is loaded too.
        if (!m_initializing)
            RefreshTreeView();
        tree.show();
    });
    step([&] { m_status->SetPanelText(StatusKeys::View, view->Name()); });
}

} // namespace korvale
