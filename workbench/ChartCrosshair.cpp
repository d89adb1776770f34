/*
 * Places two hair lines over the chart's panes by mouse and arrow keys, and keeps the chart's
 * current period and a value box in step with them. Mouse events of the page and key events of the
 * box arrive through one event filter, which acts on the page's events only in crosshair mode. A
 * press stores the position in the panes' own scales, not in pixels, so that it can be turned back
 * into pixels after the scales have changed. The first pane in the page's list is taken as the
 * price pane, and it sets the horizontal scale for the whole crosshair.
 */
#include "workbench/ChartCrosshair.h"

#include "chart/Chart.h"
#include "chart/ChartData.h"
#include "chart/ChartScale.h"
#include "chart/ChartWidget.h"
#include "chart/HitTest.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "market/PriceBars.h"
#include "market/PriceSeries.h"
#include "platform/CanvasWidget.h"
#include "platform/RuntimeKeys.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace korvale {

namespace {

// Periods one arrow key moves the vertical line, and the share of the window's height it
// moves the horizontal one; a modifier key divides both by five.
constexpr float PeriodsPerStep = 5;
constexpr float HeightsPerStep = 100;
constexpr float FineStep = 5;

// Zero when there is no main series or it has no prices; move() then leaves the current period
// alone.
int barCount()
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    return main && main->Prices ? main->Prices->Count() : 0;
}

} // namespace

ChartCrosshair::ChartCrosshair(MainWindowHost &window)
    : QObject(&window.MainWidget()), m_window(window), m_yBox(new QLineEdit(&window.Controls()))
{
    // Of() finds the crosshair again by this name, so the two must stay the same.
    setObjectName(QStringLiteral("ChartCrosshair"));
    m_yBox->setObjectName(QStringLiteral("YBox"));
    // Wide enough for the longest form of a value, with both minus signs, and 12 pixels more.
    m_yBox->setFixedWidth(m_yBox->fontMetrics().horizontalAdvance(QStringLiteral("-0.000E-00")) +
                          12);
    m_yBox->hide();
    // The box's own editing menu would stand where the crosshair menu belongs.
    m_yBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_yBox->installEventFilter(this);
    window.Controls().ChartPage->installEventFilter(this);
    connect(&window.chart(), &Chart::ToolChanged, this, &ChartCrosshair::toolChanged);
}

// The main widget is the parent of a new crosshair: it owns and deletes it, and the next call
// finds it among its direct children.
ChartCrosshair &ChartCrosshair::Of(MainWindowHost &window)
{
    auto *crosshair = window.MainWidget().findChild<ChartCrosshair *>(
        QStringLiteral("ChartCrosshair"), Qt::FindDirectChildrenOnly);
    return crosshair ? *crosshair : *new ChartCrosshair(window);
}

std::vector<PanePlace> ChartCrosshair::places() const
{
    const ChartWidget &page = *m_window.Controls().ChartPage;
    std::vector<PanePlace> places;
    // A pane's geometry counts from the page's corner, the hair lines' positions from the client
    // area's. With the page at (40, 60), a pane at (0, 10) is placed at (40, 70).
    for (const CanvasWidget *widget : page.PaneWidgets())
        places.push_back({widget->canvas(), QRectF(widget->geometry().translated(page.pos()))});
    return places;
}

void ChartCrosshair::toolChanged()
{
    Chart &chart = m_window.chart();
    // The signal also comes when another tool changes; only a real change of crosshair mode goes
    // on from here.
    if (chart.State.Crosshairs == m_on)
        return;
    m_on = chart.State.Crosshairs;
    MainClientArea &controls = m_window.Controls();
    const std::vector<PanePlace> panes = places();
    if (m_on && !panes.empty()) {
        const QRectF price = panes.front().Rect;
        controls.Hcrosshair->move(controls.Hcrosshair->x(), int(price.top() + price.height() / 2));
        // DrawCrossHairs() works from this stored period, so it needs a value before the first
        // press.
        m_x = float(chart.CurrentPeriod());
        controls.Vcrosshair->move(int(price.left() + price.width() / 2), controls.Vcrosshair->y());
        // The box waits left of the window until the pointer moves.
        m_yBox->move(-m_yBox->width(), controls.Hcrosshair->y() - m_yBox->height() / 2);
    }
    for (QWidget *widget :
         {static_cast<QWidget *>(controls.Hcrosshair), static_cast<QWidget *>(controls.Vcrosshair),
          static_cast<QWidget *>(m_yBox)}) {
        widget->setVisible(m_on);
        // The lines and the box have to lie above the page to be seen.
        widget->raise();
    }
    // The arrow keys work only while the box has the focus. When the mode ends, the last displayed
    // period becomes current: with 50 periods shown from 101 on, that is 101 + 50 - 1 = 150.
    if (m_on)
        m_yBox->setFocus();
    else
        chart.SetCurrentPeriod(chart.State.FirstDisplayPeriod + chart.State.DisplayPeriods - 1);
}

