#include "chart/ChartWidget.h"

#include "chart/Chart.h"
#include "platform/CanvasWidget.h"
#include "platform/RuntimeKeys.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace korvale {

namespace {

// Shares of the page's height: the price pane takes the most, the volume pane and each
// indicator pane less.
constexpr int PriceStretch = 5;
constexpr int VolumeStretch = 2;
constexpr int IndicatorStretch = 2;
// A notch of the wheel, in eighths of a degree: with Ctrl, each zooms once.
constexpr int WheelNotch = 120;

} // namespace

ChartWidget::ChartWidget(Chart &chart, QWidget *parent)
    : QWidget(parent), m_chart(chart), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ChartPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(DividerPixels);
    addPane(chart.PriceChart(), PriceStretch);
    addPane(chart.VolumeChart(), VolumeStretch);
    for (int i = 1; i <= chart.IndicatorChartCount(); ++i)
        addPane(chart.IndicatorChart(i), IndicatorStretch);
    connect(&chart, &Chart::IndicatorChartLoaded, this,
            [this](Canvas *pane) { addPane(pane, IndicatorStretch); });
    connect(&chart, &Chart::IndicatorChartUnloading, this, &ChartWidget::removePane);
    connect(&chart, &Chart::ToolChanged, this,
            [this] { SetPanesEnabled(!m_chart.State.Crosshairs); });
}

// The panes go with the widget's children, after the widget: the focus they lose then must
// no longer reach the chart.
ChartWidget::~ChartWidget()
{
    for (CanvasWidget *pane : m_panes)
        pane->disconnect(this);
}

void ChartWidget::removePane(const Canvas *pane)
{
    const auto found = std::find_if(m_panes.begin(), m_panes.end(), [pane](CanvasWidget *widget) {
        return widget->canvas() == pane;
    });
    if (found == m_panes.end())
        return;
    delete *found;
    m_panes.erase(found);
}

bool ChartWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
        if (auto *widget = qobject_cast<CanvasWidget *>(watched))
            return dragEvent(widget, event);
    }
    if (event->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent *>(event));
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void ChartWidget::wheel(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        if (turn >= WheelNotch)
            m_chart.ZoomIn();
        else if (turn <= -WheelNotch)
            m_chart.ZoomOut();
        return;
    }
    // The wheel moves the window as it moves the scroll bar under the panes.
    const qint64 step =
        m_wheel.Step(turn, 1, m_chart.ScrollPage(), QApplication::wheelScrollLines());
    if (step != 0)
        m_chart.ScrollBy(step);
}

void ChartWidget::SetPanesEnabled(bool enabled)
{
    for (CanvasWidget *widget : m_panes)
        widget->setEnabled(enabled);
}

CanvasWidget *ChartWidget::PaneWidget(const Canvas *pane) const
{
    for (CanvasWidget *widget : m_panes)
        if (widget->canvas() == pane)
            return widget;
    return nullptr;
}

void ChartWidget::PlacePanes(const QList<QRect> &panes)
{
    delete m_layout;
    m_layout = nullptr;
    for (std::size_t i = 0; i < m_panes.size() && i < std::size_t(panes.size()); ++i) {
        m_panes[i]->setGeometry(panes[qsizetype(i)]);
        // Hidden while a deferred redraw waits, the pane is drawn before it is shown.
        m_panes[i]->SyncCanvasSize();
    }
}

void ChartWidget::addPane(Canvas *pane, int stretch)
{
    auto *widget = new CanvasWidget(pane, this);
    // In crosshair mode the window, not the panes, takes the mouse.
    widget->setEnabled(!m_chart.State.Crosshairs);
    if (m_layout)
        m_layout->addWidget(widget, stretch);
    else
        widget->show();
    m_panes.push_back(widget);
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
    connect(widget, &CanvasWidget::Click, this, [this, pane] { m_chart.PaneClick(*pane); });
    connect(widget, &CanvasWidget::KeyDown, this,
            [this](int keyCode, int) { m_chart.ScrollByKey(keyCode); });
    connect(widget, &CanvasWidget::KeyUp, this,
            [this, pane](int keyCode, int shift) { m_chart.PaneKeyUp(*pane, keyCode, shift); });
    connect(widget, &CanvasWidget::MenuKey, this, [this, widget, pane] {
        m_chart.PaneMenuKey(*pane, widget->mapToGlobal(widget->rect().center()));
    });
    connect(widget, &CanvasWidget::LostFocus, this, [this, pane] { m_chart.PaneLostFocus(*pane); });
    connect(widget, &CanvasWidget::MouseDown, this,
            [this, widget, pane](int button, int shift, float x, float y) {
                if (m_chart.StartsSeriesDrag(*pane, button, shift))
                    startSeriesDrag(widget, *pane);
                else
                    m_chart.PaneMouseDown(*pane, button, shift, x, y);
            });
    connect(widget, &CanvasWidget::ItemMouseDown, this, [this](CanvasItem *item, int button, int) {
        m_chart.Host().MarkerMouseDown(*item, button);
    });
    connect(widget, &CanvasWidget::ItemClick, this,
            [this](CanvasItem *item) { m_chart.Host().MarkerClick(*item); });
    connect(widget, &CanvasWidget::ItemDblClick, this,
            [this](CanvasItem *item) { m_chart.Host().MarkerDblClick(*item); });
    connect(widget, &CanvasWidget::MouseMove, this,
            [this, pane](int button, int shift, float x, float y) {
                m_chart.PaneMouseMove(*pane, button, shift, x, y);
            });
    connect(widget, &CanvasWidget::MouseUp, this,
            [this, pane](int button, int shift, float x, float y) {
                m_chart.PaneMouseUp(*pane, button, shift, x, y);
            });
}

void ChartWidget::startSeriesDrag(CanvasWidget *widget, Canvas &pane)
{
    auto *drag = new QDrag(widget);
    auto *data = new QMimeData;
    data->setText(m_chart.StartSeriesDrag(pane));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    // Dropped anywhere but on an indicator pane: the panes take drops again.
    m_chart.SeriesDragCancelled();
}

bool ChartWidget::dragEvent(CanvasWidget *widget, QEvent *event)
{
    Canvas *pane = widget->canvas();
    auto *drop = static_cast<QDropEvent *>(event);
    // Only objects dragged inside the program are dropped (the chart holds which): a drag
    // of one of its widgets, or a series move by its text.
    const bool ours =
        drop->source() || drop->mimeData()->text().startsWith(QLatin1String("IndicatorChart("));
    if (!pane || !ours || !m_chart.DragObject() || !m_chart.AcceptsDrops(*pane)) {
        drop->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop)
        m_chart.Drop(*pane, RuntimeShift(drop->modifiers()));
    drop->setDropAction(drop->proposedAction());
    drop->accept();
    return true;
}

} // namespace korvale
