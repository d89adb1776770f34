#pragma once

#include <QObject>
#include <functional>

class QFrame;

namespace plxr {

// The vertical divider of a two-pane dialog: pressed it takes the colour of an inactive title
// bar and comes to the front, moves sideways with the pointer while the left button is held
// (unless its left edge would lie beyond 3200 twips from the window's right), and let go it
// takes the button colour again and calls `dropped`, which places the panes anew.
class PaneDivider : public QObject
{
    Q_OBJECT
public:
    // `outerWidth` answers the window's outer width in twips.
    PaneDivider(QFrame *divider, std::function<float()> outerWidth, std::function<void()> dropped);

    bool Dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(bool pressed);

    QFrame *m_divider;
    std::function<float()> m_outerWidth;
    std::function<void()> m_dropped;
    bool m_dragging = false;
};

} // namespace plxr
