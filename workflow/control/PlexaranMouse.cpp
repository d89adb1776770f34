/*
 * Turns mouse events into changes of the selection, the diagram and the arc being drawn.
 * canvasMouse takes the events of the canvas itself, elementMouse those of an element, which it
 * routes by array name. A press leaves state that the moves and the release read: m_currentX and
 * m_currentY anchor the rubber band, m_grab holds the point where an element was gripped, and
 * m_arcDrawing diverts moves and presses to the arc. A node drag moves whatever m_selection holds,
 * so the press has to settle the selection before the first move arrives.
 */
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/Plexaran.h"
#include "workflow/control/SegmentHit.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <QCursor>
#include <QMenu>

// The mouse on the canvas in design mode: selecting, the rubber band, moving nodes, labels and
// bend points, drawing arcs, the popups.
namespace plxr {

namespace {

// Gives the image in the form in which elementMouse receives elements, so nodePress can compare
// the two pointers. An empty image gives null.
DiagramElement *elementOf(const std::unique_ptr<CanvasImage> &image)
{
    return dynamic_cast<DiagramElement *>(image.get());
}

} // namespace

// GetPLXRObject throws for a recognised key when no workflow is attached and returns null for a
// key of no known kind. Both end as null here, so callers have one case to test.
std::shared_ptr<Object> Plexaran::objectOf(const DiagramElement &element) const
{
    try {
        return GetPLXRObject(element.Tag());
    } catch (const korvale::Error &) {
        return nullptr;
    }
}

// QMenu::popup returns at once, so the RightClick signal that the press handlers emit afterwards
// goes out while the menu is still open.
void Plexaran::popUp(QMenu *menu)
{
    menu->popup(QCursor::pos());
}

void Plexaran::keyboardPopup()
{
    QMenu *menu = nullptr;
    if (UseMode() == plxDesign)
        menu = m_menus->mnuDesignPopup;
    else if (UseMode() == plxTest)
        menu = m_menus->mnuTestPopup;
    // A mode other than design and test has left menu null, so nothing opens in it.
    if (!m_enablePopups || !menu)
        return;
    const QPointF at =
        m_currentControl ? m_currentControl->Bounds().center() : QPointF(m_currentX, m_currentY);
    // The point is in diagram units and has to become a widget pixel before it can be tested
    // against the canvas. One that lies outside falls back to the middle of the canvas, so the
    // menu still opens over the diagram.
    QPoint pixel = m_canvas->Mapping().ToPixel(at).toPoint();
    if (!m_canvas->rect().contains(pixel))
        pixel = m_canvas->rect().center();
    menu->popup(m_canvas->mapToGlobal(pixel));
}

// Index 0 of ctlLine is the rubber line that drawRubberLine uses, so it is passed over, as are
// hidden lines. Where segments overlap, the first hit in the order of Elements() wins.
DiagramElement *Plexaran::hitSegment(float x, float y) const
{
    for (const auto &[index, element] : m_canvas->ctlLine.Elements()) {
        const auto *line = dynamic_cast<const LineElement *>(element);
        if (index > 0 && line && line->Visible() &&
            SegmentHit({x, y}, QLineF(line->X1(), line->Y1(), line->X2(), line->Y2())))
            return element;
    }
    return nullptr;
}

void Plexaran::canvasMouse(MouseAction action, int button, int, float x, float y)
{
    switch (action) {
    case MouseAction::Press:
        canvasPress(button, x, y);
        break;
    case MouseAction::Move:
        canvasMove(button, x, y);
        break;
    case MouseAction::Release:
        canvasRelease();
        break;
    case MouseAction::DoubleClick:
        break;
    }
}

void Plexaran::canvasPress(int button, float x, float y)
{
    // Kept for either button: a left press needs the point as the fixed corner of the band, and
    // keyboardPopup falls back on it when no element is current.
    m_currentX = x;
    m_currentY = y;
    if (button == 1) {
        MultiSelectOn = false;
        // The band restarts with no size at the press. canvasMove is what shows it, so a click
        // without a move leaves canvasRelease no band to collect from.
        m_canvas->SetMultiSelect(QRectF(x, y, 0, 0));
        m_bandArmed = true;
        SetSelection(nullptr);
        m_focusFrame->SetSelectedControl(nullptr);
        // This press met no node that could end the arc. It is passed on as key 27, and the
        // segment test below is skipped.
        if (m_arcDrawing) {
            KeyDown(27, 0);
            return;
        }
        // SetCurrentControl also adds the segment's object to m_selection, and canvasMove starts
        // no band while the selection holds something, so a drag that begins on a line draws none.
        if (DiagramElement *segment = hitSegment(x, y)) {
            SetCurrentControl(segment);
        } else {
            SetCurrentControl(nullptr);
            emit Selected(this);
        }
    } else if (button == 2) {
        if (m_enablePopups && UseMode() == plxDesign)
            popUp(m_menus->mnuDesignPopup);
        else if (m_enablePopups && UseMode() == plxTest)
            popUp(m_menus->mnuTestPopup);
        emit RightClick(this);
    }
}

void Plexaran::canvasMove(int button, float x, float y)
{
    if (m_arcDrawing) {
        if (m_currentControl)
            drawRubberLine(x, y);
        return;
    }
    // canvasPress arms the band, so a drag that began on an element does not start one here.
    if (button != 1 || !m_bandArmed || !m_selection->IsEmpty())
        return;
    const QPointF from(m_currentX, m_currentY);
    // The corners are sorted because the pointer may go up or left of the press. Pressed at (500,
    // 400) with the pointer now at (200, 600), the band runs from (200, 400) to (500, 600).
    m_canvas->SetMultiSelect(
        QRectF(QPointF(std::min<qreal>(x, from.x()), std::min<qreal>(y, from.y())),
               QPointF(std::max<qreal>(x, from.x()), std::max<qreal>(y, from.y()))));
    m_canvas->SetMultiSelectVisible(true);
}

// The band is read before it is hidden, and MultiSelectOn is derived last, from the selection that
// results. It is true even for a single object; nodePress relies on it to keep a banded group
// together.
void Plexaran::canvasRelease()
{
    m_bandArmed = false;
    if (m_canvas->MultiSelectVisible()) {
        SetSelection(GetSelections());
        m_canvas->SetMultiSelectVisible(false);
    }
    MultiSelectOn = !m_selection->IsEmpty();
    m_canvas->unsetCursor();
}

// The line runs from the out connector of the current node to the pointer. A lookup that throws
// and an object that is not a Node, such as a Notation, both leave node null and end the drawing.
void Plexaran::drawRubberLine(float x, float y)
{
    Node *node = nullptr;
    try {
        node = dynamic_cast<Node *>(GetPLXRObject(m_currentControl->Tag()).get());
    } catch (const korvale::Error &) {
    }
    if (!node) {
        // The drawing ends with the message rather than repeat it at every move.
        endArcDrawing();
        ShowMessage(QStringLiteral("Select a transition or a place first."));
        SetUseMode(plxDesign);
        return;
    }
    auto *line = static_cast<LineElement *>(m_canvas->ctlLine.Item(0));
    if (node->OutConnector)
        node->OutConnector->SetVisible(true);
    line->SetX1(OutConnectorX(*node));
    line->SetY1(OutConnectorY(*node));
    line->SetX2(x);
    line->SetY2(y);
    line->SetVisible(true);
}

void Plexaran::endArcDrawing()
{
    m_arcDrawing = false;
    static_cast<LineElement *>(m_canvas->ctlLine.Item(0))->SetVisible(false);
    m_canvas->unsetCursor();
}

// Labels, bend point handles, expanders and roles trees are told apart by array name before any
// tag is looked up. Whatever remains must resolve to a Node, otherwise the event is dropped.
void Plexaran::elementMouse(MouseAction action, DiagramElement *element, int button, int shift,
                            float x, float y)
{
    const QString array = element->ArrayName();
    if (array == QLatin1String("ctlLabel"))
        return labelMouse(action, *element, button, x, y);
    if (array == QLatin1String("ctlHandle"))
        return handleMouse(action, *element, button, x, y);
    if (array == QLatin1String("imgRoles")) {
        if (action == MouseAction::Release)
            expanderClick(*element);
        return;
    }
    if (array == QLatin1String("tvwContents"))
        return rolesPress(*element, button, x, y);
    const std::shared_ptr<Object> object = objectOf(*element);
    auto *node = dynamic_cast<Node *>(object.get());
    if (!node)
        return;
    switch (action) {
    case MouseAction::Press:
        nodePress(*element, *node, button, shift, x, y);
        break;
    case MouseAction::Move:
        nodeMove(button, x, y);
        break;
    case MouseAction::Release:
        m_focusFrame->hide();
        ExtendScrollMinimum();
        break;
    case MouseAction::DoubleClick:
        if (auto *transition = dynamic_cast<Transition *>(node))
            emit TransitionDblClick(transition);
        break;
    }
}

// While an arc is being drawn, a press with any button ends it: the current control is its source
// and this node its target. Otherwise only design mode reacts, the left button selecting and
// gripping, the right one opening the popup.
void Plexaran::nodePress(DiagramElement &picture, Node &node, int button, int shift, float x,
                         float y)
{
    m_focusFrame->SetSelectedControl(nullptr);
    if (m_arcDrawing) {
        // Stays null when the target is the start place, when no source is current or when
        // InsertArc throws. The drawing still ends then, but ArcInserted is not emitted.
        std::shared_ptr<Arc> arc;
        if (m_workflow && m_workflow->StartPlace.get() == &node) {
            ShowMessage(QStringLiteral("An arc can not end at the start place."));
        } else if (m_currentControl) {
            try {
                arc = InsertArc(GetPLXRObject(m_currentControl->Tag()).get(), &node);
            } catch (const korvale::Error &e) {
                ShowMessage(e.Description);
            }
            if (arc) {
                arc->SetVisible(true);
                arc->Draw();
            }
        }
        endArcDrawing();
        SetSelection(nullptr);
        if (arc)
            emit ArcInserted(arc.get());
        return;
    }
    if (UseMode() != plxDesign)
        return;
    DiagramElement *image = elementOf(node.Image);
    if (button == 1) {
        // With three nodes banded, a plain press on one of them keeps all three, so the drag moves
        // the group; a press on a fourth clears them first. With shift nonzero nothing is cleared
        // and the node joins the selection.
        if (shift == 0 && (!node.Selected() || !MultiSelectOn))
            SetSelection(nullptr);
        // A press on another picture of the node, such as a connector, clears the selection, so a
        // drag from there moves nothing.
        if (&picture == image)
            SetCurrentControl(&picture);
        else
            SetSelection(nullptr);
        m_grab = QPointF(x, y);
    } else if (button == 2 && image) {
        // The stored point moves to 300 units right of and below the picture: a box ending at
        // (1500, 900) gives (1800, 1200).
        const QRectF box = image->Bounds();
        m_currentX = float(box.right() + 300);
        m_currentY = float(box.bottom() + 300);
        // The popup offers what applies to the node pressed.
        m_currentObject = GetPLXRObject(node.Key);
        SetCurrentControl(image);
        if (m_enablePopups)
            popUp(m_menus->mnuDesignPopup);
        emit RightClick(&node);
    }
}

void Plexaran::nodeMove(int button, float x, float y)
{
    if (button == 1)
        SetDirty(true);
    if (UseMode() != plxDesign || m_moving)
        return;
    // A move event that arrives while this one is still being applied is dropped by the test
    // above, so one step is not applied inside another.
    m_moving = true;
    if (!m_lockControls && button == 1 && !m_arcDrawing && m_workflow) {
        m_workflow->SetDirty(true);
        // x and y are measured within the pressed picture, which travels with its node, so the
        // distance from m_grab is the step still to make. Gripped at x 120 with the pointer now at
        // 150, the step is 30 and a node at Left 1000 goes to 1030.
        moveSelection(float(x - m_grab.x()), float(y - m_grab.y()));
    }
    m_moving = false;
}

// Nodes, bend points and notations move; a selected object of another kind, such as an arc
// segment, is passed over.
void Plexaran::moveSelection(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (const auto &entry : *m_selection) {
        Object *object = entry.value.get();
        try {
            if (auto *node = dynamic_cast<Node *>(object)) {
                node->SetLeft(node->Left() + dx);
                node->SetTop(node->Top() + dy);
            } else if (auto *elbow = dynamic_cast<Elbow *>(object)) {
                elbow->SetLeft(elbow->Left() + dx);
                elbow->SetTop(elbow->Top() + dy);
            } else if (auto *note = dynamic_cast<Notation *>(object)) {
                note->SetLeft(korvale::vb::CLng(note->Left() + dx));
                note->SetTop(korvale::vb::CLng(note->Top() + dy));
            }
        } catch (const korvale::Error &) {
            // An object that cannot move stays; the others move.
        }
    }
}

void Plexaran::labelMouse(MouseAction action, DiagramElement &label, int button, float x, float y)
{
    auto *box = dynamic_cast<CanvasBox *>(&label);
    const bool design = UseMode() == plxDesign;
    switch (action) {
    case MouseAction::Press:
        if (!design)
            return;
        if (button == 2) {
            popUp(m_menus->mnuDesignPopup);
        } else if (!m_lockControls) {
            SetSelection(nullptr);
            SetCurrentControl(&label);
            m_focusFrame->SetSelectedControl(&label);
            m_grab = QPointF(x, y);
        }
        return;
    case MouseAction::Move:
        if (design && !m_lockControls && button == 1 && box) {
            // Only the box moves during the drag. The object behind the label gets its new
            // position or offset from labelReleased.
            box->SetLeft(float(box->Left() + x - m_grab.x()));
            box->SetTop(float(box->Top() + y - m_grab.y()));
            m_focusFrame->FrameControl();
        }
        return;
    case MouseAction::Release:
        labelReleased(label, objectOf(label), x, y);
        return;
    case MouseAction::DoubleClick:
        if (design)
            m_focusFrame->Edit();
        return;
    }
}

void Plexaran::labelReleased(DiagramElement &label, const std::shared_ptr<Object> &object, float x,
                             float y)
{
    auto *box = dynamic_cast<CanvasBox *>(&label);
    if (!box || !object)
        return;
    // The moves have already carried the label along, so the difference from m_grab is just the
    // remainder since the last one.
    const QPointF dropped(box->Left() + x - m_grab.x(), box->Top() + y - m_grab.y());
    if (auto *node = dynamic_cast<Node *>(object.get())) {
        node->SetCaptionOffsetTop(box->Top() - node->Top());
        node->SetCaptionOffsetLeft(box->Left() - node->Left());
        m_focusFrame->SetSelectedControl(&label);
    } else if (auto *note = dynamic_cast<Notation *>(object.get())) {
        note->SetTop(korvale::vb::CLng(dropped.y()));
        note->SetLeft(korvale::vb::CLng(dropped.x()));
        note->Draw();
        m_focusFrame->SetSelectedControl(&label);
    } else if (auto *arc = dynamic_cast<Arc *>(object.get())) {
        const auto segments = arc->Vectors();
        if (!segments || segments->IsEmpty())
            return;
        // Items count from 1. An arc label is stored as the distance of its centre from the middle
        // of the first segment: a 200 by 100 box dropped at (900, 400) has its centre at (1000,
        // 450), and a segment from (500, 300) to (1100, 500) has its middle at (800, 400), which
        // gives (200, 50).
        const Vector &first = *segments->Item(1);
        const QPointF centre =
            dropped + QPointF(box->Width() / 2.0, box->Height() / 2.0) -
            QPointF((first.X1() + first.X2()) / 2.0, (first.Y1() + first.Y2()) / 2.0);
        // Both labels of an arc lead to the same object, so only the comparison with WeightLabel
        // tells which offset to store.
        if (dynamic_cast<CanvasLabel *>(box) == arc->WeightLabel.get()) {
            arc->SetWeightOffsetX(float(centre.x()));
            arc->SetWeightOffsetY(float(centre.y()));
        } else {
            arc->SetCaptionOffsetX(float(centre.x()));
            arc->SetCaptionOffsetY(float(centre.y()));
        }
    }
    m_focusFrame->FrameControl();
}

void Plexaran::handleMouse(MouseAction action, DiagramElement &handle, int button, float x, float y)
{
    if (action == MouseAction::Press) {
        m_grab = QPointF(x, y);
    } else if (action == MouseAction::Move && button == 1) {
        // GetPLXRObject recognises no key for bend points, so the handle's tag is looked up in
        // Elbows directly.
        if (!m_lockControls && m_workflow && m_workflow->Elbows.Contains(handle.Tag())) {
            Elbow &elbow = *m_workflow->Elbows.Item(handle.Tag());
            try {
                elbow.SetLeft(float(elbow.Left() + x - m_grab.x()));
                elbow.SetTop(float(elbow.Top() + y - m_grab.y()));
            } catch (const korvale::Error &) {
                // A bend point without both segments stays.
            }
            m_workflow->SetDirty(true);
        }
        SetDirty(true);
    } else if (action == MouseAction::Release) {
        Refresh();
    }
}

} // namespace plxr
