#include "chart/Chart.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/View.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

using namespace PaneInput;

const QString StrategyOnPricesMessage =
    QStringLiteral("Strategy signals can only be inserted into indicator charts.");

QString bareClassOf(const QObject *object)
{
    return GetKeyFromPath(object->property("Class").toString());
}

QObject *seriesCollection()
{
    const View *view = CurrentViewOrNull();
    return view ? view->DSCollection.get() : nullptr;
}

} // namespace

bool Chart::StartsSeriesDrag(const Canvas &pane, int button, int shift) const
{
    return pane.Name() == ChartNames::Indicator && !State.DrawingLine && button == LeftButton &&
           shift == ShiftMask && m_host->CurrentSeries() && seriesCollection();
}

QString Chart::StartSeriesDrag(const Canvas &pane)
{
    SetDragObject(seriesCollection());
    m_seriesDragging = true;
    return QStringLiteral("IndicatorChart(%1)").arg(pane.Index());
}

void Chart::SeriesDragCancelled()
{
    if (!m_seriesDragging)
        return;
    m_seriesDragging = false;
    if (m_dragObject && m_dragObject == seriesCollection())
        SetDragObject(nullptr);
}

bool Chart::AcceptsDrops(const Canvas &pane) const
{
    return pane.Name() == ChartNames::Indicator || !m_seriesDragging;
}

void Chart::Drop(Canvas &pane, int shift)
{
    QObject *dropped = m_dragObject;
    if (!dropped)
        return;
    const QString kind = bareClassOf(dropped);
    if (pane.Name() == ChartNames::Indicator) {
        if (dropped == seriesCollection() && shift == ShiftMask) {
            for (const auto &entry : *CurrentViewOrNull()->DSCollection) {
                if (!entry.value->Selected())
                    continue;
                entry.value->SetChartName(ChartNames::Indicator);
                entry.value->SetChartIndex(pane.Index());
            }
            SetDragObject(nullptr);
            m_seriesDragging = false;
            ResetSelections();
            Redraw(false);
        } else if (kind == QLatin1String("Strategy")) {
            m_host->InsertStrategy(dropped, pane.Index());
        } else if (kind == QLatin1String("DSFunction")) {
            m_host->InsertIndicator(dropped, ChartNames::Indicator, pane.Index());
        }
        return;
    }
    if (kind == QLatin1String("Strategy"))
        MsgBoxShow(StrategyOnPricesMessage, MsgBox::OKOnly | MsgBox::Exclamation);
    else if (kind == QLatin1String("DSFunction"))
        m_host->InsertIndicator(dropped, pane.Name(), 0);
    else if (kind == QLatin1String("FollowItem") && pane.Name() == ChartNames::Price)
        m_host->InsertOverlay(dropped);
}

} // namespace korvale
