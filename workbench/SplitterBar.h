#pragma once

#include <QFrame>

namespace korvale {

// A bar the person drags: the splitters of the main window and the dividers between its
// panes. It reports the mouse in twips relative to itself, with the runtime's button and
// shift masks (buttons 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt), and shows whether it
// is armed for a drag by its colour: the active caption's while armed, the button face's at
// rest. Its owner moves it.
class SplitterBar : public QFrame
{
    Q_OBJECT
public:
    // A vertical bar splits left from right, a horizontal one top from bottom.
    SplitterBar(Qt::Orientation orientation, const QString &name, QWidget *parent = nullptr);

    bool Armed() const { return m_armed; }
    void SetArmed(bool armed);

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void forward(QMouseEvent *event, void (SplitterBar::*signal)(int, int, float, float),
                 Qt::MouseButtons buttons);

    bool m_armed = false;
};

} // namespace korvale
