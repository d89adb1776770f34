// Transition::Fire and its steps.
#include "workflow/model/Transition.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"

#include <array>

namespace plxr {

namespace {

// Runs one step of a firing. With case tracking on, a step that fails is skipped and the
// firing goes on with the next; without, the failure ends the firing.
template <typename Step> void attempt(bool skipFailures, Step &&step)
{
    if (!skipFailures) {
        step();
        return;
    }
    try {
        step();
    } catch (const korvale::Error &) {
    }
}

// The consumption list holds one token per input place, keyed by token key.
void select(QVarLengthArray<TokenRef, 4> &consumption, const TokenRef &token)
{
    for (const auto &chosen : consumption)
        if (chosen->HasSameKey(*token))
            throw korvale::Error(korvale::ErrorNumber::DuplicateKey);
    consumption.push_back(token);
}

bool holdsTokenOf(const Place &place, const WorkCase *workCase)
{
    for (const auto &held : place.Tokens())
        if (held.value->WorkCase.get() == workCase)
            return true;
    return false;
}

} // namespace

qint64 Transition::FiringState::TimeMSecs()
{
    if (!m_time)
        m_time = Token::NowMSecs();
    return *m_time;
}

void Transition::Fire(const std::shared_ptr<WorkCase> &pobjWorkcase)
{
    // A host that receives a signal of the firing may delete the transition or close its
    // workflow: both, with the places and arcs the workflow owns, stay until the firing is done.
    // A firing that asks the person, runs an action, starts a sub-workflow or draws calls out
    // from the start; a plain one only when it raises a signal.
    FiringQueue &queue = m_context->Firings();
    const FiringQueue::Hold hold(queue, this, Workflow);
    const bool plain =
        !m_visible && !m_object && m_outputType == plxBroadcast && m_triggerType != plxUser;
    if (!plain)
        queue.HoldFiring();
    FiringQueue::Firing firing(queue);
    const bool tracking = m_context->CaseTracking();
    if (plain && !tracking && firePlainly(pobjWorkcase))
        return;
    fireInSteps(pobjWorkcase, tracking);
}

void Transition::fireInSteps(const std::shared_ptr<WorkCase> &pobjWorkcase, bool tracking)
{
    std::shared_ptr<WorkCase> chosen = pobjWorkcase;
    Tokens consumption;
    if (!tracking)
        selectByPosition(consumption);
    else if (!selectByCase(chosen, consumption))
        return;

    std::shared_ptr<plxr::Workflow> subflow;
    if (m_object) {
        try {
            subflow = embeddedWorkflow();
        } catch (const korvale::Error &) {
            if (!tracking)
                throw;
            return;
        }
    }
    FiringState state(std::move(chosen), tracking);
    if (subflow)
        startSubflow(subflow, consumption, state);
    else if (placeOutput(state))
        consume(consumption, state);
}

// The firing the steps below make of a plain one (selectByPosition, placeOutput, consume),
// without their general means: the inputs are picked straight from the places, and the time
// is read before the output is made, since nothing asks the person first. False, before
// anything changes, for a net the plain way does not cover, which the steps then fire: an
// input place gone or empty, one whose selection type takes no token, more inputs than
// MostPlainInputs, two inputs of the same key, no output arc.
bool Transition::firePlainly(const std::shared_ptr<WorkCase> &chosen)
{
    const std::vector<plxr::Place *> &inputs = m_inputs.Current(InArcs, &Arc::Place).Nodes();
    if (inputs.size() > MostPlainInputs || OutArcs.IsEmpty())
        return false;
    std::array<TokenRef, MostPlainInputs> taken;
    std::size_t count = 0;
    for (const plxr::Place *place : inputs) {
        if (!place || place->Tokens().IsEmpty())
            return false;
        const TokenCollection &tokens = place->Tokens();
        if (place->SelectionType == plxSelectionTypeFIFO)
            taken[count] = tokens.begin()->value;
        else if (place->SelectionType == plxSelectionTypeLIFO)
            taken[count] = (tokens.end() - 1)->value;
        else
            return false;
        for (std::size_t i = 0; i < count; ++i)
            if (taken[i]->HasSameKey(*taken[count]))
                return false;
        ++count;
    }

    plxr::Workflow &own = workflow();
    const qint64 now = Token::NowMSecs();
    m_outputs.ForEach(OutArcs, &Arc::Place, [&](plxr::Place &place) {
        place.addToken(own.createToken(&place, this, chosen, now), false);
    });
    for (std::size_t i = 0; i < count; ++i) {
        Token &token = *taken[i];
        token.ConsumeTransition = this;
        Require(token.Place).removeToken(taken[i], false);
        token.SetDateConsumedMSecs(now);
    }
    return true;
}

void Transition::selectByPosition(Tokens &consumption) const
{
    m_inputs.ForEach(InArcs, &Arc::Place, [&](const Place &place) {
        const TokenCollection &tokens = place.Tokens();
        if (place.SelectionType == plxSelectionTypeFIFO)
            select(consumption, tokens.Item(1));
        else if (place.SelectionType == plxSelectionTypeLIFO)
            select(consumption, tokens.Item(tokens.Count()));
    });
}

// Chooses the case from the candidates (the cases that have a token in every input place,
// found in the input place with the fewest tokens); false when the person cancelled the
// choice, which ends the firing.
bool Transition::selectByCase(std::shared_ptr<WorkCase> &chosen, Tokens &consumption) const
{
    std::vector<const Place *> places;
    for (const Place *place : m_inputs.Current(InArcs, &Arc::Place).Nodes())
        if (place)
            places.push_back(place);
    const Place *fewest = nullptr;
    for (const auto &place : places)
        if (!fewest || place->Tokens().Count() < fewest->Tokens().Count())
            fewest = place;

    std::vector<std::shared_ptr<WorkCase>> candidates;
    if (fewest)
        for (const auto &held : fewest->Tokens()) {
            const auto &workCase = held.value->WorkCase;
            if (!workCase)
                continue;
            const bool known =
                std::any_of(candidates.begin(), candidates.end(), [&](const auto &c) {
                    return c == workCase || c->Key.compare(workCase->Key, Qt::CaseInsensitive) == 0;
                });
            const bool everywhere = std::all_of(places.begin(), places.end(), [&](const auto &p) {
                return holdsTokenOf(*p, workCase.get());
            });
            if (!known && everywhere)
                candidates.push_back(workCase);
        }

    if (m_triggerType == plxAutomatic) {
        if (!candidates.empty() && fewest->SelectionType == plxSelectionTypeFIFO)
            chosen = candidates.front();
        else if (!candidates.empty() && fewest->SelectionType == plxSelectionTypeLIFO)
            chosen = candidates.back();
    } else if (m_triggerType == plxUser) {
        QStringList names;
        for (const auto &candidate : candidates)
            names << candidate->Name;
        const auto entry =
            m_context->Dialogs().Select(QStringLiteral("Select workcase for consumption."), names);
        if (!entry)
            return false;
        for (const auto &candidate : candidates)
            if (!entry->isEmpty() && candidate->Key.compare(*entry, Qt::CaseInsensitive) == 0) {
                chosen = candidate;
                break;
            }
    }

    for (const auto &place : places)
        for (const auto &held : place->Tokens())
            if (held.value->WorkCase == chosen) {
                attempt(true, [&] { select(consumption, held.value); });
                break;
            }
    return true;
}

// The workflow embedded in the transition, when its Object (there is one) is one; the
// type-mismatch Error for an object that names itself a workflow and is none.
std::shared_ptr<plxr::Workflow> Transition::embeddedWorkflow() const
{
    const QString classId = m_object->property("Class").toString();
    if (korvale::GetKeyFromPath(classId) != QLatin1String("Workflow"))
        return nullptr;
    auto workflow = std::dynamic_pointer_cast<plxr::Workflow>(m_object);
    if (!workflow)
        throw korvale::Error(korvale::ErrorNumber::TypeMismatch);
    return workflow;
}

// A new case of the sub-workflow begins with a token of the chosen case in its StartPlace;
// the output comes when the sub-workflow's case finishes. The firing is done with its inputs
// once the start token is made, and consumes them before the token enters the start place: a
// case that runs to its end at once puts the output out and fires this workflow's next queued
// transition, which must not find the inputs still there.
void Transition::startSubflow(const std::shared_ptr<plxr::Workflow> &subflow,
                              const Tokens &consumption, FiringState &firing)
{
    setSubflow(subflow);
    std::shared_ptr<Place> start;
    TokenRef token;
    attempt(firing.Tracking, [&] {
        start = subflow->StartPlace;
        token = subflow->createToken(start.get(), this, firing.Chosen, firing.TimeMSecs());
        if (!consumption.empty())
            token->SetTag(consumption.front()->Tag());
    });
    if (token) {
        consume(consumption, firing);
        attempt(firing.Tracking, [&] { start->AddToken(token); });
    }
    attempt(firing.Tracking, [&] { m_context->Firings().FireNext(subflow); });
}

// Places the output by OutputType; true when output was placed, which lets the firing
// consume its inputs.
bool Transition::placeOutput(FiringState &firing)
{
    const bool tracking = firing.Tracking;
    bool placed = false;
    switch (m_outputType) {
    case plxSelect:
        return selectOutput(firing);
    case plxDistribute:
        attempt(tracking,
                [&] { placed = m_context->Dialogs().DistributeOutput(Workflow, nullptr, this); });
        return placed;
    case plxProgrammed:
        if (Action.isEmpty()) {
            m_context->Firings().ShowMessage(
                QStringLiteral("Programmed output must be performed by a Action."));
            return false;
        }
        attempt(tracking, [&] {
            Diagram *diagram = m_context->CurrentDiagram;
            if (!diagram)
                throw ObjectNotSetError();
            diagram->RunAction(this);
            placed = true;
        });
        return placed;
    default:
        // Each token made may reach a host that edits the net: the places are read anew then.
        // Not ArcEnds::ForEach, which raises for a place gone before the step is attempted: here
        // that failure belongs to the step, which case tracking skips.
        for (std::size_t i = 0; i < m_outputs.Current(OutArcs, &Arc::Place).Nodes().size(); ++i)
            attempt(tracking, [&] {
                produce(m_outputs.Nodes()[i], firing);
                placed = true;
            });
        return placed;
    }
}

// The person picks a guard (or "<other>" for the arcs without one); a token goes to every
// place whose arc has the guard picked.
bool Transition::selectOutput(FiringState &firing)
{
    const bool tracking = firing.Tracking;
    const QString other = QStringLiteral("<other>");
    QStringList guards;
    bool unguarded = false;
    for (const auto &out : OutArcs) {
        const QString guard = out.value->Guard();
        if (guard.isEmpty())
            unguarded = true;
        else
            guards << guard;
    }
    if (unguarded)
        guards << other;
    std::optional<QString> entry;
    attempt(tracking,
            [&] { entry = m_context->Dialogs().Select(QStringLiteral("Select ouputs:"), guards); });
    if (!entry)
        return false;
    bool placed = false;
    for (const auto &out : OutArcs) {
        const QString guard = out.value->Guard();
        if ((*entry == other && guard.isEmpty()) || *entry == guard)
            attempt(tracking, [&] {
                produce(out.value->Place, firing);
                placed = true;
            });
    }
    return placed;
}

void Transition::produce(plxr::Place *place, FiringState &firing)
{
    const auto token = workflow().createToken(place, this, firing.Chosen, firing.TimeMSecs());
    place->addToken(token, firing.Tracking);
}

void Transition::consume(const Tokens &consumption, FiringState &firing)
{
    for (const auto &token : consumption)
        attempt(firing.Tracking, [&] {
            token->ConsumeTransition = this;
            Require(token->Place).removeToken(token, firing.Tracking);
            token->SetDateConsumedMSecs(firing.TimeMSecs());
        });
}

} // namespace plxr
