#pragma once

#include "market/SeriesSources.h"
#include "market/ViewChild.h"
#include "strategy/CaseLog.h"

#include <memory>

namespace plxr {
class Context;
class PLXRDB;
} // namespace plxr

namespace korvale {

class Globals;
class Strategies;

// What the strategy engine keeps for the run: the strategies of the current view (one
// collection, so that what the explorer registered stays valid), the case log, and the
// workflow library's context in which the strategies' nets are read. As the source of signal
// series it runs a strategy of the current view for the view's "@Signal(...)" series; as the
// catalogue of strategies it offers the current view's to the follow items; as a child of the
// views it reads, saves and deletes their strategies with them.
class StrategyEngine final : public SignalSeriesSource, public ViewChild
{
public:
    StrategyEngine();
    ~StrategyEngine() override;

    const std::shared_ptr<korvale::Strategies> Strategies;
    korvale::CaseLog CaseLog;
    // Where Strategy::Load reads nets: a context of the engine's own, whose persistence
    // object works on the main connection.
    const std::shared_ptr<plxr::Context> Library;
    // The persistence of the strategies' nets, on the program's main connection.
    plxr::PLXRDB &NetStore() const;

    // True when the view is the current view and one of its strategies has the name.
    bool HasStrategy(const View &view, const QString &strategyName) override;
    // That strategy's GetSignalSeries; nullptr when there is no such strategy or no series.
    std::shared_ptr<DataSeries> GetSignalSeries(const View &view,
                                                const QString &strategyName) override;

    // The view's strategies take the place of the previous view's, which are saved first.
    void Read(View &view) override;
    // Saves the changed strategies when they are the view's (a new view's get its id).
    bool Save(View &view) override;
    // Deletes the view's strategies with their nets.
    bool Delete(View &view, DBConnection &connection) override;

private:
    friend void RegisterStrategies(Globals &g);

    // The view whose strategies the collection holds.
    std::weak_ptr<View> m_view;
};

// Creates the strategy engine of the run, makes it the source of signal series, the catalogue
// of strategies and a view child, and registers "Strategies" (after "FuzzySets") with the
// object class "Strategy".
void RegisterStrategies(Globals &g);
// Saves the changed strategies and drops the strategy engine of the run.
void ReleaseStrategies(Globals &g);
// The strategy engine of the current globals, or nullptr when none is registered.
StrategyEngine *CurrentStrategyEngine();
// The strategies of the current view, or nullptr.
Strategies *CurrentStrategies();

} // namespace korvale
