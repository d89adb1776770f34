#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace korvale {

class FollowItem;
class FollowList;
class ProgressReport;
class Strategy;
class View;

// The signal text of a follow item from its strategy's LastSignal: "Buy" above 0, "Sell"
// below 0, the empty text at exactly 0.
QString CurrentSignalText(float lastSignal);

// Brings the signal of every followed symbol up to date (Tools > Current signals). For each
// item of the list in order, counted from 1 (the progress value, skipped items included):
// when the follow-list filter is off or the item passed it, the view's series are computed for
// its symbol (ComputingContext::Of: the view itself for the symbol it shows), the strategy is
// its preferred one (the view's strategy of PrefStrategyId; none when the view has no such
// strategy) or else `fallback`, and, unless the person asked to stop meanwhile, the strategy
// runs over every bar. Only a run that finished normally writes the item's CurrentSignal,
// LastSignal (the same text), LastSignalDate, LastAction, LastActionDate and LastStrategy and
// saves it, in one database transaction; an item without a strategy, or whose net can't be
// cast or whose run was aborted or that could not be saved, keeps what it had. When another
// program keeps the database past the wait, that is told once ("The current signal of IBM
// was not saved") and the run stops there. `itemDone` follows every item that was reached
// (its explorer node), and the message panel names its symbol. Esc stops the run before the
// next item's evaluation. The view and the chart are left as they were; the caller begins and ends
// the progress. Returns the number of items whose signal was written and saved; nullopt when the
// run stopped because another program kept the database.
std::optional<int> RefreshCurrentSignals(FollowList &list, const std::shared_ptr<const View> &view,
                                         bool filterOn, const std::shared_ptr<Strategy> &fallback,
                                         ProgressReport &progress,
                                         const std::function<void(FollowItem &item)> &itemDone);

} // namespace korvale
