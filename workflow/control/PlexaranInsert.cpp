#include "core/Global.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Notation.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

// New places, transitions, arcs, notes and bend points, and the skeleton of a new workflow.
namespace plxr {

namespace {

// A refusal of the person's request: OK button, the library's title.
void refuse(const QString &text)
{
    korvale::MsgBoxShow(text, korvale::MsgBox::Exclamation, LibraryTitle());
}

Node *nodeOf(Object *object)
{
    auto *node = dynamic_cast<Node *>(object);
    if (!node)
        throw korvale::Error(korvale::ErrorNumber::TypeMismatch);
    return node;
}

} // namespace

template <typename NodeType, typename Collection>
std::shared_ptr<NodeType> Plexaran::insertNode(Collection plxr::Workflow::*nodes,
                                               const QString &kind, const QString &caption)
{
    try {
        if (!m_workflow)
            throw ObjectNotSetError();
        Collection &collection = m_workflow.get()->*nodes;
        auto node = std::make_shared<NodeType>(m_context);
        node->Workflow = m_workflow.get();
        node->Key = korvale::NextKey(collection, kind);
        node->SetName(korvale::NewUniqueName(collection, kind));
        node->SetCaption(node->Name());
        node->SetTop(m_currentY);
        node->SetLeft(m_currentX);
        collection.Add(node, node->Key);
        if constexpr (std::is_same_v<NodeType, Place>)
            loadPlaceControls(*node);
        else
            loadTransitionControls(*node);
        node->SetCaption(caption.isEmpty() ? node->Name() : caption);
        AutoSizeLabel(*node->CaptionLabel, *m_context);
        node->CaptionHeight = node->CaptionLabel->Height();
        node->CaptionWidth = node->CaptionLabel->Width();
        node->SetVisible(true);
        node->Draw();
        node->SetDirty(true);
        m_workflow->SetDirty(true);
        return node;
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
        return nullptr;
    }
}

std::shared_ptr<Place> Plexaran::InsertPlace(const QString &pstrCaption)
{
    return insertNode<Place>(&plxr::Workflow::Places, QStringLiteral("Place"), pstrCaption);
}

std::shared_ptr<Transition> Plexaran::InsertTransition(const QString &pstrCaption)
{
    return insertNode<Transition>(&plxr::Workflow::Transitions, QStringLiteral("Transition"),
                                  pstrCaption);
}

std::shared_ptr<Arc> Plexaran::InsertArc(Object *pobjFrom, Object *pobjTo)
{
    Node *from = nodeOf(pobjFrom);
    Node *to = nodeOf(pobjTo);
    if (!m_workflow)
        throw ObjectNotSetError();
    const bool fromTransition = dynamic_cast<Transition *>(from) != nullptr;
    const ArcDirectionConstant direction = fromTransition ? plxOutArc : plxInArc;
    m_canvas->unsetCursor();
    if (KindOf(*from) == KindOf(*to)) {
        refuse(QStringLiteral("Arcs are only permitted between Transitions and Places.  They are "
                              "not permitted between like objects."));
        if (from->OutArcs.IsEmpty() && from->OutConnector)
            from->OutConnector->SetVisible(false);
        return nullptr;
    }
    auto *place = static_cast<Place *>(fromTransition ? to : from);
    auto *transition = static_cast<Transition *>(fromTransition ? from : to);
    for (const auto &entry : m_workflow->Arcs)
        if (entry.value->Place == place && entry.value->Transition == transition) {
            refuse(QStringLiteral("Only one arc is permitted between a transition and a place."));
            return nullptr;
        }
    std::shared_ptr<Arc> arc = m_workflow->CreateArc(place, transition, direction);
    loadArcControls(*arc);
    arc->SetVisible(true);
    arc->SetDirty(true);
    m_workflow->SetDirty(true);
    // A new input changes what the transition waits for: from an empty place it no longer
    // has all its inputs, from a place holding a token it may now have them.
    if (direction == plxInArc)
        transition->EnableAnew();
    return arc;
}

void Plexaran::StartArcInsert()
{
    if (!m_currentControl) {
        refuse(QStringLiteral("First select an object that the arc will be drawn from."));
        return;
    }
    const std::shared_ptr<Object> source = GetPLXRObject(m_currentControl->Tag());
    if (source && m_workflow && source == m_workflow->EndPlace()) {
        refuse(QStringLiteral("Arcs extending from an End Places is not allowed."));
        return;
    }
    m_arcDrawing = true;
    m_canvas->setCursor(Qt::CrossCursor);
}

void Plexaran::AddNotation()
{
    try {
        if (!m_workflow)
            throw ObjectNotSetError();
        auto note = std::make_shared<Notation>();
        note->Workflow = m_workflow.get();
        note->Key = korvale::NextKey(m_workflow->Notations, QStringLiteral("Notation"));
        auto label = m_canvas->NewLabelControl();
        label->SetTag(note->Key);
        note->TextControl = std::move(label);
        note->SetTop(korvale::vb::CLng(m_currentY));
        note->SetLeft(korvale::vb::CLng(m_currentX));
        m_workflow->Notations.Add(note, note->Key);
        note->SetVisible(true);
        note->Appearance = 0;
        note->BorderStyle = 1;
        note->SetWidth(1200);
        note->SetHeight(600);
        note->Draw();
        m_workflow->SetDirty(true);
        SetDirty(true);
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
    }
}

std::shared_ptr<Workflow> Plexaran::NewWorkflow()
{
    auto workflow = std::make_shared<plxr::Workflow>(m_context);
    const auto node = [&workflow](Node &made, const QString &key, const QString &name,
                                  const QString &caption, float left, float top) {
        made.Workflow = workflow.get();
        made.SetLeft(left);
        made.SetTop(top);
        made.SetName(name);
        made.SetCaption(caption);
        made.Key = key;
    };
    auto start = std::make_shared<Place>(m_context);
    node(*start, QStringLiteral("Place1"), QStringLiteral("StartPlace"), QStringLiteral("Start"),
         500, float(m_canvas->height() * CanvasMapping::TwipsPerPixel * 0.5));
    workflow->Places.Add(start, start->Key);
    workflow->StartPlace = start;
    auto begin = std::make_shared<Transition>(m_context);
    node(*begin, QStringLiteral("Transition1"), QStringLiteral("Begin"), QStringLiteral("Begin"),
         start->Left() + 1500, start->Top());
    workflow->Transitions.Add(begin, begin->Key);
    workflow->CreateArc(start.get(), begin.get(), plxInArc);
    auto end = std::make_shared<Place>(m_context);
    node(*end, QStringLiteral("Place2"), QStringLiteral("EndPlace"), QStringLiteral("End"),
         begin->Left() + 2000, begin->Top());
    workflow->Places.Add(end, end->Key);
    workflow->SetEndPlace(end);
    SetWorkflow(workflow);
    return workflow;
}

void Plexaran::InsertElbow()
{
    if (!m_workflow || !m_currentControl)
        throw ObjectNotSetError();
    const std::shared_ptr<Vector> segment = m_workflow->Vectors.Item(m_currentControl->Tag());
    if (!segment->Arc)
        throw ObjectNotSetError();
    segment->Arc->InsertVector(segment.get());
    SetDirty(true);
}

void Plexaran::RemoveElbow()
{
    if (!m_workflow || !m_currentControl)
        throw ObjectNotSetError();
    const std::shared_ptr<Vector> segment = m_workflow->Vectors.Item(m_currentControl->Tag());
    Arc *arc = segment->Arc;
    if (!arc)
        throw ObjectNotSetError();
    SetCurrentControl(nullptr);
    arc->RemoveVector(segment.get());
    arc->RemoveFocus();
    SetDirty(true);
}

} // namespace plxr
