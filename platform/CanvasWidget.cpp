#include "platform/CanvasWidget.h"

#include "platform/Canvas.h"
#include "platform/RuntimeKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
}

void CanvasWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_canvas)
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

void CanvasWidget::mousePressEvent(QMouseEvent *event)
{
    forwardMouse(event, &CanvasWidget::MouseDown, event->button());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    forwardMouse(event, &CanvasWidget::MouseMove, event->buttons());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    forwardMouse(event, &CanvasWidget::MouseUp, event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    forwardMouse(event, &CanvasWidget::MouseDown, event->button());
}

void CanvasWidget::keyPressEvent(QKeyEvent *event)
{
    if (const int code = RuntimeKeyCode(event->key()))
        emit KeyDown(code, RuntimeShift(event->modifiers()));
    else
        QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (const int code = RuntimeKeyCode(event->key()))
        emit KeyUp(code, RuntimeShift(event->modifiers()));
    else
        QWidget::keyReleaseEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit GotFocus();
}

void CanvasWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit LostFocus();
}

} // namespace korvale
