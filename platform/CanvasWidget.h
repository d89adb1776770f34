#pragma once

#include "platform/Canvas.h"

#include <QPointer>
#include <QWidget>

namespace korvale {

// Shows a Canvas on screen and hands the person's input back in the canvas' terms: mouse
// positions in its scale, the runtime's button and shift masks (buttons 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt) and key codes (27 Esc, 46 Delete, 37-40 arrows,
// letters and digits as their capitals' codes). The canvas belongs to its owner; the widget
// gives it its own size in pixels at the screen's resolution. Keys without a runtime code
// (RuntimeKeys.h) go on to the parent as usual.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasWidget(Canvas *canvas, QWidget *parent = nullptr);

    Canvas *canvas() const { return m_canvas; }

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void GotFocus();
    void LostFocus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void forwardMouse(QMouseEvent *event, void (CanvasWidget::*signal)(int, int, float, float),
                      Qt::MouseButtons buttons);

    QPointer<Canvas> m_canvas;
};

} // namespace korvale
