// What the chart's pointer and key handling asks of the main window: deleting series and
// objects, the trend lines of the symbol shown, popup menus, overlays and the property grid.
#include "workbench/ReruZuvud.h"

#include "annotations/TrendLine.h"
#include "core/CommandActions.h"
#include "core/PropertyGrid.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/ObjectCommands.h"
#include "workbench/ObjectHost.h"
#include "workbench/SeriesRemoval.h"

#include <QCursor>

namespace korvale {

bool ReruZuvud::DeleteDataSeries(DataSeries &series)
{
    return MainObjectHost::Of(*this).DeleteDataSeries(series);
}

void ReruZuvud::AddTrendline(const std::shared_ptr<TrendLine> &line)
{
    if (!m_trendlines)
        m_trendlines = std::make_unique<TrendLines>();
    m_trendlines->Add(line, line->Key());
}

void ReruZuvud::RemoveTrendline(const QString &key)
{
    if (m_trendlines && m_trendlines->Contains(key))
        m_trendlines->Remove(key);
}

void ReruZuvud::PopupMenu(const QString &name)
{
    PopupMenuAt(name, QCursor::pos());
}

void ReruZuvud::PopupMenuAt(const QString &name, const QPoint &globalPosition)
{
    m_menus->Popup(name, globalPosition);
}

void ReruZuvud::DeleteChartObject(QObject *object)
{
    DeleteObject(object);
}

void ReruZuvud::MakeWindowCurrent()
{
    m_objects->MakeWindowCurrent();
}

void ReruZuvud::ShowLineProperties(QObject *line)
{
    const auto *trendLine = qobject_cast<TrendLine *>(line);
    std::shared_ptr<QObject> held;
    if (trendLine && m_trendlines && m_trendlines->Contains(trendLine->Key()))
        held = m_trendlines->Item(trendLine->Key());
    // The selected line is the current object, so Undo and Delete act on the line the grid
    // shows; letting go of it leaves nothing current.
    if (held) {
        SetCurrentObject(held);
    } else {
        if (qobject_cast<TrendLine *>(CurrentObject()))
            SetCurrentObject(nullptr);
        m_client->ctlProperties->SetSubject(nullptr);
    }
    for (const char *item : {"mnuTrendlineFit", "mnuTrendlineNewResistanceSupport"})
        m_commands->SetEnabled(QString::fromLatin1(item), held != nullptr);
}

void ReruZuvud::InsertOverlay(QObject *followItem)
{
    SeriesRemoval(MainObjectHost::Of(*this), m_chart).InsertOverlay(followItem);
}

// ---- MainObjectHost ----

bool MainObjectHost::DeleteDataSeries(DataSeries &series)
{
    return SeriesRemoval(*this, m_window.chart()).DeleteDataSeries(series);
}

void MainObjectHost::ClearChartSelections()
{
    m_window.chart().SetSelectedLine(nullptr);
    m_window.ResetMarkerSelections();
}

void MainObjectHost::RemoveTrendline(const QString &key)
{
    m_window.RemoveTrendline(key);
}

void MainObjectHost::ReanchorTrendlines()
{
    m_window.ReanchorTrendlines();
}

} // namespace korvale