// Centres the box on height y at the left edge of the price pane, or at 0 when there are no panes.
void ChartCrosshair::placeYBox(int y)
{
    const std::vector<PanePlace> panes = places();
    const int left = panes.empty() ? 0 : int(panes.front().Rect.left());
    m_yBox->move(left, y - m_yBox->height() / 2);
}

// True keeps an event from the widget it was meant for; false lets it through. Keys that are
// neither arrows nor the menu key therefore still reach the box.
bool ChartCrosshair::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_yBox) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Qt numbers the four arrow keys in a row: Left, Up, Right, Down. keyDown() relies on
            // getting no others, as it takes whatever is not one of the first three for Down.
            if (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down) {
                keyDown(key->key(), key->modifiers());
                return true;
            }
            if (IsPopupMenuKey(key->key(), key->modifiers())) {
                MainClientArea &controls = m_window.Controls();
                popup(controls.mapToGlobal(
                    QPoint(controls.Vcrosshair->x(), controls.Hcrosshair->y())));
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    // Outside crosshair mode the page handles its own mouse events.
    if (!m_window.chart().State.Crosshairs)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_yBox->setFocus();
        return true;
    default:
        return false;
    }
}

// Any button but the right one places the lines.
void ChartCrosshair::press(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        popup(event->globalPosition().toPoint());
        return;
    }
    const QPoint at =
        m_window.Controls().ChartPage->mapTo(&m_window.Controls(), event->position().toPoint());
    MainClientArea &controls = m_window.Controls();
    controls.Hcrosshair->move(controls.Hcrosshair->x(), at.y());
    controls.Vcrosshair->move(at.x(), controls.Vcrosshair->y());
    placeYBox(at.y());
    // DrawCrossHairs() may have hidden a line whose stored place was scrolled out of view.
    for (QWidget *widget :
         {static_cast<QWidget *>(controls.Hcrosshair), static_cast<QWidget *>(controls.Vcrosshair),
          static_cast<QWidget *>(m_yBox)})
        widget->show();
    // The loop below reads the first two panes without a further check. With fewer, the lines have
    // moved but the stored position stays as it was.
    const std::vector<PanePlace> panes = places();
    if (panes.size() < 2)
        return;
    m_x = ScaleXAt(panes[0], at.x());
    // Stays null when the press is outside both panes; DrawCrossHairs() then finds no pane for the
    // height and leaves the horizontal line where it is.
    m_pane = nullptr;
    // Only the price and the volume pane keep the crosshair's height.
    for (std::size_t i = 0; i < 2; ++i) {
        const QRectF &rect = panes[i].Rect;
        if (rect.top() < at.y() && at.y() < rect.bottom()) {
            m_pane = panes[i].Pane;
            m_y = ScaleYAt(panes[i], at.y());
            break;
        }
    }
}

void ChartCrosshair::popup(const QPoint &globalPosition)
{
    m_window.Menus().Popup(QStringLiteral("mnuCrosshair"), globalPosition);
}

void ChartCrosshair::move(QMouseEvent *event)
{
    // The left button must be the only one held: a drag with a second button down moves nothing.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint at =
        m_window.Controls().ChartPage->mapTo(&m_window.Controls(), event->position().toPoint());
    MainClientArea &controls = m_window.Controls();
    const std::vector<PanePlace> panes = places();
    if (panes.empty())
        return;
    const QRectF price = panes.front().Rect;
    // Each line has its own limits. The vertical one stays within the price pane's width; the
    // horizontal one may go below that pane, down to the scroll bar, so the value can come from a
    // lower pane.
    if (price.left() < at.x() && at.x() < price.right())
        controls.Vcrosshair->move(at.x(), controls.Vcrosshair->y());
    if (price.top() < at.y() && at.y() < controls.HScroll->y()) {
        controls.Hcrosshair->move(controls.Hcrosshair->x(), at.y());
        placeYBox(at.y());
        Chart &chart = m_window.chart();
        const PriceSeries *main = CurrentPriceSeriesOrNull();
        const float low = main ? LowAt(*main, chart.State.FirstDisplayPeriod) : NAN;
        m_yBox->setText(CrosshairText(
            ChartValueAtY(panes, at.y(), chart.State.PriceScale, low, CurrentViewOrNull())));
    }
    if (const int count = barCount())
        m_window.chart().SetCurrentPeriod(CrosshairPeriod(panes.front(), at.x(), count));
}

