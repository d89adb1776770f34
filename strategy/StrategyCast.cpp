#include "strategy/Strategy.h"

#include "platform/DialogService.h"
#include "platform/Error.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace korvale {

namespace {

using Frontier = std::vector<const plxr::Arc *>;

// The arcs out of the place that lead into a transition, added to the frontier once each.
void addOutArcs(const plxr::Place *place, Frontier &frontier)
{
    if (!place)
        return;
    for (const auto &entry : place->OutArcs) {
        const plxr::Arc *arc = entry.value.get();
        if (arc->Transition && std::find(frontier.begin(), frontier.end(), arc) == frontier.end())
            frontier.push_back(arc);
    }
}

// Finds a transition on a cycle among the transitions reachable from a place, by a depth-first
// walk: a transition met again while the walk is still inside it closes a cycle.
class CycleSearch
{
public:
    const plxr::Transition *From(const plxr::Place *place)
    {
        if (!place)
            return nullptr;
        for (const auto &entry : place->OutArcs)
            if (const plxr::Transition *found = visit(entry.value->Transition))
                return found;
        return nullptr;
    }

private:
    enum State
    {
        Inside = 1,
        Done = 2
    };

    const plxr::Transition *visit(const plxr::Transition *transition)
    {
        if (!transition)
            return nullptr;
        const int state = m_states.value(transition);
        if (state == Inside)
            return transition;
        if (state == Done)
            return nullptr;
        m_states.insert(transition, Inside);
        for (const auto &entry : transition->OutArcs)
            if (const plxr::Transition *found = From(entry.value->Place))
                return found;
        m_states.insert(transition, Done);
        return nullptr;
    }

    QHash<const plxr::Transition *, int> m_states;
};

void zeroLevels(const plxr::Workflow &net)
{
    for (const auto &entry : net.Transitions)
        entry.value->ComputationLevel = 0;
}

} // namespace

bool Strategy::CastWorkflow()
{
    try {
        if (!m_loaded)
            Load();
    } catch (const Error &e) {
        MsgBoxShow(e.Number == ErrorNumber::ObjectVariableNotSet
                       ? e.Description +
                             QStringLiteral(".  Most likely cause of this is a data series, price "
                                            "series or fuzzy set referenced in the strategy is "
                                            "not in the current view.")
                       : e.Description);
        return false;
    }

    // A net without a start place, or whose start place leads nowhere, has one level and
    // numbers nothing. Transitions no path reaches stay at level 0, which is never evaluated.
    qint32 level = 0;
    Frontier current;
    Frontier next;
    const plxr::Workflow *net = m_workflow.get();
    if (net) {
        zeroLevels(*net);
        addOutArcs(net->StartPlace.get(), current);
    }
    // Each pass numbers the transitions one arc further from the start place; a transition
    // reached again later takes the later level, the length of its longest path. A path
    // longer than the number of transitions passes one of them twice: the net has a cycle,
    // which would keep the passes going for ever.
    const qint32 bound = net ? qint32(net->Transitions.Count()) : 0;
    do {
        ++level;
        if (level > bound && !current.empty()) {
            zeroLevels(*net);
            const plxr::Transition *onCycle = CycleSearch().From(net->StartPlace.get());
            MsgBoxShow(QStringLiteral("Unable to cast workflow.  Transition ") +
                       (onCycle ? onCycle->Name() : QString()) +
                       QStringLiteral(" lies on a cycle: a strategy's net must not lead back to "
                                      "a place it has already passed."));
            return false;
        }
        next.clear();
        for (const plxr::Arc *arc : current) {
            plxr::Transition *transition = arc->Transition;
            transition->ComputationLevel = level;
            for (const auto &out : transition->OutArcs)
                addOutArcs(out.value->Place, next);
        }
        std::swap(current, next);
    } while (!current.empty());

    try {
        SetMaxLevel(level);
    } catch (const Error &) {
        // More levels than the count can hold: the levels stand as numbered.
    }
    Cast = true;
    return true;
}

} // namespace korvale
