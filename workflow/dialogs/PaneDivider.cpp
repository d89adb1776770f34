/*
 * Makes a plain frame draggable by filtering its mouse events. A press starts the drag, moves
 * shift only the frame itself, and the release hands over to m_dropped, which may then place the
 * panes. The object is a child of the frame and is deleted with it.
 */
#include "workflow/dialogs/PaneDivider.h"

#include "core/TwipRect.h"
#include "workflow/dialogs/DialogLayouts.h"

#include <QFrame>
#include <QMouseEvent>

namespace plxr {

PaneDivider::PaneDivider(QFrame *divider, std::function<float()> outerWidth,
                         std::function<void()> dropped)
    : QObject(divider), m_divider(divider), m_outerWidth(std::move(outerWidth)),
      m_dropped(std::move(dropped))
{
    divider->setCursor(Qt::SplitHCursor);
    // Without this the Window colour that paint sets would not be filled in.
    divider->setAutoFillBackground(true);
    divider->installEventFilter(this);
    paint(false);
}

void PaneDivider::paint(bool pressed)
{
    QPalette palette = m_divider->palette();
    palette.setColor(QPalette::Window, pressed
                                           ? palette.color(QPalette::Inactive, QPalette::Highlight)
                                           : palette.color(QPalette::Button));
    m_divider->setPalette(palette);
}

bool PaneDivider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_divider)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        paint(true);
        m_divider->raise();
        return true;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            return true;
        const QRectF divider = korvale::PixelsToTwipRect(m_divider->geometry());
        // The pointer's position is relative to the divider, so the divider's own left edge goes
        // in with it. No value means the divider stays where it is.
        if (const auto left = DraggedDividerLeft(
                float(divider.left()), korvale::vb::PixelsToTwips(float(mouse->position().x())),
                m_outerWidth()))
            m_divider->move(qRound(korvale::vb::TwipsToPixels(*left)), m_divider->y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return true;
        // Cleared before the callback, so that Dragging already answers false while the panes are
        // placed.
        m_dragging = false;
        paint(false);
        m_dropped();
        return true;
    default:
        return false;
    }
}

} // namespace plxr
