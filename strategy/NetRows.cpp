/*
 * Sets the stored identity of a net and its parts aside and can bring it back. ForgetNetRows
 * zeroes each RecId, empties the net's GUID and marks everything dirty. NetRowsRestorer must be
 * called first, because it copies the values as they are at that moment; running the function it
 * returns puts them back.
 */
#include "strategy/NetRows.h"

#include "workflow/model/Arc.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <vector>

namespace korvale {

namespace {

using Steps = std::vector<std::function<void()>>;

template <typename Collection> void remember(const Collection &parts, Steps &steps)
{
    // The id and the dirty flag are copied into the step now, so later changes to the part don't
    // alter what is restored.
    for (const auto &entry : parts)
        steps.push_back(
            [part = entry.value, id = entry.value->RecId, dirty = entry.value->Dirty()] {
                part->RecId = id;
                part->SetDirty(dirty);
            });
}

template <typename Collection> void forget(const Collection &parts)
{
    for (const auto &entry : parts) {
        entry.value->RecId = 0;
        entry.value->SetDirty(true);
    }
}

} // namespace

std::function<void()> NetRowsRestorer(const std::shared_ptr<plxr::Workflow> &net)
{
    Steps steps;
    remember(net->Notations, steps);
    remember(net->Transitions, steps);
    remember(net->Places, steps);
    remember(net->Arcs, steps);
    remember(net->Vectors, steps);
    // Capturing the shared pointer keeps the net alive for as long as the restorer exists.
    steps.push_back([net, id = net->RecId, guid = net->GUID, dirty = net->Dirty()] {
        net->RecId = id;
        net->GUID = guid;
        net->SetDirty(dirty);
    });
    return [steps = std::move(steps)] {
        for (const auto &step : steps)
            step();
    };
}

void ForgetNetRows(plxr::Workflow &net)
{
    net.RecId = 0;
    net.GUID = QVariant();
    net.SetDirty(true);
    forget(net.Notations);
    forget(net.Transitions);
    forget(net.Places);
    forget(net.Arcs);
    forget(net.Vectors);
}

} // namespace korvale
