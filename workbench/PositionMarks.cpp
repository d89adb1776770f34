#include "workbench/PositionMarks.h"

#include "chart/Chart.h"
#include "chart/ChartWidget.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/Canvas.h"
#include "platform/CanvasWidget.h"
#include "workbench/MainClientArea.h"

#include <QFrame>

namespace korvale {

namespace {

const QString EntryLine = QStringLiteral("VLine1");
const QString ExitLine = QStringLiteral("VLine2");

} // namespace

PositionMarks::PositionMarks(Chart &chart, MainClientArea &client)
    : m_chart(chart), m_client(client)
{
}

void PositionMarks::Mark(const QDate &enter, const QDate &exit, bool autoSeek)
{
    const PriceSeries *series = GlobalsOrNull() ? Current().PriceSeries().get() : nullptr;
    Canvas *pane = m_chart.PriceChart();
    CanvasWidget *paneWidget = pane ? m_client.ChartPage->PaneWidget(pane) : nullptr;
    if (!series || !paneWidget) {
        Hide();
        return;
    }
    const View *view = CurrentViewOrNull();
    const bool before = view && view->BarInterval != 0;
    const auto barOf = [&](const QDate &date) {
        return date.isNull() ? 0 : series->ClosestPeriod(date, before).toInt();
    };
    const int entry = barOf(enter);
    if (autoSeek) {
        const Price *first = series->Count().toInt() > 0 ? series->Item(1) : nullptr;
        const bool leftOfView =
            pane->ScaleLeft() > float(entry) && first && enter > first->PeriodDate;
        const bool rightOfView =
            entry > m_chart.State.FirstDisplayPeriod + m_chart.State.DisplayPeriods;
        if (leftOfView || rightOfView)
            m_chart.ScrollTo(entry);
    }
    QWidget *area = &m_client;
    const QRect paneRect(paneWidget->mapTo(area, QPoint(0, 0)), paneWidget->size());
    const int bottom = m_client.HScroll->mapTo(area, QPoint(0, 0)).y();
    const auto place = [&](const QString &name, int bar) {
        auto *line = area->findChild<QFrame *>(name, Qt::FindDirectChildrenOnly);
        if (!line) {
            line = new QFrame(area);
            line->setObjectName(name);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Plain);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        const float x =
            (float(bar) - pane->ScaleLeft()) / pane->ScaleWidth() * float(paneRect.width());
        line->setGeometry(paneRect.left() + qRound(x), paneRect.top(), 1,
                          std::max(0, bottom - paneRect.top()));
        line->show();
        line->raise();
    };
    const auto hide = [area](const QString &name) {
        if (auto *line = area->findChild<QFrame *>(name, Qt::FindDirectChildrenOnly))
            line->hide();
    };
    if (!(pane->ScaleLeft() < float(entry) && entry > 1) || pane->ScaleWidth() == 0) {
        Hide();
        return;
    }
    place(EntryLine, entry);
    const int exitBar = barOf(exit);
    if (!exit.isNull() && pane->ScaleLeft() < float(exitBar) && exitBar > 1)
        place(ExitLine, exitBar);
    else
        hide(ExitLine);
}

void PositionMarks::Hide()
{
    for (const QString &name : {EntryLine, ExitLine})
        if (auto *line = m_client.findChild<QFrame *>(name, Qt::FindDirectChildrenOnly))
            line->hide();
}

} // namespace korvale
