#include "workflow/model/Place.h"

#include "platform/VB.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

namespace plxr {

Place::Place(std::shared_ptr<Context> context)
    : Node(std::move(context), QStringLiteral("PlaceGreen"), QStringLiteral("Place")),
      TokenProperties(std::make_shared<korvale::PropertyItems>())
{
}

Place::~Place() = default;

void Place::SetCaseEnabled(bool enabled)
{
    m_caseEnabled = enabled;
    if (Image)
        ShowPicture(*Image, m_context->CurrentImageList,
                    enabled ? EnabledImageKey : DisabledImageKey);
}

// Defined here, beside the enabling that calls it for the tokens of every input place at every
// token added, so that it is compiled into that loop.
void Token::SetCaseEnabled(bool enabled)
{
    if (!enabled) {
        m_flags &= quint8(~CaseEnabledFlag);
        return;
    }
    m_flags |= CaseEnabledFlag;
    Require(Place).SetCaseEnabled(true);
}

// A shown place shows its count, but not while the diagram runs.
void Place::showTokenCount()
{
    if (m_context->CurrentUseMode == plxRun)
        return;
    if (CountLabel)
        CountLabel->SetCaption(korvale::vb::CStr(m_tokenCount));
    Draw();
}

// An automatic firing the token sets off may reach a host that closes the workflow: the
// workflow, with its places, stays until the token is in.
void Place::AddToken(const TokenRef &pobjToken)
{
    const FiringQueue::Hold hold(m_context->Firings(), nullptr, Workflow);
    addToken(pobjToken, m_context->CaseTracking());
}

void Place::addToken(const TokenRef &pobjToken, bool tracking)
{
    plxr::Workflow *workflow = Workflow;
    if (!workflow)
        throw ObjectNotSetError();
    if (!pobjToken->HasKey())
        pobjToken->SetKeyNumber(workflow->takeTokenNumber());
    m_tokens.Add(pobjToken);

    const WorkCase *addedCase = pobjToken->WorkCase.get();
    if (pobjToken->Place != this)
        pobjToken->Place = this;
    SetTokenCount(float(m_tokens.Count()));

    m_downstream.ForEach(OutArcs, &Arc::Transition, [&](Transition &transition) {
        if (!completes(transition, addedCase, tracking))
            return;
        transition.m_inputs.ForEach(transition.InArcs, &Arc::Place, [&](Place &place) {
            for (const auto &held : place.Tokens())
                if (held.value->WorkCase.get() == addedCase)
                    held.value->SetCaseEnabled(true);
        });
        transition.SetEnabled(true);
    });

    if (workflow->m_tokenAddedConnections.Any()) {
        m_context->Firings().HoldFiring();
        emit workflow->TokenAdded(this, pobjToken);
    }
    if (workflow->EndPlace().get() == this)
        finishCase(pobjToken);
}

// Each workflow that ends at the place takes the token first (called directly: a signal costs
// a look through its connections at every finished case), then whoever receives the place's
// own signal.
void Place::finishCase(const TokenRef &token)
{
    // A workflow taking the token may end at another place from now on.
    for (std::size_t i = 0; i < m_endOf.size(); ++i)
        m_endOf[i]->endPlaceCaseFinished(token);
    if (m_caseFinishedConnections.Any()) {
        m_context->Firings().HoldFiring();
        emit CaseFinished(token);
    }
}

// Every input place of the transition holds a token that qualifies: any token while case
// tracking is off, else a token of no case or of the case just added.
bool Place::completes(Transition &transition, const WorkCase *addedCase, bool tracking)
{
    for (const Place *place : transition.m_inputs.Current(transition.InArcs, &Arc::Place).Nodes()) {
        const TokenCollection &tokens = Require(place).Tokens();
        const auto qualifies = [&](const auto &held) {
            const WorkCase *workCase = held.value->WorkCase.get();
            return !workCase || workCase == addedCase;
        };
        if (tokens.IsEmpty() || (tracking && std::none_of(tokens.begin(), tokens.end(), qualifies)))
            return false;
    }
    return true;
}

void Place::RemoveToken(const TokenRef &pobjToken)
{
    removeToken(pobjToken, m_context->CaseTracking());
}

void Place::removeToken(const TokenRef &pobjToken, bool tracking)
{
    if (!pobjToken->HasKey())
        m_tokens.Remove(1);
    else
        m_tokens.RemoveItem(pobjToken);
    SetTokenCount(float(m_tokens.Count()));
    if (m_visible)
        Draw();

    m_downstream.ForEach(OutArcs, &Arc::Transition, [&](Transition &transition) {
        transition.SetEnabled(inputsQualify(transition, tracking));
    });
}

bool Place::inputsQualify(Transition &transition, bool tracking)
{
    if (tracking)
        return caseInputsQualify(transition);
    // Without case tracking the places are only read, which calls out to no one: the list is
    // gone through as it stands. Every place is reached, so that one gone raises the Error
    // wherever it stands.
    bool qualifies = true;
    for (const Place *place : transition.m_inputs.Current(transition.InArcs, &Arc::Place).Nodes())
        qualifies = !Require(place).Tokens().IsEmpty() && qualifies;
    return qualifies;
}

bool Place::caseInputsQualify(Transition &transition)
{
    std::size_t qualifying = 0;
    transition.m_inputs.ForEach(transition.InArcs, &Arc::Place, [&](Place &place) {
        bool qualifies = false;
        for (const auto &held : place.Tokens())
            if (held.value->CaseEnabled()) {
                qualifies = true;
                break;
            }
        place.SetCaseEnabled(qualifies);
        qualifying += qualifies ? 1 : 0;
    });
    return qualifying == transition.m_inputs.Nodes().size();
}

void Place::connectNotify(const QMetaMethod &signal)
{
    m_caseFinishedConnections.Connected(signal);
}

void Place::disconnectNotify(const QMetaMethod &signal)
{
    m_caseFinishedConnections.Disconnected(signal);
}

void Place::Draw()
{
    if (!m_visible || m_context->CurrentUseMode == plxRun || !Workflow)
        return;
    showPicture(Image.get(), m_context->CurrentImageList,
                m_tokens.IsEmpty() ? DisabledImageKey : EnabledImageKey);
    drawPicturePosition();
    drawCaption();
    drawCount();
    drawConnectors(true);
    drawArcs();
}

// The count stands centred 75 twips under the node picture, and only while it counts.
void Place::drawCount()
{
    if (!CountLabel)
        return;
    CanvasLabel &count = *CountLabel;
    if (Image) {
        count.SetTop(Image->Top() + Image->Height() + 75);
        count.SetLeft(
            float(double(Image->Left()) + (double(Image->Width()) - double(count.Width())) / 2));
    }
    count.BringToFront();
    const QString caption = count.Caption();
    count.SetVisible(!caption.isEmpty() && caption != QLatin1String("0"));
}

void Place::SetName(const QString &name)
{
    if (Workflow && !nameIsFree(Workflow->Places, name)) {
        ShowMessage(
            QStringLiteral("There is already another place on this workflow with that name."));
        return;
    }
    m_name = name;
}

void Place::SetVisible(bool visible)
{
    m_visible = visible;
    if (!Image)
        return;
    showElements(visible);
    if (!Workflow)
        throw ObjectNotSetError();
    for (const ArcCollection *arcs : {&InArcs, &OutArcs})
        for (const auto &entry : *arcs)
            entry.value->SetVisible(visible);
    if (visible)
        Draw();
}

void Place::SetInputPosition(qint16 position)
{
    m_inputPosition = position;
    m_context->DefaultInputPosition = position;
    Draw();
}

} // namespace plxr
