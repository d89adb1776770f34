#include "platform/CanvasWidget.h"

#include "platform/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvale {

namespace {

int runtimeButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int runtimeShiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

CanvasWidget::CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), m_canvas(canvas)
{
    setObjectName(canvas->Name());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(canvas, &Canvas::Changed, this, qOverload<>(&QWidget::update));
    connect(canvas, &Canvas::FocusRequested, this, [this] { setFocus(); });
}

int CanvasWidget::RuntimeKeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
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
    emit(this->*signal)(runtimeButtons(buttons), runtimeShiftMask(event->modifiers()),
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
        emit KeyDown(code, runtimeShiftMask(event->modifiers()));
    else
        QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (const int code = RuntimeKeyCode(event->key()))
        emit KeyUp(code, runtimeShiftMask(event->modifiers()));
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
