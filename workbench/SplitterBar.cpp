#include "workbench/SplitterBar.h"

#include "platform/RuntimeKeys.h"
#include "platform/VB.h"

#include <QMouseEvent>

namespace korvale {

SplitterBar::SplitterBar(Qt::Orientation orientation, const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void SplitterBar::SetArmed(bool armed)
{
    m_armed = armed;
    setBackgroundRole(armed ? QPalette::Highlight : QPalette::Button);
    if (armed)
        raise();
}

void SplitterBar::forward(QMouseEvent *event, void (SplitterBar::*signal)(int, int, float, float),
                          Qt::MouseButtons buttons)
{
    const QPointF at = event->position();
    emit(this->*signal)(RuntimeButtons(buttons), RuntimeShift(event->modifiers()),
                        vb::PixelsToTwips(float(at.x())), vb::PixelsToTwips(float(at.y())));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    forward(event, &SplitterBar::MouseDown, event->button());
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    forward(event, &SplitterBar::MouseMove, event->buttons());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    forward(event, &SplitterBar::MouseUp, event->button());
}

} // namespace korvale
