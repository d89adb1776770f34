#include "strategy/SignalRun.h"

#include "strategy/Strategy.h"

namespace korvale {

namespace {

std::unique_ptr<SignalPlan> planOf(const Strategy &strategy)
{
    return std::make_unique<SignalPlan>(strategy.Workflow().get(), strategy.MaxLevel());
}

} // namespace

SignalPlan &SignalRun::PlanFor(const Strategy &strategy)
{
    for (Entry &entry : m_plans) {
        if (entry.Holder != &strategy)
            continue;
        if (entry.Stale) {
            entry.Plan = planOf(strategy);
            entry.Stale = false;
        }
        return *entry.Plan;
    }
    return *m_plans.emplace_back(Entry{&strategy, planOf(strategy)}).Plan;
}

void SignalRun::MarkStale()
{
    for (Entry &entry : m_plans)
        entry.Stale = true;
}

} // namespace korvale
