#pragma once

#include "platform/Canvas.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

namespace korvale {

// Shows a Canvas on screen and hands the person's input back in the canvas' terms: mouse
// positions in its scale, the runtime's button and shift masks (buttons 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt) and key codes (27 Esc, 46 Delete, 37-40 arrows,
// letters and digits as their capitals' codes). The canvas belongs to its owner; the widget
// gives it its own size in pixels at the screen's resolution. Keys without a runtime code
// (RuntimeKeys.h) go on to the parent as usual, and so does the release of a key pressed
// elsewhere. An item that takes the pointer keeps the presses on it, as a control over a
// picture would: the canvas hears nothing of them until the button is released. Resting the
// pointer on an item shows the item's tooltip.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasWidget(Canvas *canvas, QWidget *parent = nullptr);

    Canvas *canvas() const { return m_canvas; }
    // Gives the canvas the widget's size now. A hidden widget hears of a new size only when
    // it is shown; a host that moves it while hidden and draws before showing it calls this.
    void SyncCanvasSize();
    // The tooltip of the topmost shown item under a pixel that has one; empty for none.
    QString ToolTipAt(const QPointF &pixel) const;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    // The menu key or Shift+F10: what the right button opens, asked for from the keyboard.
    void MenuKey();
    void GotFocus();
    void LostFocus();
    // An item's own events; the item lives while the signal is delivered.
    void ItemMouseDown(CanvasItem *item, int button, int shift);
    void ItemClick(CanvasItem *item);
    void ItemDblClick(CanvasItem *item);

protected:
    bool event(QEvent *event) override;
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

    // Takes a press on an item that takes the pointer; false when there is none under it.
    bool pressItem(QMouseEvent *event, bool clicks);

    // The item that holds the pointer from its press to the release, found again by name
    // and index since its handlers may remove it; `clicks` is false after a double click.
    struct PressedItem
    {
        QString name;
        int index = 0;
        bool clicks = true;
    };
    std::optional<PressedItem> m_pressed;
    // The keys pressed while the widget had the focus and not yet released.
    QSet<int> m_keysDown;
    QPointer<Canvas> m_canvas;
};

} // namespace korvale
