#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace plxr {
class Plexaran;
class Transition;
} // namespace plxr

namespace korvale {

class PlexaranInterface;
class Strategies;
class Strategy;
class StrategyHost;
class StrategyNetBuilder;
class View;

// The strategy page of the main window: the current strategy, whose net the page's diagram
// shows and edits, and the diagram's events (drops from the explorer build net fragments, a
// second arc into a place is refused, a paste changes the strategy). Made once per window by
// RegisterStrategyPage and found with Of.
class StrategyPage : public QObject
{
    Q_OBJECT
public:
    explicit StrategyPage(StrategyHost &window);
    ~StrategyPage() override;
    static StrategyPage &Of(StrategyHost &window);

    // The current strategy; nullptr when there is none.
    const std::shared_ptr<Strategy> &Current() const { return m_current; }
    // Makes the strategy current (nullptr: none, which empties the diagram). A changed
    // current strategy is offered for saving first: Yes saves it, No drops its changes (its
    // settings are read again and its net is read again when next shown), Cancel keeps it
    // current and returns false, as does a save that failed. The explorer's bold mark, the
    // "Strategy" panel and the view's StrategyId follow.
    bool SetCurrent(const std::shared_ptr<Strategy> &strategy);
    // The strategy of the view's StrategyId becomes current (none when the view has no such
    // strategy).
    bool SetCurrentOfView(const View &view);
    // Reads the current strategy's net when it is not loaded and shows it in the diagram.
    void LoadStrategyWorkflow();
    // File > New > Strategy: a new strategy of the current view with its skeleton net,
    // current, loaded, stored and shown on the strategy page, selected in the explorer. When
    // it can't be stored (one message says why), nothing is made and the page stays as it was.
    void NewStrategy();
    // File > Save As on the page: the current strategy copied under a name the person gives,
    // the copy current and selected in the explorer; the source keeps what was stored of it.
    void SaveCurrentAs();
    // The object the explorer drags, for a drop on the diagram.
    void SetDragObject(QObject *object);

    // Told the end of every signal run of the current strategy ("Normal" or "Aborted").
    std::function<void(Strategy &strategy, const QString &status)> RunFinished;

private:
    // The net builder and the diagram's events, once the diagram is made.
    void makeBuilder(plxr::Plexaran &diagram);
    void connectDiagram(plxr::Plexaran &diagram);
    // The builder, making the diagram when it isn't yet.
    StrategyNetBuilder &builder();
    void openTransition(plxr::Transition &transition);
    void selectFeedingSeries(const plxr::Transition &transition, View &view);
    void markNode(const std::shared_ptr<Strategy> &strategy, bool bold);
    // A strategy added to the view's strategies gets its explorer node, selected.
    void addNode(const Strategies &strategies, const std::shared_ptr<Strategy> &strategy);

    StrategyHost &m_window;
    std::unique_ptr<StrategyNetBuilder> m_builder; // made with the diagram
    std::unique_ptr<PlexaranInterface> m_adapter;
    std::shared_ptr<Strategy> m_current;
    QMetaObject::Connection m_runWatch;
    // An emptying waits for the diagram to be made.
    bool m_emptyingQueued = false;
};

// Makes the window's strategy page: its pictures in the diagram, the diagram's events, the
// view switch's strategy, File > New > Strategy and the opening of a strategy from the
// explorer.
void RegisterStrategyPage(StrategyHost &window);

} // namespace korvale
