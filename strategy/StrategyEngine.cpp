#include "strategy/StrategyEngine.h"

#include "annotations/StrategyCatalog.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "market/ComputingContext.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "strategy/Strategies.h"
#include "workflow/model/Context.h"
#include "workflow/model/PLXRDB.h"

namespace korvale {

StrategyEngine::StrategyEngine()
    : Strategies(std::make_shared<korvale::Strategies>()),
      Library(std::make_shared<plxr::Context>())
{
}

StrategyEngine::~StrategyEngine() = default;

plxr::PLXRDB &StrategyEngine::NetStore() const
{
    plxr::PLXRDB &store = *Library->Persistence();
    const Globals *g = GlobalsOrNull();
    if (g && store.Connection() != g->MainConnection)
        store.SetConnection(g->MainConnection);
    return store;
}

void StrategyEngine::Read(View &view)
{
    Strategies->Save();
    Strategies->Clear();
    Strategies->ViewId = view.RecId;
    Strategies->Read();
    m_view = view.weak_from_this();
}

bool StrategyEngine::Save(View &view)
{
    if (m_view.lock().get() != &view)
        return true;
    Strategies->ViewId = view.RecId;
    for (const auto &entry : *Strategies) {
        Strategy &strategy = *entry.value;
        if (strategy.ViewId != view.RecId) {
            strategy.ViewId = view.RecId;
            strategy.SetDirty(true);
        }
    }
    return Strategies->Save();
}

bool StrategyEngine::Delete(View &view, DBConnection &connection)
{
    QList<qint32> nets;
    {
        auto rows = connection.GetRecordset(
            QStringLiteral("SELECT \"WorkflowId\" FROM \"Strategy\" WHERE \"ViewId\" = ? AND "
                           "\"WorkflowId\" IS NOT NULL"),
            {view.RecId});
        if (!rows)
            return false;
        const StoredRow row(*rows);
        while (rows->next())
            nets << row[QStringLiteral("WorkflowId")].toInt();
    }
    for (const qint32 net : nets)
        if (NetStore().DeleteWorkflow(net) != 0)
            return false;
    return connection.ExecuteSQL(QStringLiteral("DELETE FROM \"Strategy\" WHERE \"ViewId\" = ?"),
                                 {view.RecId}) == 0;
}

bool StrategyEngine::Holds(const View &view) const
{
    const std::shared_ptr<View> held = HeldView();
    return held && (held.get() == &view || (view.RecId != 0 && view.RecId == held->RecId));
}

bool StrategyEngine::HasStrategy(const View &view, const QString &strategyName)
{
    return Holds(view) && Strategies->Item(strategyName);
}

std::shared_ptr<DataSeries> StrategyEngine::GetSignalSeries(const View &view,
                                                            const QString &strategyName)
{
    if (!Holds(view))
        return nullptr;
    const auto strategy = Strategies->Item(strategyName);
    if (!strategy)
        return nullptr;
    if (const ComputingContext *deriving = DerivingContext();
        deriving && &deriving->View() == &view)
        return strategy->GetSignalSeries(*deriving);
    return strategy->GetSignalSeries(ComputingContext(view.shared_from_this()));
}

namespace {

std::shared_ptr<StrategyEngine> engineOf(const Globals &g)
{
    return std::dynamic_pointer_cast<StrategyEngine>(g.SignalSeries);
}

// The held view's strategies, in their order, as a follow item offers them.
class HeldViewCatalog final : public StrategyCatalog
{
public:
    explicit HeldViewCatalog(std::weak_ptr<const StrategyEngine> engine)
        : m_engine(std::move(engine))
    {
    }
    QList<StrategyChoice> Strategies(const View &view) const override
    {
        QList<StrategyChoice> choices;
        const std::shared_ptr<const StrategyEngine> engine = m_engine.lock();
        if (engine && engine->HeldView().get() == &view)
            for (const auto &entry : *engine->Strategies)
                choices.append({entry.value->Name(), entry.value->RecId});
        return choices;
    }

private:
    const std::weak_ptr<const StrategyEngine> m_engine;
};

} // namespace

void RegisterStrategies(Globals &g, const std::shared_ptr<View> &view)
{
    ReleaseStrategies(g);
    auto engine = std::make_shared<StrategyEngine>();
    engine->m_view = view;
    if (view)
        engine->Strategies->ViewId = view->RecId;
    g.SignalSeries = engine;
    g.ViewChildren.push_back(engine);
    g.StrategyCatalog = std::make_shared<HeldViewCatalog>(engine);

    if (g.ObjectCollections) {
        KeyedCollection<QObject *> &registry = *g.ObjectCollections;
        const int after = registry.IndexOf(QStringLiteral("FuzzySets"));
        if (after > 0)
            registry.Add(engine->Strategies.get(), QStringLiteral("Strategies"), {}, after);
        else
            registry.Add(engine->Strategies.get(), QStringLiteral("Strategies"));
    }
    g.ObjectClasses.RegisterCollection(QStringLiteral("Strategies"), QStringLiteral("Strategy"),
                                       [] { return CurrentStrategies(); });
}

void ReleaseStrategies(Globals &g)
{
    const auto engine = engineOf(g);
    if (!engine)
        return;
    engine->Strategies->Save();
    std::erase(g.ViewChildren, std::shared_ptr<ViewChild>(engine));
    if (g.ObjectCollections && g.ObjectCollections->Find(QStringLiteral("Strategies")) ==
                                   static_cast<QObject *>(engine->Strategies.get()))
        g.ObjectCollections->Remove(QStringLiteral("Strategies"));
    g.SignalSeries.reset();
    g.StrategyCatalog.reset();
}

StrategyEngine *CurrentStrategyEngine()
{
    Globals *g = GlobalsOrNull();
    return g ? engineOf(*g).get() : nullptr;
}

Strategies *CurrentStrategies()
{
    StrategyEngine *engine = CurrentStrategyEngine();
    return engine ? engine->Strategies.get() : nullptr;
}

ComputingContext StrategiesViewContext()
{
    const StrategyEngine *engine = CurrentStrategyEngine();
    std::shared_ptr<const View> view = engine ? engine->HeldView() : nullptr;
    return ComputingContext(view ? view : std::make_shared<const View>());
}

} // namespace korvale
