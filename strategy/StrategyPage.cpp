// The strategy page of the main window: the current strategy and the diagram's events.
#include "strategy/StrategyPage.h"

#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySets.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "strategy/PlexaranInterface.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "strategy/StrategyHost.h"
#include "strategy/StrategyNetBuilder.h"
#include "strategy/StrategySaveAs.h"
#include "strategy/SubPlexaraner.h"
#include "workflow/control/Pictures.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QIcon>

namespace korvale {

namespace {

// The pictures of the transitions that stand for view objects, in an enabled and a disabled
// look each (the disabled one first), drawn from the explorer's pictures of the kinds.
void loadPlexaranPictures(const StrategyHost &window, plxr::Plexaran &diagram)
{
    static const QStringList kinds = {
        QStringLiteral("DataSeries"), QStringLiteral("FuzzyOperator"), QStringLiteral("FuzzySet"),
        QStringLiteral("Macro"),      QStringLiteral("PriceSeries"),   QStringLiteral("Strategy")};
    const QSize size(32, 32);
    plxr::Pictures &list = *diagram.ImageList();
    for (const QString &kind : kinds) {
        const QIcon icon = window.ExplorerPicture(kind);
        // The disabled look is drawn when a diagram first shows it.
        const QString disabled = kind + QStringLiteral("Disabled");
        if (!list.Contains(disabled))
            list.AddMade(disabled, [icon, size] {
                QIcon look;
                look.addPixmap(icon.pixmap(size, QIcon::Disabled));
                return plxr::Pictures::Picture{look, size};
            });
        const QString enabled = kind + QStringLiteral("Enabled");
        if (!list.Contains(enabled))
            list.Add(enabled, icon, size);
    }
}

} // namespace

StrategyPage::StrategyPage(StrategyHost &window)
    : QObject(&window.MainWidget()), m_window(window),
      m_adapter(std::make_unique<PlexaranInterface>())
{
    setObjectName(QStringLiteral("StrategyPage"));
    m_adapter->NetChanged = [this] {
        if (m_current && m_current->Workflow())
            m_current->Workflow()->SetDirty(true);
    };
    window.WhenDiagramMade([this](plxr::Plexaran &diagram) {
        makeBuilder(diagram);
        connectDiagram(diagram);
    });
}

StrategyPage::~StrategyPage() = default;

void StrategyPage::makeBuilder(plxr::Plexaran &diagram)
{
    m_builder = std::make_unique<StrategyNetBuilder>(diagram);
    m_builder->CurrentStrategy = [this] { return m_current.get(); };
    m_builder->ChartPriceSeries = [] {
        const Selection *current = CurrentOrNull();
        return current ? static_cast<QObject *>(current->PriceSeries().get()) : nullptr;
    };
    m_builder->SubflowLinks = [] {
        const Globals *g = GlobalsOrNull();
        const Strategies *strategies = CurrentStrategies();
        if (!g || !g->MainConnection || !strategies)
            return QList<SubflowLink>();
        return SubflowLinks(*g->MainConnection, *strategies);
    };
}

StrategyPage &StrategyPage::Of(StrategyHost &window)
{
    auto *page = window.MainWidget().findChild<StrategyPage *>(QStringLiteral("StrategyPage"),
                                                               Qt::FindDirectChildrenOnly);
    return page ? *page : *new StrategyPage(window);
}

bool StrategyPage::SetCurrent(const std::shared_ptr<Strategy> &strategy)
{
    const std::shared_ptr<Strategy> previous = m_current;
    if (previous) {
        if (previous->Dirty()) {
            const int answer =
                MsgBoxShow(previous->Name() +
                               QStringLiteral(" has changed.  Do you want to save the changes?"),
                           MsgBox::YesNoCancel);
            // A strategy that could not be saved (the message has said why) stays current.
            if (answer == MsgBox::Cancel || (answer == MsgBox::Yes && !previous->Save()))
                return false;
            if (answer == MsgBox::No)
                previous->Revert();
        }
        markNode(previous, false);
    }
    // The diagram shows no net (a grey page) without a strategy, and lets go of the one it
    // shows when that strategy leaves; one not made yet shows none and is emptied as it is made.
    const plxr::Plexaran *made = m_window.DiagramIfMade();
    const std::shared_ptr<plxr::Workflow> shown = made ? made->Workflow() : nullptr;
    if (!strategy || (previous && strategy != previous && shown == previous->Workflow())) {
        if (made || !m_emptyingQueued)
            m_window.WhenDiagramMade([](plxr::Plexaran &net) { net.SetWorkflow(nullptr); });
        m_emptyingQueued = !made;
    }
    View *view = CurrentViewOrNull();
    if (view && strategy && strategy != previous)
        view->SetDirty(true);
    m_current = strategy;
    korvale::Current().SetStrategy(strategy);
    QObject::disconnect(m_runWatch);
    if (strategy)
        m_runWatch = connect(strategy.get(), &Strategy::RunFinished, this,
                             [this, raw = strategy.get()](QString &status) {
                                 if (RunFinished)
                                     RunFinished(*raw, status);
                             });
    if (strategy && view)
        view->StrategyId = strategy->RecId;
    if (strategy)
        markNode(strategy, true);
    m_window.SetStrategyPanel(strategy ? strategy->Name() : QString());
    // The page on show follows the switch at once; otherwise the net is read when it shows.
    if (strategy && m_window.ChartView() == 1)
        LoadStrategyWorkflow();
    return true;
}

bool StrategyPage::SetCurrentOfView(const View &view)
{
    std::shared_ptr<Strategy> strategy;
    if (const Strategies *strategies = CurrentStrategies())
        for (const auto &entry : *strategies)
            if (view.StrategyId != 0 && entry.value->RecId == view.StrategyId)
                strategy = entry.value;
    return SetCurrent(strategy);
}

void StrategyPage::LoadStrategyWorkflow()
{
    if (!m_current)
        return;
    plxr::Plexaran &diagram = m_window.Diagram();
    const WaitCursor wait;
    // The net is read into the diagram's library context, where it is drawn and edited.
    if (!m_current->Loaded() || !m_current->Workflow()) {
        m_current->SetWorkflow(
            m_current->WorkflowId != 0 ? diagram.ReadWorkflow(m_current->WorkflowId) : nullptr);
        m_current->SetLoaded(true);
    }
    if (diagram.Workflow() != m_current->Workflow())
        diagram.SetWorkflow(m_current->Workflow());
}

void StrategyPage::NewStrategy()
{
    Strategies *strategies = CurrentStrategies();
    View *view = CurrentViewOrNull();
    const Globals *g = GlobalsOrNull();
    DBConnection *db = g ? g->MainConnection.get() : nullptr;
    if (!strategies || !view || !db)
        return;
    // A changed strategy is offered for saving before its net leaves the diagram; Cancel there,
    // or a save that failed, creates nothing.
    if (!SetCurrent(m_current))
        return;
    // Stored at once, so that the view that makes it current can name it by its id; nothing
    // is made when the database can't be had.
    const QString notSaved = QStringLiteral("The strategy %1 was not saved")
                                 .arg(NewUniqueName(*strategies, QStringLiteral("Strategy")));
    DBConnection::Transaction saving(*db);
    if (!saving.Begun(notSaved))
        return;
    plxr::Plexaran &diagram = m_window.Diagram();
    const std::shared_ptr<plxr::Workflow> shown = diagram.Workflow();
    const std::shared_ptr<Strategy> strategy = builder().NewStrategy(*strategies, view->RecId);
    if (!strategy->Save() || !saving.Committed(notSaved)) {
        strategies->Remove(strategy->Key());
        diagram.SetWorkflow(shown);
        return;
    }
    addNode(*strategies, strategy);
    m_window.SetCurrentObject(strategy);
    SetCurrent(strategy);
    m_window.ShowStrategyPage();
}

void StrategyPage::SaveCurrentAs()
{
    const Strategies *strategies = CurrentStrategies();
    const std::shared_ptr<Strategy> source = m_current;
    if (!strategies || !source)
        return;
    const QString name =
        Dialogs()
            .InputBox(QStringLiteral("Save Strategy as:"), QStringLiteral("Save As"),
                      NewUniqueName(*strategies, QStringLiteral("Strategy")))
            .value_or(QString());
    if (name.isEmpty())
        return;
    const WaitCursor wait;
    Dialogs().DoEvents();
    const std::shared_ptr<Strategy> copy = SaveStrategyAs(name, *source);
    if (!copy)
        return;
    addNode(*strategies, copy);
    // The view takes the copy as its strategy and is marked changed by the switch.
    SetCurrent(copy);
}

void StrategyPage::addNode(const Strategies &strategies, const std::shared_ptr<Strategy> &strategy)
{
    m_window.AddExplorerNode(GetObjectPath(&strategies), strategy);
}

void StrategyPage::SetDragObject(QObject *object)
{
    std::shared_ptr<QObject> dragged;
    if (object)
        if (std::shared_ptr<QObject> selected = m_window.SelectedExplorerObject();
            selected.get() == object)
            dragged = std::move(selected);
    m_window.Diagram().SetDragObject(dragged);
}

StrategyNetBuilder &StrategyPage::builder()
{
    m_window.Diagram();
    return *m_builder;
}

void StrategyPage::connectDiagram(plxr::Plexaran &diagram)
{
    connect(&diagram, &plxr::Plexaran::ObjectDragDrop, this,
            [this, &diagram](const std::shared_ptr<QObject> &object, int, int, float x, float y) {
                m_builder->Drop(object, x, y);
                diagram.setFocus();
            });
    connect(&diagram, &plxr::Plexaran::ArcInserted, this,
            [this](plxr::Arc *arc) { m_builder->KeepOneInArc(*arc); });
    connect(&diagram, &plxr::Plexaran::Pasted, this, [this] {
        if (m_current)
            m_current->SetDirty(true);
    });
    connect(&diagram, &plxr::Plexaran::Selected, this, [this](plxr::Object *object) {
        m_adapter->SetSubject(object);
        m_adapter->Class = object ? object->Class() : QString();
        const auto *named = dynamic_cast<const QObject *>(object);
        m_adapter->Name = named ? named->property("Name").toString() : QString();
        // The grid shows the adapter, which the page keeps.
        m_window.ShowProperties(PropertySheetPtr(m_adapter.get(), [](PropertySheet *) {}));
    });
    // A deleted object leaves the grid empty.
    connect(&diagram, &plxr::Plexaran::Deleted, this, [this](plxr::Object *object) {
        if (!m_adapter->Shows(object))
            return;
        m_window.ClearProperties(*m_adapter);
        m_adapter->SetSubject(nullptr);
    });
    connect(&diagram, &plxr::Plexaran::TransitionDblClick, this,
            [this](plxr::Transition *transition) { openTransition(*transition); });
    connect(&diagram, &plxr::Plexaran::UseModeChange, this, [this](qint32 mode) {
        if (mode == plxr::plxDesign)
            m_window.Commands().SetChecked(QStringLiteral("mnuStdStrategyTest"), false);
    });
}

// A sub-strategy opens in the workflow viewer, a fuzzy set in its editor (with the series
// that feeds it, two steps upstream, made the window's current series), a macro in its
// editor; other transitions open nothing.
void StrategyPage::openTransition(plxr::Transition &transition)
{
    const QString kind = GetKeyFromPath(transition.ObjectClassName);
    const QString name = transition.ObjectName;
    View *view = CurrentViewOrNull();
    if (kind == QLatin1String("Strategy")) {
        const Strategies *strategies = CurrentStrategies();
        const std::shared_ptr<Strategy> strategy =
            strategies ? strategies->z_ItemNamed(name) : nullptr;
        if (!strategy) {
            MsgBoxShow(name + QStringLiteral(" is not found."));
            return;
        }
        // Read as it is stored: opening it leaves its start place as it was.
        if (!strategy->Loaded()) {
            strategy->SetWorkflow(m_window.Diagram().ReadWorkflow(strategy->WorkflowId));
            strategy->SetLoaded(true);
        }
        SubPlexaraner viewer(m_window.Diagram(), &m_window.MainWidget());
        viewer.ShowWorkflow(strategy->Workflow());
        viewer.exec();
    } else if (kind == QLatin1String("FuzzySet") && view) {
        selectFeedingSeries(transition, *view);
        const auto set = FindItemByName(*CurrentFuzzySets(), name);
        if (!set) {
            MsgBoxShow(QStringLiteral("Fuzzy set ") + name + QStringLiteral(" not found."));
            return;
        }
        m_window.OpenObject(set.get());
    } else if (kind == QLatin1String("Macro")) {
        m_window.EditObject(GetObjectFromPath(QStringLiteral("Macro.") + name));
    }
}

void StrategyPage::selectFeedingSeries(const plxr::Transition &transition, View &view)
{
    for (const auto &in : transition.InArcs) {
        const plxr::Place *place = in.value->Place.data();
        if (!place)
            continue;
        for (const auto &upstream : place->InArcs) {
            const plxr::Transition *source = upstream.value->Transition.data();
            if (!source || GetKeyFromPath(source->ObjectClassName) != QLatin1String("DataSeries"))
                continue;
            if (auto *current = qobject_cast<DataSeries *>(m_window.CurrentSeries()))
                current->SetSelected(false);
            const auto series = FindItemByName(*view.DSCollection, source->ObjectName);
            m_window.SetCurrentSeries(series.get());
            if (series) {
                series->SetSelected(true);
                return;
            }
        }
    }
}

void StrategyPage::markNode(const std::shared_ptr<Strategy> &strategy, bool bold)
{
    m_window.MarkNode(GetObjectPath(strategy.get()), bold);
}

void RegisterStrategyPage(StrategyHost &window)
{
    StrategyPage &page = StrategyPage::Of(window);
    window.WhenDiagramMade([&window](plxr::Plexaran &diagram) {
        loadPlexaranPictures(window, diagram);
        if (const Globals *g = GlobalsOrNull())
            diagram.PLXRDB()->SetConnection(g->MainConnection);
        // A strategy is drawn with the diagram's own popup menus; its nodes take no dropped
        // objects, and nets are tried out by back-testing, not by the diagram's Test command.
        diagram.SetContentsEnabled(false);
        diagram.SetEnablePopups(true);
        diagram.SetRestrictTesting(true);
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdFileNewStrategy"),
                                 [&page] { page.NewStrategy(); });
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdStrategyView"),
                        [&window] { window.ShowStrategyPage(); });
    // The Edit menu offers these only on the strategy page (EditMenuEnabling).
    commands.SetCommand(QStringLiteral("mnuStdEditCopy"), [&window] { window.Diagram().Copy(); });
    commands.SetCommand(QStringLiteral("mnuStdEditPaste"), [&window] { window.Diagram().Paste(); });
    commands.SetCommand(QStringLiteral("mnuStdEditSelectAll"),
                        [&window] { window.Diagram().SelectAll(); });
    // Opening a strategy and editing it both load it and show it on the strategy page.
    const auto load = [&page, &window](QObject &object) {
        auto *strategy = qobject_cast<Strategy *>(&object);
        const Strategies *strategies = CurrentStrategies();
        if (!strategy || !strategies)
            return;
        if (!page.SetCurrent(strategies->Item(strategy->Key())))
            return;
        window.ShowStrategyPage();
        page.LoadStrategyWorkflow();
    };
    window.SetOpener(QStringLiteral("Strategy"), load);
    window.SetEditor(QStringLiteral("Strategy"), load);
}

} // namespace korvale
