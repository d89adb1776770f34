// The current signals of the follow list: each followed symbol's strategy run over every bar,
// its last signal written on the follow item.
#include "strategy/CurrentSignals.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/ProgressReport.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/ComputingContext.h"
#include "platform/Error.h"
#include "strategy/Strategies.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyEngine.h"

#include <QPointer>
#include <optional>

namespace korvale {

namespace {

// The item's preferred strategy among the engine's view's; the fallback when it has none.
std::shared_ptr<Strategy> strategyFor(const FollowItem &item,
                                      const std::shared_ptr<Strategy> &fallback)
{
    if (item.PrefStrategyId == 0)
        return fallback;
    if (const Strategies *strategies = CurrentStrategies())
        for (const auto &entry : *strategies)
            if (entry.value->RecId == item.PrefStrategyId)
                return entry.value;
    return nullptr;
}

// The follow item's fields that a run over every bar writes.
struct SignalFields
{
    QString CurrentSignal;
    QString LastSignal;
    QDate LastSignalDate;
    QString LastAction;
    QDate LastActionDate;
    QString LastStrategy;
};

SignalFields fieldsOf(const FollowItem &item)
{
    return {item.CurrentSignal, item.LastSignal,     item.LastSignalDate,
            item.LastAction,    item.LastActionDate, item.LastStrategy};
}

void writeFields(FollowItem &item, const SignalFields &fields)
{
    item.CurrentSignal = fields.CurrentSignal;
    item.LastSignal = fields.LastSignal;
    item.LastSignalDate = fields.LastSignalDate;
    item.LastAction = fields.LastAction;
    item.LastActionDate = fields.LastActionDate;
    item.LastStrategy = fields.LastStrategy;
}

// Runs the strategy over every bar; the fields it gives the item only when the run finished
// normally.
std::optional<SignalFields> signalOf(Strategy &strategy, const ComputingContext &context)
{
    if (!strategy.Loaded())
        strategy.Load();
    if (!strategy.CastWorkflow() || !strategy.GetSignalSeries(context))
        return std::nullopt;
    const QString signal = CurrentSignalText(strategy.LastSignal);
    return SignalFields{signal,
                        signal,
                        strategy.LastSignalDate,
                        strategy.LastAction,
                        strategy.LastActionDate,
                        strategy.Name()};
}

enum class Stored
{
    Yes,
    No,
    // Another program kept the database past the wait: the person has been told.
    DatabaseTaken,
};

// Writes the signal on the item and saves it, in one database transaction; an item that
// could not be saved keeps its former signal and Dirty.
Stored storeSignal(FollowItem &item, const SignalFields &signal)
{
    DBConnection &db = *G().MainConnection;
    const QString notDone =
        QStringLiteral("The current signal of %1 was not saved").arg(item.Symbol);
    DBConnection::Transaction saving(db);
    if (!saving.Begun(notDone))
        return Stored::DatabaseTaken;
    db.UndoOnRollback(
        [self = QPointer<FollowItem>(&item), former = fieldsOf(item), dirty = item.Dirty()] {
            if (!self)
                return;
            writeFields(*self, former);
            self->SetDirty(dirty);
        });
    writeFields(item, signal);
    item.SetDirty(true);
    if (!item.Save())
        return Stored::No;
    return saving.Committed(notDone) ? Stored::Yes : Stored::No;
}

} // namespace

QString CurrentSignalText(float lastSignal)
{
    if (lastSignal > 0)
        return QStringLiteral("Buy");
    if (lastSignal < 0)
        return QStringLiteral("Sell");
    return {};
}

std::optional<int> RefreshCurrentSignals(FollowList &list, const std::shared_ptr<const View> &view,
                                         bool filterOn, const std::shared_ptr<Strategy> &fallback,
                                         ProgressReport &progress,
                                         const std::function<void(FollowItem &item)> &itemDone)
{
    int written = 0;
    int count = 0;
    for (const auto &entry : list) {
        ++count;
        FollowItem &item = *entry.value;
        if (filterOn && !item.Filtered)
            continue;
        try {
            const std::shared_ptr<Strategy> strategy = strategyFor(item, fallback);
            if (progress.Cancelled())
                break;
            const std::optional<SignalFields> signal =
                strategy ? signalOf(*strategy, ComputingContext::Of(view, item.Symbol))
                         : std::nullopt;
            // While another program keeps the database, no item is saved: the run stops.
            const Stored stored = signal ? storeSignal(item, *signal) : Stored::No;
            if (stored == Stored::DatabaseTaken)
                return std::nullopt;
            if (stored == Stored::Yes)
                ++written;
        } catch (const Error &) {
            // A symbol that can't be loaded or a strategy that fails leaves the item as it was.
        }
        if (itemDone)
            itemDone(item);
        progress.SetMessage(item.Symbol);
        progress.SetValue(count);
    }
    return written;
}

} // namespace korvale
