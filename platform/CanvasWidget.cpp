#include "platform/CanvasWidget.h"

#include "platform/Canvas.h"
#include "platform/FocusFrame.h"
#include "platform/RuntimeKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

namespace korvale {

CanvasWidget::CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), m_canvas(canvas)
{
    setObjectName(canvas->Name());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(canvas, &Canvas::Changed, this, qOverload<>(&QWidget::update));
    connect(canvas, &Canvas::FocusRequested, this, [this] { setFocus(); });
}

void CanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_canvas)
        return;
    painter.drawImage(0, 0, m_canvas->Image());
    m_canvas->PaintItems(painter);
    if (hasFocus())
        DrawFocusFrame(painter, rect(), palette());
}

void CanvasWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_canvas)
        m_canvas->Resize(size(), logicalDpiX());
}

void CanvasWidget::SyncCanvasSize()
{
    if (m_canvas && m_canvas->PixelSize() != size())
        m_canvas->Resize(size(), logicalDpiX());
}

void CanvasWidget::forwardMouse(QMouseEvent *event,
                                void (CanvasWidget::*signal)(int, int, float, float),
                                Qt::MouseButtons buttons)
{
    if (!m_canvas)
        return;
    const QPointF at = event->position();
    emit(this->*signal)(RuntimeButtons(buttons), RuntimeShift(event->modifiers()),
                        m_canvas->ScaleX(at.x()), m_canvas->ScaleY(at.y()));
}

QString CanvasWidget::ToolTipAt(const QPointF &pixel) const
{
    if (!m_canvas)
        return {};
    const CanvasItem *item = m_canvas->ItemAt(
        pixel, [](const CanvasItem &candidate) { return !candidate.ToolTip.isEmpty(); });
    return item ? item->ToolTip : QString();
}

bool CanvasWidget::pressItem(QMouseEvent *event, bool clicks)
{
    if (!m_canvas)
        return false;
    CanvasItem *item = m_canvas->ItemAt(
        event->position(), [](const CanvasItem &candidate) { return candidate.TakesPointer(); });
    if (!item)
        return false;
    m_pressed = PressedItem{item->Name(), item->Index(), clicks};
    if (clicks)
        emit ItemMouseDown(item, RuntimeButtons(event->button()), RuntimeShift(event->modifiers()));
    else
        emit ItemDblClick(item);
    return true;
}

void CanvasWidget::mousePressEvent(QMouseEvent *event)
{
    if (!pressItem(event, true))
        forwardMouse(event, &CanvasWidget::MouseDown, event->button());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        forwardMouse(event, &CanvasWidget::MouseMove, event->buttons());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (const std::optional<PressedItem> pressed = std::exchange(m_pressed, std::nullopt)) {
        CanvasItem *item = m_canvas ? m_canvas->Item(pressed->name, pressed->index) : nullptr;
        if (pressed->clicks && event->button() == Qt::LeftButton && item && item->Visible() &&
            item->HitTest(event->position()))
            emit ItemClick(item);
        return;
    }
    forwardMouse(event, &CanvasWidget::MouseUp, event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

// The second press of a double click: on an item, its double click (the left button) or a
// press of its own; the release that follows a double click is no click.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (pressItem(event, event->button() != Qt::LeftButton))
        return;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    forwardMouse(event, &CanvasWidget::MouseDown, event->button());
}

bool CanvasWidget::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString tip = ToolTipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

void CanvasWidget::keyPressEvent(QKeyEvent *event)
{
    if (IsPopupMenuKey(event->key(), event->modifiers())) {
        emit MenuKey();
        return;
    }
    const int code = RuntimeKeyCode(event->key());
    if (!code) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_keysDown.insert(event->key());
    emit KeyDown(code, RuntimeShift(event->modifiers()));
}

// Only a key pressed here comes up here: the Esc that closed a dialog over the window is
// released over the pane, and must not act on the chart.
void CanvasWidget::keyReleaseEvent(QKeyEvent *event)
{
    const int code = RuntimeKeyCode(event->key());
    if (code && m_keysDown.remove(event->key()))
        emit KeyUp(code, RuntimeShift(event->modifiers()));
    else
        QWidget::keyReleaseEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    emit GotFocus();
}

void CanvasWidget::focusOutEvent(QFocusEvent *event)
{
    m_keysDown.clear();
    QWidget::focusOutEvent(event);
    update();
    emit LostFocus();
}

} // namespace korvale
