// The File and Edit menus' commands over the person's objects, set on the main window.
#include "workbench/ObjectCommands.h"

#include "annotations/TrendLine.h"
#include "chart/ChartData.h"
#include "core/CommandActions.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "market/frmTickEdit.h"
#include "platform/DialogService.h"
#include "portfolio/model/TransactionObject.h"
#include "scripting/HostObject.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "strategy/StrategyPage.h"
#include "workbench/ChartTrades.h"
#include "workbench/EditCommands.h"
#include "workbench/Explorer.h"
#include "workbench/FileCommands.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ObjectDeletion.h"
#include "workbench/ObjectHost.h"
#include "workbench/ObjectMembers.h"
#include "workbench/PriceUpdateCommands.h"
#include "workflow/control/Plexaran.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

namespace korvale {

MainObjectHost::MainObjectHost(MainWindowHost &window)
    : QObject(&window.MainWidget()), m_window(window)
{
    setObjectName(QStringLiteral("ObjectHost"));
}

bool MainObjectHost::CanImportPriceHistory() const
{
    return PriceDownloadOffered();
}

bool MainObjectHost::ImportPriceHistory(const QString &ticker)
{
    return ImportNewSymbolHistory(m_window, ticker);
}

QString MainObjectHost::Symbol() const
{
    return m_window.Symbol();
}

void MainObjectHost::SetSymbol(const QString &symbol)
{
    m_window.SetSymbol(symbol);
}

int MainObjectHost::ChartView() const
{
    return m_window.ChartView();
}

void MainObjectHost::SetChartView(int page)
{
    m_window.SetChartView(page);
}

void MainObjectHost::SetRedrawOn(bool on)
{
    m_window.chart().State.RedrawOn = on;
}

std::shared_ptr<Portfolio> MainObjectHost::CurrentPortfolio() const
{
    return m_window.Portfolio();
}

void MainObjectHost::SetPortfolio(const std::shared_ptr<Portfolio> &portfolio)
{
    m_window.SetPortfolio(portfolio);
}

QObject *MainObjectHost::CurrentObject() const
{
    return m_window.CurrentObject();
}

std::shared_ptr<QObject> MainObjectHost::HeldCurrentObject() const
{
    return m_window.Objects().SharedCurrentObject();
}

void MainObjectHost::SetCurrentObject(QObject *object)
{
    m_window.Objects().MakeCurrent(object);
}

void MainObjectHost::MakeWindowCurrent()
{
    m_window.Objects().MakeWindowCurrent();
}

void MainObjectHost::OpenObject(QObject *object)
{
    m_window.OpenObject(object);
}

void MainObjectHost::SwitchView(const std::shared_ptr<View> &view)
{
    m_window.SetView(view);
}

void MainObjectHost::RefreshView()
{
    m_window.RefreshStatusBar();
    m_window.Redraw();
}

void MainObjectHost::AddTreeNode(const QString &parentKey, const QString &key, const QString &text,
                                 const QString &imageKey)
{
    m_window.Explorer().AddNode(parentKey, key, text, imageKey);
}

void MainObjectHost::RemoveTreeNode(const QString &key)
{
    m_window.Explorer().RemoveNode(key);
}

void MainObjectHost::SetTreeNodeText(const QString &key, const QString &text)
{
    m_window.Explorer().SetNodeText(key, text);
}

void MainObjectHost::CollapseTreeNode(const QString &key)
{
    m_window.Explorer().Collapse(key);
}

void MainObjectHost::SelectTreeViewNode(const QString &key)
{
    m_window.SelectTreeViewNode(key);
}

void MainObjectHost::SortTreeNode(const QString &key)
{
    m_window.Explorer().SortChildren(m_window.Explorer().Node(key));
}

QString MainObjectHost::SelectedNodeNeighbour() const
{
    return m_window.Explorer().SelectedNodeNeighbour();
}

// A pane whose series all went leaves the others sharing its room.
void MainObjectHost::RemoveIndicatorChart(int index)
{
    if (m_window.chart().RemoveIndicatorChart(index))
        m_window.chart().ArrangeIndicatorCharts();
}

QString MainObjectHost::StrategyUsing(const QString &className, const QString &name) const
{
    const Strategies *strategies = CurrentStrategies();
    return strategies ? strategies->Using(className, name) : QString();
}

QString MainObjectHost::StrategyName() const
{
    const std::shared_ptr<Strategy> &current = StrategyPage::Of(m_window).Current();
    return current ? current->Name() : QString();
}

void MainObjectHost::SetStrategyByName(const QString &name)
{
    std::shared_ptr<Strategy> strategy;
    if (const Strategies *strategies = CurrentStrategies())
        strategy = FindItemByName(*strategies, name);
    StrategyPage::Of(m_window).SetCurrent(strategy);
}

void MainObjectHost::SaveStrategyAs()
{
    StrategyPage::Of(m_window).SaveCurrentAs();
}

// Edit > Delete acts on the diagram's selection while the diagram has the focus.
bool MainObjectHost::DeleteDiagramSelection()
{
    plxr::Plexaran *diagram = m_window.Controls().Plexaran.IfMade();
    const QWidget *focus = QApplication::focusWidget();
    if (!diagram || !focus || (focus != diagram && !diagram->isAncestorOf(focus)))
        return false;
    if (!diagram->Selection() || diagram->Selection()->Count() == 0)
        return false;
    diagram->Delete();
    return true;
}

// The editor is modal for the main window: the command goes on once it has closed.
void MainObjectHost::ShowFuzzySetEditor(const std::shared_ptr<FuzzySet> &set, DataSeries *series)
{
    QPointer<frmFuzzySet> editor = frmFuzzySet::Instance(&m_window.MainWidget());
    editor->Editor().Host = &m_window.Objects();
    editor->SetFuzzySet(set);
    if (series && Current().View())
        editor->SetDataSeries(Current().View()->DSCollection->Item(series->Key()));
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    QEventLoop loop;
    connect(editor, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

bool MainObjectHost::DeleteSelectedNote()
{
    return m_window.DeleteSelectedNote();
}

bool MainObjectHost::DeleteTrade(QObject &trade, const std::function<bool()> &prepare)
{
    auto *object = qobject_cast<TransactionObject *>(&trade);
    return object && m_window.Trades().Delete(object->Item(), prepare);
}

MainObjectHost &MainObjectHost::Of(MainWindowHost &window)
{
    auto *host = window.MainWidget().findChild<MainObjectHost *>(QStringLiteral("ObjectHost"),
                                                                 Qt::FindDirectChildrenOnly);
    return host ? *host : *new MainObjectHost(window);
}

namespace {

EditMenuInputs editMenuInputs(MainWindowHost &window, const ObjectCommandHost &host)
{
    EditMenuInputs in;
    in.ChartView = window.ChartView();
    if (const Canvas *pane = window.chart().CurrentChart()) {
        in.PaneName = pane->Name();
        in.PaneIndex = pane->Index();
    }
    if (const TrendLines *lines = window.Trendlines()) {
        in.TrendlineCount = lines->Count();
        for (const auto &entry : *lines)
            in.FibonacciLine =
                in.FibonacciLine || entry.value->LineType() == LineTypeCode::Fibonacci;
    }
    if (const View *view = CurrentViewOrNull()) {
        in.PriceSeriesCount = view->PSCollection->Count();
        for (const auto &entry : *view->DSCollection)
            in.DataSeriesPanes.append({entry.value->ChartName(), entry.value->ChartIndex()});
    }
    if (QObject *object = host.CurrentObject()) {
        in.HasCurrentObject = true;
        in.CurrentObjectName = ObjectName(object);
        in.CurrentObjectIsMainSeries = object == Current().PriceSeries().get();
        in.CurrentObjectDirty = object->property("Dirty").toBool();
    }
    // A diagram not made yet has nothing selected, shown or copied.
    if (const plxr::Plexaran *diagram = window.Controls().Plexaran.IfMade()) {
        in.DiagramSelection = diagram->Selection() ? diagram->Selection()->Count() : 0;
        in.DiagramWorkflow = diagram->Workflow() != nullptr;
        in.DiagramClipboard = diagram->Clipboard() ? diagram->Clipboard()->Count() : 0;
    }
    return in;
}

void openTickEditor(MainWindowHost &window)
{
    frmTickEdit *editor = frmTickEdit::Instance(&window.MainWidget());
    editor->Chart = &window;
    if (editor->SetPriceSeries(Current().PriceSeries()))
        editor->SetCurrentPeriod(window.chart().CurrentPeriod());
    editor->SetEditingAllowed(TickEditingAllowed(CurrentViewSettings().BarInterval));
    editor->show();
    editor->raise();
    if (editor->SeriesDirty())
        if (const std::shared_ptr<View> view = window.CurrentView())
            emit view->SeriesChanged();
}

void removeIndicatorPane(MainWindowHost &window, ObjectCommandHost &host)
{
    const Canvas *pane = window.chart().CurrentChart();
    if (!pane || pane->Name() != QLatin1String("IndicatorChart"))
        return;
    if (!EditCommands(host).Remove(pane->Index()))
        return;
    window.chart().SetCurrentChart(nullptr);
    Dialogs().DoEvents();
}

void registerFileCommands(MainWindowHost &window, ObjectCommandHost &host)
{
    CommandActions &c = window.Commands();
    c.SetCommand(QStringLiteral("mnuStdFileSave"), [&host] { FileCommands(host).Save(); });
    c.SetCommand(QStringLiteral("mnuStdFileSaveAs"), [&host] { FileCommands(host).SaveAs(); });
    c.SetCommand(QStringLiteral("mnuStdFileNewView"), [&host] { FileCommands(host).NewView(); });
    c.SetCommand(QStringLiteral("mnuStdFileNewSymbol"),
                 [&host] { FileCommands(host).NewSymbol(); });
    c.SetCommand(QStringLiteral("mnustdFileNewWeblink"),
                 [&host] { FileCommands(host).NewWebLink(); });
    c.SetCommand(QStringLiteral("mnuStdFileNewFuzzySet"),
                 [&host] { FileCommands(host).NewFuzzySetCommand(); });
    c.SetCommand(QStringLiteral("mnuStdFileOpen"), [&host] { FileCommands(host).Open(); });
    for (const NewObjectKind &kind : NewObjectKinds())
        c.SetCommand(kind.MenuItem, [&host, kind] { FileCommands(host).NewObject(kind); });
    // The classes of subsystems that have not registered a collection that makes objects
    // offer nothing.
    window.Menus().SetOpening(QStringLiteral("mnustdFileNew"), [&c] {
        for (const NewObjectKind &kind : NewObjectKinds())
            c.SetEnabled(kind.MenuItem, FileCommands::CanCreate(kind));
    });
}

void registerEditCommands(MainWindowHost &window, ObjectCommandHost &host)
{
    CommandActions &c = window.Commands();
    window.Menus().SetOpening(QStringLiteral("mnuStdEdit"), [&window, &host, &c] {
        const QHash<QString, bool> enabling = EditMenuEnabling(editMenuInputs(window, host));
        for (auto it = enabling.cbegin(); it != enabling.cend(); ++it)
            c.SetEnabled(it.key(), it.value());
    });
    c.SetCommand(QStringLiteral("mnuStdEditUndo"), [&host] { EditCommands(host).Undo(); });
    c.SetCommand(QStringLiteral("mnuStdEditDelete"), [&host] { EditCommands(host).Delete(); });
    c.SetCommand(QStringLiteral("mnuStdEditRemove"),
                 [&window, &host] { removeIndicatorPane(window, host); });
    c.SetCommand(QStringLiteral("mnuStdEditTickData"), [&window] { openTickEditor(window); });
}

} // namespace

void RegisterObjectCommands(MainWindowHost &window)
{
    ObjectCommandHost &host = MainObjectHost::Of(window);
    registerFileCommands(window, host);
    registerEditCommands(window, host);
}

} // namespace korvale
