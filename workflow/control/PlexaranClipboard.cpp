/*
 * Builds the canvas selection and acts on it as a group: finds what a rubber band encloses,
 * gathers everything, lines up node centres, and duplicates objects through a clipboard. Copy and
 * Paste share m_clipboard, which holds pointers to the live objects rather than snapshots, so a
 * paste reads their state as it is at that moment. Paste must create nodes before arcs, because it
 * finds an arc's new ends through the key that each source node has noted in its Tag. Changes to
 * the net mark the workflow dirty.
 */
#include "core/Global.h"
#include "platform/VB.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <limits>

// The selection as a whole: the rubber band, Select All, alignment, copy and paste.
namespace plxr {

namespace {

const QString PasteItem = QStringLiteral("mnuPaste");

// Where an object stands on the canvas, twips; nothing for an arc or segment.
std::optional<QPointF> positionOf(const Object &object)
{
    // The order of the casts is free, but a kind missing here has no say in where Paste puts the
    // group's top left corner.
    if (const auto *node = dynamic_cast<const Node *>(&object))
        return QPointF(node->Left(), node->Top());
    if (const auto *note = dynamic_cast<const Notation *>(&object))
        return QPointF(note->Left(), note->Top());
    if (const auto *elbow = dynamic_cast<const Elbow *>(&object))
        return QPointF(elbow->Left(), elbow->Top());
    return std::nullopt;
}

// Strictly inside the band: touching or crossing an edge does not count.
bool inside(const QRectF &box, const QRectF &band)
{
    // The far edges are compared in single precision, so a tiny rounding difference between the
    // two sums does not make a touching edge count as inside. With a band from 100 to 500, a box
    // at 101 that is 399 wide ends at 500 and is left out.
    return box.left() > band.left() &&
           float(band.left() + band.width()) > float(box.left() + box.width()) &&
           box.top() > band.top() &&
           float(band.top() + band.height()) > float(box.top() + box.height());
}

QRectF boxOf(const CanvasBox *element)
{
    return element ? QRectF(element->Left(), element->Top(), element->Width(), element->Height())
                   : QRectF();
}

// A copy of the node under a new key and, when its name is taken, a new name; shifted by the
// offset; on the canvas, selected and drawn.
template <typename NodeType, typename Collection>
std::shared_ptr<NodeType> pasteNode(NodeType &source, Workflow &workflow, Collection &nodes,
                                    const QString &kind, QPointF offset)
{
    std::shared_ptr<NodeType> clone = source.Clone();
    clone->Workflow = &workflow;
    // Name and key are worked out against the collection as it stands, without the clone in it.
    // The caller must therefore add each clone before preparing the next, or two could be given
    // the same key.
    clone->SetName(IsUniqueName(nodes, source.Name()) ? source.Name()
                                                      : korvale::NewUniqueName(nodes, kind));
    clone->Key = korvale::NextKey(nodes, kind);
    // The offset is subtracted: it is the old corner minus the new one, so a negative offset moves
    // the clone right or down.
    clone->SetLeft(float(source.Left() - offset.x()));
    clone->SetTop(float(source.Top() - offset.y()));
    return clone;
}

} // namespace

// Compares addresses rather than keys, so it also finds entries that were added without a key.
bool Plexaran::InSelections(const Object *pObject) const
{
    for (const auto &entry : *m_selection)
        if (entry.value.get() == pObject)
            return true;
    return false;
}

// Only reports what the band encloses and leaves m_selection alone. The result is null, not an
// empty collection, when there is no workflow or nothing lies inside.
ObjectCollectionPtr Plexaran::GetSelections() const
{
    if (!m_workflow)
        return nullptr;
    const QRectF band = m_canvas->MultiSelect();
    auto found = std::make_shared<ObjectCollection>();
    // Elbows are measured by their handle and nodes by their image; one that has no such element
    // yet cannot be caught. Arcs are not looked at.
    for (const auto &entry : m_workflow->Elbows)
        if (entry.value->Handle && inside(boxOf(entry.value->Handle.get()), band))
            found->Add(entry.value);
    const auto addNodes = [&](const auto &nodes) {
        for (const auto &entry : nodes)
            if (entry.value->Image && inside(boxOf(entry.value->Image.get()), band))
                found->Add(entry.value, entry.value->Key);
    };
    addNodes(m_workflow->Transitions);
    addNodes(m_workflow->Places);
    for (const auto &entry : m_workflow->Notations) {
        const Notation &note = *entry.value;
        if (inside(QRectF(note.Left(), note.Top(), note.Width(), note.Height()), band))
            found->Add(entry.value, note.Key);
    }
    return found->IsEmpty() ? nullptr : found;
}

// Unlike GetSelections, this replaces the current selection and returns an empty collection rather
// than null when there is nothing to select. Arcs are not included.
ObjectCollectionPtr Plexaran::SelectAll()
{
    auto all = std::make_shared<ObjectCollection>();
    if (m_workflow) {
        for (const auto &entry : m_workflow->Transitions)
            all->Add(entry.value);
        for (const auto &entry : m_workflow->Places)
            all->Add(entry.value);
        for (const auto &entry : m_workflow->Elbows)
            all->Add(entry.value);
        for (const auto &entry : m_workflow->Notations)
            all->Add(entry.value);
    }
    MultiSelectOn = true;
    SetSelection(all);
    return all;
}

void Plexaran::AlignSelection(const QString &pstrDirection)
{
    if (m_selection->Count() <= 1)
        return;
    // A note or a bend point has no picture to measure the line from: the first selected node
    // gives it.
    Node *reference = nullptr;
    // The assignment runs on every turn, so reference ends up null when no entry is a node.
    for (const auto &entry : *m_selection)
        if ((reference = dynamic_cast<Node *>(entry.value.get())))
            break;
    if (!reference || !reference->Image)
        return;
    const bool horizontal = pstrDirection == QLatin1String("Horizontal");
    if (!horizontal && pstrDirection != QLatin1String("Vertical"))
        return;
    const CanvasImage &image = *reference->Image;
    // The line runs through the reference's centre, and each node is placed by half its own height
    // or width. With a reference at top 1000 and height 400 the line is at 1200, so a node 600
    // high gets top 900.
    const float line = horizontal ? float(image.Top() + image.Height() / 2.0)
                                  : float(image.Left() + image.Width() / 2.0);
    for (const auto &entry : *m_selection) {
        auto *node = dynamic_cast<Node *>(entry.value.get());
        if (!node || !node->Image)
            continue;
        if (horizontal)
            node->SetTop(float(line - node->Image->Height() / 2.0));
        else
            node->SetLeft(float(line - node->Image->Width() / 2.0));
    }
    // The nodes' places are the net's: it is changed, to be stored with its owner.
    if (m_workflow)
        m_workflow->SetDirty(true);
    SetDirty(true);
    m_canvas->update();
}

void Plexaran::Copy()
{
    if (m_selection->IsEmpty()) {
        m_clipboard = std::make_shared<ObjectCollection>();
        m_menus->SetRuleEnabled(PasteItem, false);
        return;
    }
    // Both pointers now share one collection, so the arcs added below become part of the selection
    // too.
    m_clipboard = m_selection;
    if (m_workflow)
        for (const auto &entry : m_workflow->Arcs) {
            const Arc &arc = *entry.value;
            // An arc is taken only when both its ends are selected, since a copy needs a pasted
            // node at each end.
            if (arc.Transition && arc.Place && arc.Transition->Selected() && arc.Place->Selected())
                m_clipboard->Add(entry.value);
        }
    m_menus->SetRuleEnabled(PasteItem, true);
}

void Plexaran::Paste()
{
    if (m_clipboard->IsEmpty()) {
        m_menus->SetRuleEnabled(PasteItem, false);
        return;
    }
    if (!m_workflow)
        SetWorkflow(std::make_shared<plxr::Workflow>(m_context));
    // The clipboard may be the selection that Delete replaces: hold on to it.
    const ObjectCollectionPtr copied = m_clipboard;
    // The smallest left and top form the group's corner, which Paste moves to the current point.
    // With a corner at 1000 and m_currentX at 3000 the offset is -2000, so a node at 1400 lands at
    // 3400 and keeps its distance of 400. If nothing has a position, the maximum remains and the
    // offset is zero.
    double left = std::numeric_limits<double>::max(), top = std::numeric_limits<double>::max();
    for (const auto &entry : *copied)
        if (const std::optional<QPointF> at = positionOf(*entry.value)) {
            left = std::min(left, at->x());
            top = std::min(top, at->y());
        }
    const QPointF offset = left == std::numeric_limits<double>::max()
                               ? QPointF()
                               : QPointF(left - m_currentX, top - m_currentY);
    Delete();

    plxr::Workflow &workflow = *m_workflow;
    // A pasted node joins its collection and the selection; its source remembers its key.
    const auto enter = [this](const auto &clone, auto &nodes, Node &source) {
        nodes.Add(clone, clone->Key);
        m_selection->Add(clone, clone->Key);
        // This is the link from source to clone that the arc pass follows; a later paste of the
        // same source overwrites it.
        source.Tag = clone->Key;
        clone->SetSelected(true);
        clone->SetVisible(true);
        clone->Draw();
    };
    for (const auto &entry : *copied) {
        Object *object = entry.value.get();
        if (auto *note = dynamic_cast<Notation *>(object)) {
            std::shared_ptr<Notation> clone = note->Clone();
            clone->Workflow = &workflow;
            clone->Key = korvale::NextKey(workflow.Notations, QStringLiteral("Notation"));
            clone->SetLeft(korvale::vb::CLng(note->Left() - offset.x()));
            clone->SetTop(korvale::vb::CLng(note->Top() - offset.y()));
            // Controls are loaded before the clone is selected and drawn, as for the nodes below.
            loadNotationControl(*clone);
            workflow.Notations.Add(clone, clone->Key);
            m_selection->Add(clone, clone->Key);
            clone->SetSelected(true);
            clone->Draw();
        } else if (auto *transition = dynamic_cast<Transition *>(object)) {
            auto clone = pasteNode(*transition, workflow, workflow.Transitions,
                                   QStringLiteral("Transition"), offset);
            loadTransitionControls(*clone);
            enter(clone, workflow.Transitions, *transition);
        } else if (auto *place = dynamic_cast<Place *>(object)) {
            auto clone =
                pasteNode(*place, workflow, workflow.Places, QStringLiteral("Place"), offset);
            loadPlaceControls(*clone);
            enter(clone, workflow.Places, *place);
        }
    }
    // Arcs wait for a second pass because the clipboard's order does not promise that both ends
    // come before them.
    for (const auto &entry : *copied) {
        auto *arc = dynamic_cast<Arc *>(entry.value.get());
        if (!arc || !arc->Place || !arc->Transition)
            continue;
        // An arc whose ends were not pasted with it has nothing to join.
        const QString transitionKey = arc->Transition->Tag, placeKey = arc->Place->Tag;
        if (!m_selection->Contains(transitionKey) || !m_selection->Contains(placeKey))
            continue;
        // The selection holds several kinds under their keys, so the casts confirm that each key
        // led to the right one.
        auto *transition = dynamic_cast<Transition *>(m_selection->Item(transitionKey).get());
        auto *place = dynamic_cast<Place *>(m_selection->Item(placeKey).get());
        if (!transition || !place)
            continue;
        std::shared_ptr<Arc> clone = arc->Clone(m_workflow.get(), place, transition);
        clone->Workflow = m_workflow.get();
        // An in-arc leaves the place and enters the transition; otherwise it runs the other way.
        // Each clone must be entered at both ends, or one node would not know of it.
        if (clone->ArcDirection == plxInArc) {
            place->OutArcs.Add(clone, clone->Key);
            transition->InArcs.Add(clone, clone->Key);
        } else {
            transition->OutArcs.Add(clone, clone->Key);
            place->InArcs.Add(clone, clone->Key);
        }
        loadArcControls(*clone);
        clone->SetVisible(true);
        clone->Draw();
    }
    Refresh();
    MultiSelectOn = true;
    // Listeners receive the source objects, not the clones; the Tag of each source node gives the
    // key of its clone.
    emit Pasted(copied);
    m_workflow->SetDirty(true);
}

} // namespace plxr