void ChartCrosshair::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    MainClientArea &controls = m_window.Controls();
    const std::vector<PanePlace> panes = places();
    Chart &chart = m_window.chart();
    // The number of displayed periods is a divisor below.
    if (panes.empty() || chart.State.DisplayPeriods <= 0)
        return;
    const PanePlace &price = panes.front();
    const float fine =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) ? FineStep : 1;
    const qreal across = price.Rect.width() / chart.State.DisplayPeriods * PeriodsPerStep / fine;
    const qreal down = m_window.MainWidget().height() / HeightsPerStep / fine;
    qreal x = controls.Vcrosshair->x();
    qreal y = controls.Hcrosshair->y();
    if (key == Qt::Key_Left)
        x -= across;
    else if (key == Qt::Key_Right)
        x += across;
    else if (key == Qt::Key_Up)
        y -= down;
    else
        y += down;
    const qreal first = PageXOf(price, float(chart.State.FirstDisplayPeriod));
    if (x < first) {
        x = first;
    } else if (x > price.Rect.right()) {
        // Past the right edge the line comes back to one scale unit inside it: with a pane 600
        // pixels wide and a scale width of 60, that is 10 pixels from the edge.
        x = price.Rect.right() - price.Rect.width() / price.Pane->ScaleWidth();
        controls.Vcrosshair->show();
    }
    // Taken from x before it is rounded to a whole pixel, which could fall in the neighbouring
    // period when periods are narrow.
    const int period = PeriodAt(ScaleXAt(price, x));
    controls.Vcrosshair->move(qRound(x), controls.Vcrosshair->y());
    y = std::clamp(y, price.Rect.top(), qreal(controls.HScroll->y()));
    controls.Hcrosshair->move(controls.Hcrosshair->x(), qRound(y));
    // Zero study periods means no limit. With 250 of them, a line moved to period 253 still moves,
    // but the current period stays.
    if (period <= chart.State.StudyPeriods || chart.State.StudyPeriods == 0)
        chart.SetCurrentPeriod(period);
}

// Turns the stored period and value into pixels with the scales of the moment, and hides a line
// that falls outside its pane.
void ChartCrosshair::DrawCrossHairs()
{
    MainClientArea &controls = m_window.Controls();
    const std::vector<PanePlace> panes = places();
    if (panes.empty())
        return;
    const PanePlace &price = panes.front();
    const int x = qRound(PageXOf(price, m_x));
    controls.Vcrosshair->move(x, controls.Vcrosshair->y());
    controls.Vcrosshair->setVisible(price.Rect.left() <= x && x <= price.Rect.right());
    // Stays true when the stored pane is not on the page, also when it was destroyed and the
    // QPointer became null: the horizontal line then shows at its old height.
    bool shown = true;
    for (const PanePlace &place : panes) {
        if (place.Pane != m_pane)
            continue;
        const int y = qRound(PageYOf(place, m_y));
        controls.Hcrosshair->move(controls.Hcrosshair->x(), y);
        shown = place.Rect.top() <= y && y <= place.Rect.bottom();
    }
    controls.Hcrosshair->setVisible(shown);
}

// Moves the line only: the stored period and the line's visibility stay as they are.
void ChartCrosshair::PositionVCrossHair()
{
    const std::vector<PanePlace> panes = places();
    if (panes.empty())
        return;
    MainClientArea &controls = m_window.Controls();
    controls.Vcrosshair->move(qRound(PageXOf(panes.front(), float(m_window.CurrentPeriod()))),
                              controls.Vcrosshair->y());
}

void RegisterCrosshairCommands(MainWindowHost &window)
{
    // Makes the crosshair now, so that it is connected to the chart before the mode is first
    // switched on.
    ChartCrosshair::Of(window);
    Chart &chart = window.chart();
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdToolsCrosshair"),
                        [&chart] { chart.SetCrosshairs(!chart.State.Crosshairs); });
    commands.SetCommand(QStringLiteral("mnuCrosshairZoom"), [&chart] { chart.ZoomIn(); });
    // These items have no code of their own: each triggers the command named beside it.
    const std::pair<const char *, const char *> forwarded[] = {
        {"mnuCrosshairExtendTrendlines", "mnuTrendlineExtendAll"},
        {"mnuCrosshairTrade", "mnuStdPortfolioTrade"},
        {"mnuCrosshairTickData", "mnuStdEditTickData"}};
    for (const auto &[item, command] : forwarded)
        commands.SetCommand(
            QLatin1String(item),
            [&commands, target = QString::fromLatin1(command)] { commands.Trigger(target); });
}

} // namespace korvale
