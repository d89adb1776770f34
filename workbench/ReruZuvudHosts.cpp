// What the other subsystems ask of the main window: the chart (ChartHost), the market data
// (MarketHost), the trend lines (TrendLineHost) and the commands over the follow list
// (FollowListHost).
#include "workbench/ReruZuvud.h"

#include "annotations/TrendLine.h"
#include "chart/ChartData.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "platform/DialogService.h"
#include "portfolio/forms/PortfolioForm.h"
#include "strategy/StrategyPage.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainToolbar.h"
#include "workbench/PositionMarks.h"

#include <QTreeWidget>
#include <algorithm>

namespace korvale {

// ---- ChartHost ----

bool ReruZuvud::WindowVisible() const
{
    return isVisible();
}

void ReruZuvud::SetStatusPanel(const QString &text)
{
    m_status->SetPanelText(StatusKeys::Message, text);
}

void ReruZuvud::SetDiagramDragObject(QObject *object)
{
    StrategyPage::Of(*this).SetDragObject(object);
}

void ReruZuvud::HideCrossHairs()
{
    m_client->Hcrosshair->hide();
    m_client->Vcrosshair->hide();
}

void ReruZuvud::DrawCrossHairs()
{
    ChartCrosshair::Of(*this).DrawCrossHairs();
}

// The markers and the chart's trend lines are placed by the chart's tools, which the window
// has none of yet.
void ReruZuvud::ClearMarkers() {}

void ReruZuvud::RefreshToolbar()
{
    m_client->ToolbarMain->update();
}

void ReruZuvud::RefreshScrollBar()
{
    m_client->HScroll->Refresh();
}

// ---- MarketHost ----

void ReruZuvud::RefreshChart(const QString &chartName, int chartIndex)
{
    m_chart.RefreshChart(m_chart.Pane(chartName, chartIndex));
}

void ReruZuvud::Redraw()
{
    m_chart.Redraw();
}

int ReruZuvud::MaxIndicatorChartIndex() const
{
    return m_chart.IndicatorChartCount();
}

// A new indicator pane below the others, with its divider; the indicator panes share their
// area equally.
int ReruZuvud::InsertChart()
{
    return m_chart.InsertChart()->Index();
}

void ReruZuvud::RefreshTreeView()
{
    m_explorer->RefreshTreeView();
}
void ReruZuvud::RefreshPortfolioWindow()
{
    if (PortfolioForm::Loaded())
        PortfolioForm::Instance().RefreshForm();
}

QDate ReruZuvud::Today() const
{
    return QDate::currentDate();
}

// ---- TrendLineHost ----

// The percent scale's base price comes with the crosshair's read-out; until then it is 0.
PriceScaling ReruZuvud::PriceScale() const
{
    return {m_chart.State.PriceScale, 0};
}

// ---- PortfolioHost ----

void ReruZuvud::MarkPosition(const QDate &enter, const QDate &exit, bool autoSeek)
{
    m_positionMarks->Mark(enter, exit, autoSeek);
}

void ReruZuvud::HidePositionMarks()
{
    m_positionMarks->Hide();
}

// ---- FollowListHost ----

bool ReruZuvud::SaveTrendlines()
{
    if (!m_trendlines)
        return true;
    const auto dirty = [](const auto &entry) { return entry.value->Dirty(); };
    if (std::none_of(m_trendlines->begin(), m_trendlines->end(), dirty))
        return true;
    DBConnection &db = *G().MainConnection;
    const QString notSaved =
        QStringLiteral("The trend lines of %1 were not saved").arg(m_symbolText);
    DBConnection::Transaction saving(db);
    if (!saving.Begun(notSaved))
        return false;
    for (const auto &entry : *m_trendlines)
        if (dirty(entry) && !entry.value->Save())
            return false;
    return saving.Committed(notSaved, MsgBox::Critical);
}

qint32 ReruZuvud::StudyPeriods() const
{
    return m_chart.State.StudyPeriods;
}

bool ReruZuvud::Visible() const
{
    return isVisible();
}

void ReruZuvud::ShowExplorer()
{
    m_client->TreeView->show();
}

ProgressReport &ReruZuvud::Progress()
{
    return m_status->Progress();
}

} // namespace korvale
