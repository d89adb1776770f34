/*
 * Builds a net's arcs and tokens, runs its transitions and ends its cases. Arcs, segments, bend
 * points and tokens get numbered keys, and collection revisions tell when a remembered count or
 * index has to be made again. A case starts with a token in the source places; Place::AddToken may
 * then fire transitions, and a token in the end place comes back through endPlaceCaseFinished,
 * which reports the case or passes it to a parent workflow. Since adding a token can set off
 * further firing, methods here finish their own bookkeeping before they call AddToken or Fire.
 */
#include "workflow/model/Workflow.h"

#include "core/Global.h"
#include "platform/VBConvert.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/TokenPool.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/WorkCase.h"

#include <QMetaMethod>

namespace plxr {

Workflow::Workflow(std::shared_ptr<Context> context)
    : m_context(std::move(context)), m_tokenPool(TokenPool::Create(sizeof(Token)))
{
}

// Transitions and places are shared, so some may outlive the workflow. Their plain pointers to it
// are therefore cleared here, while the members still exist; a transition that already points to
// another workflow is left alone.
Workflow::~Workflow()
{
    // Its transitions no longer look for its firing stack when they go: the stack goes with
    // the workflow's members, before the transitions it owns.
    for (const auto &entry : Transitions)
        if (entry.value->Workflow == this)
            entry.value->Workflow = nullptr;
    // Takes this workflow out of the end place's m_endOf, where it would otherwise remain as a
    // dangling pointer if the place lives on.
    SetEndPlace(nullptr);
    // Tokens is a member and goes only after this body, so tokens made from the pool can still
    // exist when the workflow gives up its hold on it.
    m_tokenPool->Release();
}

void Workflow::connectNotify(const QMetaMethod &signal)
{
    m_tokenAddedConnections.Connected(signal);
    m_caseFinishedConnections.Connected(signal);
}

// Qt passes an invalid QMetaMethod when all signals are disconnected at once, so the argument does
// not always name one of the two signals counted here.
void Workflow::disconnectNotify(const QMetaMethod &signal)
{
    m_tokenAddedConnections.Disconnected(signal);
    m_caseFinishedConnections.Disconnected(signal);
}

void Workflow::SetEndPlace(const std::shared_ptr<Place> &place)
{
    // Leaving the old place before joining the new one keeps a single entry per workflow: setting
    // the same place twice erases the entry and adds it back. Null only leaves the old place, and
    // the workflow then has no end place.
    if (m_endPlace)
        std::erase(m_endPlace->m_endOf, this);
    m_endPlace = place;
    if (m_endPlace)
        m_endPlace->m_endOf.push_back(this);
}

void Workflow::SetDirty(bool dirty)
{
    // Stored first, so that the diagram and the receivers of DirtyChange already read the new
    // value from Dirty().
    m_dirty = dirty;
    if (Diagram *diagram = m_context->CurrentDiagram)
        diagram->SetDirty(dirty);
    emit DirtyChange(dirty);
}

void Workflow::SetVisible(bool visible)
{
    for (const auto &entry : Transitions) {
        entry.value->SetVisible(visible);
        entry.value->Draw();
    }
    for (const auto &entry : Places) {
        entry.value->SetVisible(visible);
        entry.value->Draw();
    }
    // Set last: while the nodes are being drawn, Visible() still gives the previous value.
    m_visible = visible;
}

const korvale::PropertyTable<Workflow> &Workflow::Properties() const
{
    using SheetRow = korvale::PropertyRow<Workflow>;
    namespace Type = korvale::PropertyType;
    // Each option is valued with the place's name: the property dialog shows the option whose
    // value is the current one and hands the picked option's value to SetProperty.
    const auto placeOptions = [](ArcCollection Node::*arcs) {
        // Captures only the member pointer, by value, so the closure stays valid in the static
        // table after placeOptions has gone. With InArcs it offers the places no arc leads into,
        // with OutArcs those no arc leaves.
        return [arcs](Workflow &workflow, korvale::PropertyItem &item) {
            for (const auto &entry : workflow.Places)
                if (((*entry.value).*arcs).IsEmpty())
                    item.AddOption(entry.value->Name(), entry.value->Name());
        };
    };
    const auto flag = [](const QString &name, bool Workflow::*field, const QString &help,
                         QList<korvale::PropertyChoice> choices) -> SheetRow {
        // The value is converted before the field is assigned, so a failing conversion leaves the
        // flag as it was.
        return {
            .Name = name,
            .Type = Type::YesNo,
            .Help = help,
            .Get = [field](Workflow &workflow) -> QVariant { return workflow.*field; },
            .Set = [field](Workflow &workflow,
                           const QVariant &value) { workflow.*field = korvale::vb::CBool(value); },
            .Options = std::move(choices)};
    };
    // Built on the first call and shared by every workflow, which is why the functions in it take
    // the workflow as a parameter and must not capture one.
    static const korvale::PropertyTable<Workflow> table{
        .Rows = {{.Name = QStringLiteral("StartPlace"),
                  .Help = QStringLiteral("Name of the starting place"),
                  .Get = [](Workflow &workflow) -> QVariant {
                      return workflow.StartPlace ? workflow.StartPlace->Name() : QString();
                  },
                  .Set =
                      [](Workflow &workflow, const QVariant &value) {
                          workflow.StartPlace =
                              korvale::FindItemByName(workflow.Places, korvale::vb::CString(value));
                      },
                  .Shape = placeOptions(&Node::InArcs)},
                 {.Name = QStringLiteral("EndPlace"),
                  .Help = QStringLiteral("Name of the ending place"),
                  .Get = [](Workflow &workflow) -> QVariant {
                      return workflow.m_endPlace ? workflow.m_endPlace->Name() : QString();
                  },
                  .Set =
                      [](Workflow &workflow, const QVariant &value) {
                          // Goes through SetEndPlace, as assigning m_endPlace directly would leave
                          // the m_endOf lists of the old and new place unchanged.
                          workflow.SetEndPlace(korvale::FindItemByName(
                              workflow.Places, korvale::vb::CString(value)));
                      },
                  .Shape = placeOptions(&Node::OutArcs)},
                 flag(QStringLiteral("CaseTracking"), &Workflow::CaseTracking,
                      QStringLiteral("Determines whether case history is enabled."),
                      {{QStringLiteral("On"), true}, {QStringLiteral("Off"), false}}),
                 flag(QStringLiteral("KeepHistory"), &Workflow::KeepHistory,
                      QStringLiteral("Determines whether a detailed case hisory is saved."),
                      korvale::TrueFalseChoices())},
        .ShowErrors = korvale::MsgBox::OKOnly,
        .ErrorTitle = LibraryTitle()};
    return table;
}

std::shared_ptr<Arc> Workflow::CreateArc(Place *pobjPlace, Transition *pobjTransition,
                                         ArcDirectionConstant pintDirection)
{
    auto arc = std::make_shared<Arc>(m_context);
    auto segment = std::make_shared<Vector>();
    arc->Workflow = this;
    arc->Place = pobjPlace;
    arc->Transition = pobjTransition;
    arc->ArcDirection = pintDirection;
    arc->Key = NextArcKey();
    segment->Key = NextVectorKey();
    // The owner is set before the segment enters Vectors: SegmentsOf renews its index by the
    // revision of Vectors, so an owner set later would not by itself cause a recount.
    segment->Arc = arc.get();
    Arcs.Add(arc, arc->Key);
    Vectors.Add(segment, segment->Key);
    // With any other direction the arc is in Arcs and has its segment, but no node lists it; only
    // on this path may the place or the transition be null.
    if (pintDirection != plxInArc && pintDirection != plxOutArc)
        return arc;
    if (!pobjPlace || !pobjTransition)
        throw ObjectNotSetError();
    // Direction is seen from the transition. For plxInArc the arc runs from place to transition,
    // so "Arc1" goes into the transition's InArcs and the place's OutArcs; otherwise the two lists
    // change roles.
    if (pintDirection == plxInArc) {
        pobjTransition->InArcs.Add(arc, arc->Key);
        pobjPlace->OutArcs.Add(arc, arc->Key);
    } else {
        pobjTransition->OutArcs.Add(arc, arc->Key);
        pobjPlace->InArcs.Add(arc, arc->Key);
    }
    return arc;
}

QString Workflow::NextArcKey()
{
    return m_arcKeys.Next(Arcs);
}

QString Workflow::NextVectorKey()
{
    return m_vectorKeys.Next(Vectors);
}

QString Workflow::NextElbowKey()
{
    return m_elbowKeys.Next(Elbows);
}

// Groups the positions in Vectors by arc once per revision, then answers from that index. If
// Vectors holds segments of arcs A, B, A, then A gets positions 1 and 3 and B gets 2. Positions
// count from 1, and segments without an arc are passed over.
std::vector<std::shared_ptr<Vector>> Workflow::SegmentsOf(const Arc &arc) const
{
    ArcIndex &index = m_segmentIndex;
    if (index.vectorsRevision != Vectors.Revision()) {
        index.positions.clear();
        for (int i = 1; i <= Vectors.Count(); ++i)
            if (const plxr::Arc *owner = Vectors.Item(i)->Arc.data())
                index.positions[owner].push_back(i);
        index.vectorsRevision = Vectors.Revision();
    }
    std::vector<std::shared_ptr<Vector>> segments;
    // An arc without an entry yields an empty list, so the result is empty rather than an error.
    for (const int i : index.positions.value(&arc))
        segments.push_back(Vectors.Item(i));
    return segments;
}

std::vector<std::shared_ptr<Elbow>> Workflow::ElbowsOf(const Arc &arc) const
{
    ArcIndex &index = m_elbowIndex;
    // A bend point reaches its arc only through the segments it joins, so a change in either
    // collection makes the index stale.
    if (index.vectorsRevision != Vectors.Revision() || index.elbowsRevision != Elbows.Revision()) {
        index.positions.clear();
        for (int i = 1; i <= Elbows.Count(); ++i) {
            const Elbow &elbow = *Elbows.Item(i);
            const auto in = elbow.InVector.lock();
            const auto out = elbow.OutVector.lock();
            const plxr::Arc *first = in ? in->Arc.data() : nullptr;
            const plxr::Arc *second = out ? out->Arc.data() : nullptr;
            if (first)
                index.positions[first].push_back(i);
            // Both segments usually belong to one arc, and the test keeps the bend point from
            // being listed twice. If they belong to different arcs, both arcs get it.
            if (second && second != first)
                index.positions[second].push_back(i);
        }
        index.vectorsRevision = Vectors.Revision();
        index.elbowsRevision = Elbows.Revision();
    }
    std::vector<std::shared_ptr<Elbow>> elbows;
    for (const int i : index.positions.value(&arc))
        elbows.push_back(Elbows.Item(i));
    return elbows;
}

void Workflow::z_RemoveArc(std::shared_ptr<Arc> &pobjArc)
{
    const auto segments = pobjArc->Vectors();
    if (!segments)
        throw ObjectNotSetError();
    for (const auto &entry : *segments)
        Vectors.Remove(entry.value->Key);
    for (const auto &entry : pobjArc->Elbows())
        Elbows.Remove(entry.value->Key);
    Arcs.Remove(pobjArc->Key);
    // Comes last because the key is still needed for the removal above; the parameter is the
    // caller's own pointer, which is null afterwards.
    pobjArc.reset();
}

// The numbers of the keys CreateToken gave are read as they are; keys given as text are read
// as NextKey reads them. The tokens the places hold count as well: a host that clears Tokens
// to drop the history leaves them there, and a new token must not take the key of one of them.
qint64 Workflow::countTokenNumber()
{
    // A KeyNumber of 0 marks a key given as text. With numbered keys 4 and 7 and the text
    // "Token9", highest becomes 7; if NextKey answers "Token10", the number kept is the larger of
    // 7 and 10 - 1, so 9, and 10 is returned.
    qint64 highest = 0;
    QStringList texts;
    const auto count = [&](const TokenRef &token) {
        if (const qint64 number = token->KeyNumber())
            highest = std::max(highest, number);
        else
            texts << token->Key();
    };
    for (const auto &entry : Tokens)
        count(entry.value);
    for (const auto &place : Places)
        for (const auto &entry : place.value->Tokens())
            count(entry.value);
    const QString &prefix = Token::KeyPrefix();
    const QString key = korvale::NextKey(texts, prefix);
    m_tokenNumber = std::max(highest, key.mid(prefix.size()).toLongLong() - 1);
    m_tokenNumberRevision = Tokens.Revision();
    return m_tokenNumber + 1;
}

// Only looks at the next number without taking it: two calls with no token made between them give
// the same key.
QString Workflow::NextTokenKey()
{
    return Token::NumberedKey(nextTokenNumber());
}

TokenRef Workflow::CreateToken(Place *pobjPlace, Transition *pobjCreateTransition,
                               const std::shared_ptr<WorkCase> &pobjWorkcase)
{
    return createToken(pobjPlace, pobjCreateTransition, pobjWorkcase, Token::NowMSecs());
}

// A token's own copies of its place's token properties. A copy's id is that of the token's
// stored value of it: none yet.
static korvale::PropertyItemsPtr copiesOf(const korvale::PropertyItems &properties)
{
    auto copies = std::make_shared<korvale::PropertyItems>();
    for (const auto &entry : properties) {
        auto copy = entry.value->Clone();
        copy->Id = 0;
        // The name is read from the original because the copy is moved away in the same call.
        copies->Add(std::move(copy), entry.value->Name);
    }
    return copies;
}

TokenRef Workflow::createToken(Place *pobjPlace, Transition *pobjCreateTransition,
                               const std::shared_ptr<WorkCase> &pobjWorkcase, qint64 createdMSecs)
{
    if (!pobjPlace)
        throw ObjectNotSetError();
    // Taken only after the place is checked, so a call without a place uses up no number.
    const qint64 number = takeTokenNumber();
    TokenRef token = Token::Create(m_tokenPool, createdMSecs);
    token->SetKeyNumber(number);
    token->Place = pobjPlace;
    token->CreateTransition = pobjCreateTransition;
    token->WorkCase = pobjWorkcase;
    // A place without a property collection leaves the token's custom properties unset, while an
    // empty collection gives an empty one without making copies.
    if (const korvale::PropertyItemsPtr &properties = pobjPlace->TokenProperties) {
        if (properties->IsEmpty())
            token->SetEmptyCustomProperties();
        else
            token->SetCustomProperties(copiesOf(*properties));
    }
    // A key one above every number in Tokens cannot be there yet.
    Tokens.AddUnique(token);
    // AddUnique changed the revision; noting the new one marks the change as the workflow's own.
    // After number 7 the next token gets 8 at once, where otherwise all tokens would be counted
    // again for each new one.
    m_tokenNumberRevision = Tokens.Revision();
    return token;
}

void Workflow::z_StartCase(const std::shared_ptr<WorkCase> &pobjCase)
{
    // The source places are collected before any token is added, since AddToken may fire
    // transitions and run host code while Places would still be iterated.
    std::vector<std::shared_ptr<Place>> sources;
    for (const auto &entry : Places)
        if (entry.value->InArcs.IsEmpty())
            sources.push_back(entry.value);
    for (const auto &place : sources) {
        const auto token = CreateToken(place.get(), nullptr, pobjCase);
        token->SetDateCreated(QDateTime::currentDateTimeUtc());
        place->AddToken(token);
    }
}

void Workflow::FireNext(Transition *pobjTransition)
{
    if (m_context->CurrentUseMode == plxStepTest) {
        m_context->Firings().HoldFiring();
        // Cancel returns before the queue is touched, so the transition keeps its place in
        // FiringStack.
        if (!m_context->Dialogs().ConfirmFireNext()) {
            if (Diagram *diagram = m_context->CurrentDiagram)
                diagram->SetUseMode(plxDesign);
            else
                m_context->CurrentUseMode = plxDesign;
            return;
        }
    }
    try {
        Transition *transition = pobjTransition;
        if (!transition) {
            if (FiringStack.IsEmpty())
                throw ObjectNotSetError();
            transition = FiringStack.Item(1);
        }
        // IndexOf gives 0 for a transition that is not queued, as positions start at 1. The entry
        // goes before Fire runs; removed afterwards, it could be one that the firing itself had
        // just queued.
        if (const int at = FiringStack.IndexOf(transition->Key))
            FiringStack.Remove(at);
        transition->Fire();
    } catch (const korvale::Error &e) {
        if (!IsNotFoundError(e))
            m_context->Firings().ShowMessage(e.Description);
    }
}

// The end place's token: cleared unless the history is kept, then reported as a finished case,
// or turned into the parent transition's output when the workflow runs as a sub-workflow.
void Workflow::endPlaceCaseFinished(const TokenRef &token)
{
    try {
        if (!KeepHistory) {
            if (!token->Place)
                throw ObjectNotSetError();
            token->Place->RemoveToken(token);
        }
        // SubflowTransition is a QPointer and turns null when the parent transition is destroyed;
        // the workflow then reports its cases like one that runs on its own.
        if (SubflowTransition)
            finishInParent(*SubflowTransition, token);
        else if (m_caseFinishedConnections.Any()) {
            m_context->Firings().HoldFiring();
            emit CaseFinished(token);
        }
    } catch (const korvale::Error &e) {
        // Unlike FireNext, this shows a not-found failure too.
        m_context->Firings().ShowMessage(e.Description);
    }
}

// One token per output arc of the parent transition, in the parent's own workflow, of the
// finished token's case, with its Tag and custom properties (the same collection); all are
// made first, then added in arc order.
void Workflow::finishInParent(Transition &parent, const TokenRef &token)
{
    Workflow *workflow = parent.Workflow;
    if (!workflow)
        throw ObjectNotSetError();
    // Adding a token may fire transitions in the parent, so the whole output exists before the
    // first is added. An arc without a place makes CreateToken throw before any place has received
    // a token.
    std::vector<std::pair<Place *, TokenRef>> output;
    for (const auto &out : parent.OutArcs) {
        Place *place = out.value->Place;
        const auto made = workflow->CreateToken(place, &parent, token->WorkCase);
        made->SetTag(token->Tag());
        // Replaces the copies CreateToken made of the output place's token properties with the
        // finished token's own collection.
        made->SetCustomProperties(token->CustomProperties());
        output.emplace_back(place, made);
    }
    for (const auto &[place, made] : output)
        place->AddToken(made);
}

} // namespace plxr
