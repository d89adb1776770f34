/*
 * Drives a whole main window through its explorer tree, menu commands and settings sheet, and
 * checks that one action reaches all the other parts that show the same state. A test prepares
 * follow items with Follow, and where needed a stored view with MainView, before Start opens the
 * window; views, series and links made later are added to the running window. The current view and
 * symbol are the shared state: the tree marks them in bold, the status bar names them and the
 * chart draws them. Dialogs are scripted, so an answer is queued with Dialogs.Answer before the
 * step that asks, and the question is read from Dialogs.Prompts afterwards.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/ctlHScroll.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLinks.h"
#include "platform/CanvasItems.h"
#include "platform/DialogService.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ObjectHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

// The parts of the main window working together: the explorer with the symbol and view
// switches, the File and Edit commands with the explorer and the panes, the settings sheet
// with the chart.

using namespace korvale;

namespace {

class WindowWiring : public korvale::testing::MainWindowTest
{
protected:
    Explorer &Tree() { return Main->Explorer(); }
    // A missing node records a failure of its own and then counts as not bold, so
    // EXPECT_FALSE(Bold(key)) can't pass quietly on a mistyped key.
    bool Bold(const QString &key)
    {
        const ExplorerItem *node = Tree().Node(key);
        EXPECT_NE(node, nullptr) << key.toStdString();
        return node && Tree().Bold(node);
    }
    // A click on the node, as the person makes it.
    void Click(const QString &key)
    {
        ExplorerItem *node = Tree().Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        // Making the item current doesn't emit itemClicked, so the signal is emitted by hand after
        // it, in the order a real click has.
        Main->Controls().TreeView->setCurrentItem(node);
        emit Main->Controls().TreeView->itemClicked(node, 0);
    }
    void DoubleClick(const QString &key)
    {
        Click(key);
        // The node is looked up by its key again, because the handlers of the click have already
        // run and a pointer taken before them might no longer be the tree's node.
        emit Main->Controls().TreeView->itemDoubleClicked(Tree().Node(key), 0);
    }
    // Sends the key straight to the tree. sendEvent returns only after the handlers have run, so
    // the answer to any question they ask must be queued before this call.
    void PressKey(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Main->Controls().TreeView, &press);
    }
    // The view the window starts on, as a database in use has it.
    void MainView()
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"View\" (\"UserId\", \"Name\") VALUES (1, 'Main')"),
                  0);
    }
    // Searches only the current view and returns the first series of that name, or null when there
    // is none.
    std::shared_ptr<DataSeries> SeriesNamed(const QString &name)
    {
        for (const auto &entry : *Current().View()->DSCollection)
            if (entry.value->Name() == name)
                return entry.value;
        return nullptr;
    }
    // A saved view with one data series per indicator pane 1 to `panes`, filed in Views.
    std::shared_ptr<View> SavedView(const QString &name, int panes)
    {
        auto view = std::make_shared<View>();
        view->SetName(name);
        for (int i = 1; i <= panes; ++i) {
            auto series = std::make_shared<DataSeries>();
            series->Formula = QStringLiteral("SMA(?.0,%1,0,0)").arg(i + 2);
            series->SetName(QStringLiteral("Avg%1").arg(i + 2));
            series->SetChartName(QStringLiteral("IndicatorChart"));
            series->SetChartIndex(i);
            series->Keep = true;
            view->DSCollection->Add(series);
        }
        EXPECT_TRUE(view->Save()) << Dialogs.Messages().join('|').toStdString();
        G().Views->Add(view);
        Main->RefreshTreeView();
        return view;
    }
};

// IBM is charted at the start, so every later check on MSFT shows a change. The same switch is
// then made from the settings sheet, to prove that the bold follows the symbol and not the double
// click.
TEST_F(WindowWiring, OpeningASymbolInTheExplorerChartsItMovesTheBoldAndMakesItCurrent)
{
    Follow("IBM", 30);
    Follow("MSFT", 30);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Main->Symbol(), "IBM");
    DoubleClick("FollowItem.MSFT");
    EXPECT_EQ(Main->Symbol(), "MSFT");
    EXPECT_TRUE(Bold("FollowItem.MSFT"));
    EXPECT_FALSE(Bold("FollowItem.IBM"));
    EXPECT_EQ(Tree().SelectedNode()->Key(), "FollowItem.MSFT");
    const QTreeWidgetItem *prices = Tree().Node("PSCollection.PSCollection");
    // One child means that the price series of IBM was replaced, not joined by a second one.
    ASSERT_EQ(prices->childCount(), 1);
    EXPECT_EQ(prices->child(0)->text(0), "MSFT");
    // Compares addresses: the node must stand for the very series the chart uses, not for an equal
    // copy.
    EXPECT_EQ(Tree().NodeObject(prices->child(0)).get(), Current().PriceSeries().get());
    EXPECT_EQ(Main->CurrentObject(), G().FollowList->Item("MSFT").get());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), G().FollowList->Item("MSFT")->Name());
    // The grid's subject has another static type than CurrentObject, so it is cast to QObject to
    // make the two addresses comparable.
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()),
              Main->CurrentObject());

    // A switch made elsewhere (the settings sheet) moves the bold the same way.
    Main->Settings().SetProperty("Symbol", "IBM");
    EXPECT_TRUE(Bold("FollowItem.IBM"));
    EXPECT_FALSE(Bold("FollowItem.MSFT"));
    EXPECT_EQ(Tree().SelectedNode()->Key(), "FollowItem.IBM");
}

TEST_F(WindowWiring, DoubleClickingAViewNodeSwitchesTheViewAndMovesTheBold)
{
    Follow("IBM", 30);
    MainView();
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> first = Current().View();
    const std::shared_ptr<View> other = SavedView("Other", 2);
    // Without this check, the later one that the first view is not bold could pass on a view that
    // never was.
    ASSERT_TRUE(Bold(GetObjectPath(first.get())));

    DoubleClick("View.Other");
    EXPECT_EQ(Current().View(), other);
    EXPECT_TRUE(Bold("View.Other"));
    EXPECT_FALSE(Bold(GetObjectPath(first.get())));
    EXPECT_EQ(Tree().SelectedNode()->Key(), "View.Other");
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::View), "Other");
    EXPECT_EQ(Main->chart().IndicatorChartCount(), 2);
    // The symbol belongs to the window's current state: a view that was never shown before takes
    // over IBM.
    EXPECT_EQ(other->CurrentSymbol(), "IBM");
    const std::vector<QWidget *> panes = Main->Controls().Panes();
    // The two indicator panes of the view and two further panes.
    EXPECT_EQ(panes.size(), 4u);
    for (const QWidget *pane : panes)
        EXPECT_TRUE(pane->isVisible()) << "the chart page shows the new view's panes";
}

// Goes from one indicator pane to three and back. The chart's count and the list of pane geometry
// are kept separately, so both are checked; a geometry entry left behind would describe a pane
// that is gone.
TEST_F(WindowWiring, AViewSwitchUnloadsTheIndicatorPanesTheNewViewDoesNotUse)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> first = Current().View();
    SavedView("Three", 3);
    Main->SetView(G().Views->Item("Three"));
    ASSERT_EQ(Main->chart().IndicatorChartCount(), 3);
    ASSERT_EQ(Main->Controls().Geometry.IndicatorChart.size(), 3u);

    Main->SetView(first);
    EXPECT_EQ(Main->chart().IndicatorChartCount(), 1);
    EXPECT_EQ(Main->Controls().Geometry.IndicatorChart.size(), 1u);
}

TEST_F(WindowWiring, ClickingADataSeriesNodeMakesItTheChartsCurrentSeriesForExport)
{
    Follow("IBM", 30);
    MainView();
    ASSERT_TRUE(Start());
    auto added = std::make_shared<DataSeries>();
    added->Formula = QStringLiteral("SMA(?.0,3,0,0)");
    added->SetName(QStringLiteral("Avg3"));
    added->SetChartName(QStringLiteral("IndicatorChart"));
    added->SetChartIndex(1);
    Current().View()->DSCollection->Add(added);
    Main->SetSymbol("IBM");
    Main->RefreshTreeView();
    // The series is fetched from the view again instead of using `added`, so the checks below hold
    // for the object the view has after the symbol was set.
    const std::shared_ptr<DataSeries> series = SeriesNamed("Avg3");
    ASSERT_TRUE(series);
    Click(GetObjectPath(series.get()));
    EXPECT_EQ(Main->CurrentSeries(), series.get());
    EXPECT_TRUE(series->Selected());
    EXPECT_EQ(Main->CurrentObject(), series.get());
    EXPECT_EQ(Main->chart().IndicatorLabel(1)->Caption(), "Avg3");

    // File > Export Data writes the series the explorer made current.
    QTemporaryDir dir;
    const QString path = dir.filePath("avg.csv");
    // Answers the file dialog. The prompt's text is the suggested name, made of symbol and series
    // name: IBM_Avg3.csv.
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExport"));
    ASSERT_EQ(Dialogs.Prompts.last().text, "IBM_Avg3.csv");
    // Declared after `dir`, so it is destroyed, and the file closed, before the temporary
    // directory is removed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The split takes only the line feed away; the carriage return left at the end shows that
    // lines end in CR LF.
    EXPECT_EQ(lines.first(), "\"Index\",\"Date\",\"Value\",\"Excluded\"\r");
    // The header, one line per period with a price (30 of the 250 studied periods), the
    // empty text after the last line end.
    EXPECT_EQ(lines.size(), 1 + 30 + 1);
}

// Of AAA, BBB and CCC the first is charted and deleted, so the chart must move on to BBB. BBB is
// charted and bold but not the current object: after a deletion nothing is.
TEST_F(WindowWiring, DeletingTheChartedFollowItemChartsItsNeighbourAndRemovesItsNode)
{
    Follow("AAA", 30);
    Follow("BBB", 30);
    Follow("CCC", 30);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Main->Symbol(), "AAA");
    Click("FollowItem.AAA");
    Dialogs.Answer(MsgBox::OK);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Prompts.first().text, "Are you sure you want to delete FollowItem AAA?");
    EXPECT_EQ(Tree().Node("FollowItem.AAA"), nullptr);
    EXPECT_EQ(G().FollowList->GetItem("AAA"), nullptr);
    EXPECT_EQ(Main->Symbol(), "BBB");
    EXPECT_TRUE(Bold("FollowItem.BBB"));
    EXPECT_EQ(Main->CurrentObject(), nullptr);
}

TEST_F(WindowWiring, SaveAsACopyThenDeleteItGoesBackToTheFirstView)
{
    Follow("IBM", 30);
    MainView();
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> first = Current().View();
    // This answers the question for the new view's name; the OK queued further down answers the
    // delete question.
    Dialogs.Answer(QStringLiteral("Copy"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileSaveAs"));
    const std::shared_ptr<View> copy = G().Views->Item("Copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(Current().View(), copy);
    EXPECT_TRUE(Bold("View.Copy"));
    EXPECT_FALSE(Bold(GetObjectPath(first.get())));
    EXPECT_EQ(Tree().SelectedNode()->Key(), "View.Copy");
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::View), "Copy");

    // The Delete key acts on the node the Save As selected, not on the chart's follow item.
    Main->Controls().TreeView->setFocus();
    Dialogs.Answer(MsgBox::OK);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Prompts.last().text, "Are you sure you want to delete View Copy?");
    // `copy` still keeps the view object alive here, so the deletion is checked in Views and in
    // the tree, not on the pointer.
    EXPECT_FALSE(G().Views->Contains("Copy"));
    EXPECT_EQ(Tree().Node("View.Copy"), nullptr);
    EXPECT_EQ(Current().View(), first);
    EXPECT_TRUE(Bold(GetObjectPath(first.get())));
    // Nothing is current after a deletion: the grid is empty and the tree highlights no node.
    EXPECT_EQ(Tree().SelectedNode(), nullptr);
    EXPECT_EQ(Main->CurrentObject(), nullptr);
}

// The symbol is typed in lower case and stored as AAPL. It is added last but sorts before MSFT and
// ZZZ, so its node must be child 0 of the folder.
TEST_F(WindowWiring, NewFollowItemAddsASortedBoldNodeAndChartsIt)
{
    Follow("MSFT", 30);
    Follow("ZZZ", 30);
    ASSERT_TRUE(Start());
    Main->NewSymbol("aapl");
    const QTreeWidgetItem *folder = Tree().Node("FollowList.FollowList");
    ASSERT_EQ(folder->childCount(), 3);
    EXPECT_EQ(folder->child(0)->text(0), "AAPL");
    EXPECT_EQ(Main->Symbol(), "AAPL");
    EXPECT_TRUE(Bold("FollowItem.AAPL"));
    EXPECT_FALSE(Bold("FollowItem.MSFT"));
    EXPECT_EQ(Tree().SelectedNode()->Key(), "FollowItem.AAPL");
}

TEST_F(WindowWiring, TheLinksMenuListsTheLinksItsAddMakesAndForgetsDeletedOnes)
{
    ASSERT_TRUE(Start());
    // The menu is brought up to date when it is about to open, so the signal is emitted before its
    // state or entries are read, here and twice below.
    emit Main->Menus().Menu("mnustdLinks")->aboutToShow();
    ASSERT_TRUE(Main->Commands().Enabled("mnustdLinksAdd"));
    ASSERT_TRUE(Main->Commands().Trigger("mnustdLinksAdd"));
    ASSERT_EQ(G().WebLinks->Count(), 1);
    // Name and key are copied now because the link they come from is deleted later in the test.
    // Items of the collection are counted from 1.
    const QString name = G().WebLinks->Item(1)->Name();
    const QString key = GetObjectPath(G().WebLinks->Item(1).get());
    ASSERT_NE(Tree().Node(key), nullptr);
    EXPECT_EQ(Tree().Node(key)->parent(), Tree().Node("WebLinks.WebLinks"));
    EXPECT_EQ(Tree().SelectedNode()->Key(), key);
    emit Main->Menus().Menu("mnustdLinks")->aboutToShow();
    const QList<QAction *> entries = Main->Menus().ListEntries("mnustdLinksLink");
    ASSERT_EQ(entries.size(), 1);
    // Menu texts can carry an ampersand that marks the access key; it is taken out before
    // comparing with the name.
    EXPECT_EQ(entries[0]->text().remove('&'), name);

    // A deleted link leaves the menu the next time it opens.
    Main->DeleteObject(G().WebLinks->Item(1).get(), true);
    EXPECT_EQ(Tree().Node(key), nullptr);
    emit Main->Menus().Menu("mnustdLinks")->aboutToShow();
    EXPECT_TRUE(Main->Menus().ListEntries("mnustdLinksLink").isEmpty());
}

// Pane 2 is made current first, because the command removes the current pane. Afterwards no pane
// is current; pane 1 doesn't step in.
TEST_F(WindowWiring, EditRemoveTakesAnEmptyIndicatorPaneAway)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->InsertChart();
    ASSERT_EQ(Main->chart().IndicatorChartCount(), 2);
    Main->chart().SetCurrentChart(Main->chart().IndicatorChart(2));
    Dialogs.Answer(MsgBox::OK);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdEditRemove"));
    EXPECT_EQ(Main->chart().IndicatorChartCount(), 1);
    EXPECT_EQ(Main->Controls().Geometry.IndicatorChart.size(), 1u);
    EXPECT_EQ(Main->chart().CurrentChart(), nullptr);
}

TEST_F(WindowWiring, TheSettingsSheetDrivesTheChartAndStoresTheToolbarMacro)
{
    Follow("IBM", 500);
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty("StudyPeriods", 500);
    Main->Settings().SetProperty("DisplayPeriods", 50);
    EXPECT_EQ(Main->chart().State.DisplayPeriods, 50);
    // With 500 periods studied and 50 shown, the window can start at 500 - 50 + 1 = 451 places.
    // The large step is half of what is shown, 50 / 2 = 25.
    EXPECT_EQ(Main->Controls().HScroll->Max(), 451);
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 25);
    Main->Settings().SetProperty("PriceScale", 1);
    EXPECT_EQ(Main->chart().State.PriceScale, 1);
    Main->Settings().SetProperty("Outlines", true);
    EXPECT_TRUE(Main->chart().State.Outlines);

    Main->Settings().SetProperty("ToolbarMacro", "Daily");
    EXPECT_EQ(Main->chart().State.ToolbarMacro, "Daily");
    // Closing and starting again shows that the macro's name was stored: the chart can only show
    // Daily now if the name outlived the window.
    Close();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->chart().State.ToolbarMacro, "Daily");
    QStringList ran;
    // Stands in for the macro runner: it notes the name and reports success, so the command can be
    // checked without running a macro.
    G().RunMacro = [&ran](const QString &name) {
        ran << name;
        return true;
    };
    ASSERT_TRUE(Main->Commands().Trigger("Macro"));
    EXPECT_EQ(ran, QStringList{"Daily"});
}

// For other objects the grid shows the current object itself, as the first test checks. For the
// window the two differ: CurrentObject is the window, while the grid's subject is its Settings
// object.
TEST_F(WindowWiring, TheWindowAsCurrentObjectShowsItsSettingsInTheGrid)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->Objects().MakeWindowCurrent();
    EXPECT_EQ(Main->CurrentObject(), Main.data());
    EXPECT_EQ(Main->Controls().ctlProperties->Subject().get(), &Main->Settings());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "PriceChart");
}

} // namespace
