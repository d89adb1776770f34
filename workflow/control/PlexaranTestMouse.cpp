/*
 * Filters the canvas' mouse events outside design mode and hands those that concern a node to the
 * control. eventFilter turns the position into twips, then press, doubleClick or hover looks for
 * the node through nodeIn, which goes from the element under the point to the model object named
 * by its tag. Answering true keeps the event from the canvas; answering false lets it go on.
 * Nothing is remembered from one event to the next.
 */
#include "workflow/control/PlexaranTestMouse.h"

#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"

#include <QMouseEvent>

namespace plxr {

PlexaranTestMouse::PlexaranTestMouse(Plexaran &control, DiagramCanvas &canvas)
    : QObject(&control), m_control(control), m_canvas(canvas)
{
    // Without tracking, Qt reports moves only while a button is held, and hover would miss the
    // plain ones.
    m_canvas.setMouseTracking(true);
    m_canvas.installEventFilter(this);
    // The hand belongs to test mode only.
    connect(&control, &Plexaran::UseModeChange, this, [this](qint32 useMode) {
        if (useMode == plxDesign)
            m_canvas.unsetCursor();
    });
}

bool PlexaranTestMouse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_canvas || m_control.UseMode() == plxDesign || !m_control.Workflow())
        return false;
    const QEvent::Type type = event->type();
    // Releases pass to the canvas even after a press was kept from it. Qt sends a press before
    // each double click, so TestNodePress has already run when TestPlaceDoubleClick is called.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove)
        return false;
    // The three types let through above are all delivered as QMouseEvent, which the unchecked cast
    // relies on.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF point = m_canvas.Mapping().ToTwips(mouse->position());
    if (type == QEvent::MouseButtonPress)
        return press(point, mouse->button(), mouse->globalPosition().toPoint());
    if (type == QEvent::MouseButtonDblClick)
        return doubleClick(point);
    hover(point);
    return false;
}

std::shared_ptr<Object> PlexaranTestMouse::nodeIn(const QString &array, const QPointF &point) const
{
    // Any name other than that of the image array selects the labels.
    const ElementArray &elements =
        array == m_canvas.ctlImage.Name() ? m_canvas.ctlImage : m_canvas.ctlLabel;
    // Later elements lie above earlier ones.
    for (auto it = elements.Elements().rbegin(); it != elements.Elements().rend(); ++it) {
        const DiagramElement *element = it->second;
        // Index 0 is passed over here and in press, so that element is never hit.
        if (it->first == 0 || !element->Visible() || !element->Bounds().contains(point))
            continue;
        try {
            std::shared_ptr<Object> object = m_control.GetPLXRObject(element->Tag());
            // An object of another kind does not end the search; a node lying beneath it can still
            // be found.
            if (dynamic_cast<Place *>(object.get()) || dynamic_cast<Transition *>(object.get()))
                return object;
        } catch (const korvale::Error &) {
            // An element whose tag names nothing belongs to no node.
        }
    }
    return nullptr;
}

std::shared_ptr<Object> PlexaranTestMouse::NodeAt(const QPointF &point) const
{
    return nodeIn(m_canvas.ctlImage.Name(), point);
}

std::shared_ptr<Object> PlexaranTestMouse::CaptionAt(const QPointF &point) const
{
    return nodeIn(m_canvas.ctlLabel.Name(), point);
}

bool PlexaranTestMouse::press(const QPointF &point, Qt::MouseButton button, const QPoint &globalPos)
{
    // Nodes are asked for first, so a picture wins over a label that covers the same point.
    if (const auto node = NodeAt(point)) {
        m_control.TestNodePress(node, button, globalPos);
        return true;
    }
    // Labels and the left button on the empty canvas are the canvas' own.
    if (button != Qt::RightButton)
        return false;
    // A right press on any visible label goes on to the canvas, whether or not the label belongs
    // to a node.
    for (const auto &entry : m_canvas.ctlLabel.Elements())
        if (entry.first != 0 && entry.second->Visible() && entry.second->Bounds().contains(point))
            return false;
    m_control.TestCanvasRightPress(point, globalPos);
    return true;
}

bool PlexaranTestMouse::doubleClick(const QPointF &point)
{
    std::shared_ptr<Object> node = NodeAt(point);
    // A place's caption stands for the place in test mode.
    if (!node && m_control.UseMode() == plxTest)
        node = CaptionAt(point);
    // Null for a transition as well as for no node, so a double click there is left to the canvas.
    auto *place = dynamic_cast<Place *>(node.get());
    if (!place)
        return false;
    // The selector may run its own event loop inside this call; node holds a share of the place
    // until it returns.
    m_control.TestPlaceDoubleClick(*place);
    return true;
}

// Over an enabled transition, or a place that holds a token, the pointer shows that a click
// acts there.
void PlexaranTestMouse::hover(const QPointF &point)
{
    // Only pictures and connectors count: over a caption the pointer stays plain.
    const std::shared_ptr<Object> node = NodeAt(point);
    const auto *transition = dynamic_cast<const Transition *>(node.get());
    const auto *place = dynamic_cast<const Place *>(node.get());
    const bool acts =
        (transition && transition->Enabled()) || (place && !place->Tokens().IsEmpty());
    if (acts)
        m_canvas.setCursor(Qt::PointingHandCursor);
    else
        m_canvas.unsetCursor();
}

} // namespace plxr
