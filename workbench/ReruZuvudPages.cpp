// The chart column's two pages: the chart's panes with their dividers and scroll bar, and the
// strategy page's diagram; and the hiding of the main controls around a deferred redraw.
#include "workbench/ReruZuvud.h"

#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/PropertyGrid.h"
#include "core/ctlHScroll.h"
#include "platform/CanvasWidget.h"
#include "strategy/StrategyPage.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"
#include "workbench/SplitterBar.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

namespace korvale {

namespace {

// The toolbar buttons that act on the chart's panes.
const QStringList ChartButtons = {QStringLiteral("ZoomIn"),  QStringLiteral("ZoomOut"),
                                  QStringLiteral("Pointer"), QStringLiteral("Crosshairs"),
                                  QStringLiteral("Line"),    QStringLiteral("Note")};
const QString TickData = QStringLiteral("mnuStdEditTickData");

} // namespace

void ReruZuvud::SetChartView(int page)
{
    m_chartView = page;
    MainClientArea &c = *m_client;
    // The tab strip shows the page whoever switched it, so that a click on the other tab
    // always switches back; its own change is not taken for a second switch.
    if ((page == 0 || page == 1) && c.TabStrip->currentIndex() != page) {
        const QSignalBlocker quiet(c.TabStrip);
        c.TabStrip->setCurrentIndex(page);
    }
    if (page == 1) {
        m_commands->SetEnabled(TickData, false);
        for (const QString &key : ChartButtons)
            m_commands->SetEnabled(key, false);
        for (QWidget *pane : c.Panes())
            pane->hide();
        for (int i = 1; i < c.HDividerCount(); ++i)
            c.HDivider(i)->hide();
        c.HScroll->hide();
        c.Plexaran->show();
        c.Plexaran->raise();
        // Nothing is current as the page comes up: the grid is empty and the tree highlights
        // no node until something is chosen (in the diagram, the tree or the chart page).
        m_objects->SetCurrentObject(nullptr);
        c.ctlProperties->Clear();
        StrategyPage::Of(*this).LoadStrategyWorkflow();
    } else if (page == 0) {
        // The tick editor comes back with the chart only for a user who may edit prices.
        m_commands->SetEnabled(TickData, m_tickDataAllowed);
        for (const QString &key : ChartButtons)
            m_commands->SetEnabled(key, key != QLatin1String("Note") || m_chart.State.ViewNotes);
        m_chart.Redraw(false);
        for (QWidget *pane : c.Panes())
            pane->show();
        for (int i = 1; i < c.HDividerCount(); ++i)
            c.HDivider(i)->show();
        c.HScroll->show();
        if (plxr::Plexaran *diagram = c.Plexaran.IfMade())
            diagram->hide();
        // The keys that move the chart reach it at once.
        Canvas *current = m_chart.CurrentChart() ? m_chart.CurrentChart() : m_chart.PriceChart();
        if (QWidget *pane = c.ChartPage->PaneWidget(current))
            pane->setFocus();
    }
}

// The tab strip's change switches the page, as a click does.
void ReruZuvud::ShowStrategyPage()
{
    m_client->TabStrip->setCurrentIndex(1);
}

plxr::Plexaran &ReruZuvud::Diagram()
{
    return *m_client->Plexaran;
}

plxr::Plexaran *ReruZuvud::DiagramIfMade() const
{
    return m_client->Plexaran.IfMade();
}

void ReruZuvud::WhenDiagramMade(std::function<void(plxr::Plexaran &)> step)
{
    m_client->Plexaran.WhenMade(std::move(step));
}

void ReruZuvud::DisableControls()
{
    m_client->TreeView->hide();
    m_client->ctlProperties->hide();
    for (QWidget *pane : m_client->Panes())
        pane->hide();
}

void ReruZuvud::EnableControls()
{
    m_client->TreeView->show();
    m_client->ctlProperties->show();
    for (QWidget *pane : m_client->Panes())
        pane->show();
}

} // namespace korvale
