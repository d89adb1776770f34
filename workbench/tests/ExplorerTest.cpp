/*
 * Exercises the explorer tree in a started main window together with what must stay in step with
 * it: the current object, the property grid, the chart's selected series, the popup and the status
 * bar. Nodes are found by key, which for an object is its path, such as FollowItem.IBM. Control
 * runs both ways: choosing a node makes its object current and shows it in the grid, while a
 * choice made by the chart or a command moves the highlight. Most tests follow symbols first and
 * then start the window, so that it opens with them. Menus are brought up to date by emitting
 * aboutToShow by hand.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "chart/Chart.h"
#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/Settings.h"
#include "core/User.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyPage.h"
#include "workbench/Explorer.h"
#include "workbench/ExplorerIcons.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ObjectHost.h"

#include <QApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// The explorer tree, the current object and the grid's host in the started main window.

using namespace korvale;

namespace {

using Explorer_ = korvale::testing::MainWindowTest;

// Reads the first column from top to bottom, so comparing the list checks the order of the folders
// as well as their labels.
QStringList rootTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

TEST_F(Explorer_, ShowsTheTwelveFoldersInOrderWithTheirObjects)
{
    Follow("IBM", 5);
    Follow("AAPL", 5);
    ASSERT_TRUE(Start());
    const QTreeWidget &tree = *Main->Controls().TreeView;
    // These are labels, which can differ from the keys used to find nodes, and they are not
    // sorted: Yahoo Report stands before Strategies.
    EXPECT_EQ(rootTexts(tree),
              QStringList({"FollowList", "Data Series", "DSFunctions", "Fuzzy Operators",
                           "Fuzzy Sets", "Macros", "Portfolios", "Price Series", "Yahoo Report",
                           "Strategies", "Views", "WebLinks"}));
    Explorer &explorer = Main->Explorer();
    ExplorerItem *ibm = explorer.Node("FollowItem.IBM");
    ASSERT_NE(ibm, nullptr);
    EXPECT_EQ(ibm->parent(), explorer.Node("FollowList.FollowList"));
    // The chart shows the first follow item, which alone is bold.
    EXPECT_NE(explorer.Bold(explorer.Node("FollowItem.AAPL")), explorer.Bold(ibm));
    EXPECT_EQ(explorer.Node("Macros.Macros")->childCount(), 0);
    EXPECT_EQ(explorer.Node("Strategies.Strategies")->childCount(), 0);
    // Compared with the collection's own count, so that the test holds when indicators are added.
    EXPECT_EQ(explorer.Node("DSFunctions.DSFunctions")->childCount(), G().DSFunctions->Count());
    // An unknown key gives null, so a caller must check the result before using it.
    EXPECT_EQ(explorer.Node("Nothing.Here"), nullptr);
}

TEST_F(Explorer_, AFollowedSymbolShowsItsSignalRatingAndFlag)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    FollowItem &item = *G().FollowList->Item("IBM");
    item.CurrentSignal = "Buy";
    item.Rating = 1;
    item.Flag = true;
    // The values above are set on the object itself, so the tree is then told to catch up. The
    // node is looked up after this call, and the test does not rely on items surviving the
    // refresh.
    Main->RefreshTreeView();
    Explorer &explorer = Main->Explorer();
    ExplorerItem *node = explorer.Node("FollowItem.IBM");
    EXPECT_EQ(node->text(0), "Buy - IBM");
    EXPECT_EQ(node->foreground(0).color(), QColor(0, 202, 0));
    // QIcon has no comparison of its own, so both icons are drawn at the same size and their
    // images compared. The flag's icon takes the place of the symbol's.
    EXPECT_EQ(node->icon(0).pixmap(16).toImage(), ExplorerIcon("Flag").pixmap(16).toImage());

    // The opposite state, this time through the refresh of a single node: without a signal the
    // "Buy - " prefix goes, rating 3 turns the text red, and without the flag the symbol's icon
    // returns.
    item.Rating = 3;
    item.Flag = false;
    item.CurrentSignal.clear();
    explorer.RefreshNode(node);
    EXPECT_EQ(node->text(0), "IBM");
    EXPECT_EQ(node->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(node->icon(0).pixmap(16).toImage(), ExplorerIcon("Symbol").pixmap(16).toImage());
}

TEST_F(Explorer_, ClickingANodeMakesItsObjectCurrentAndShowsItInTheGrid)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    QTreeWidget &tree = *Main->Controls().TreeView;
    // Changing the current item makes the tree emit the same signal as a click on another node
    // would.
    tree.setCurrentItem(Main->Explorer().Node("FollowItem.IBM"));
    QObject *current = Main->CurrentObject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(GetObjectPath(current), "FollowItem.IBM");
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()), current);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), G().FollowList->Item("IBM")->Name());

    // A node a command selects shows its object in the grid, as a click does.
    View *view = Current().View().get();
    const QString viewKey = GetObjectPath(view);
    Main->SelectTreeViewNode(viewKey);
    EXPECT_EQ(Main->Explorer().SelectedNode()->Key(), viewKey);
    EXPECT_EQ(Main->CurrentObject(), view);
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()), view);
    // No node has this key, as when a command names an object that is gone. The selection and the
    // current object stay as they were, and nobody is asked or told anything.
    Main->SelectTreeViewNode("View.Deleted");
    EXPECT_EQ(Main->Explorer().SelectedNode()->Key(), viewKey);
    EXPECT_EQ(Main->CurrentObject(), view);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// The main price series answers the grid with its four rows, the chart's own symbol and the
// view's main series read-only; only its tag can be edited.
TEST_F(Explorer_, ThePriceSeriesShowsItsPropertiesInTheGridFromTheTreeAndTheChart)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    // The main price series exists once a symbol is charted, so this has to come before it is
    // fetched.
    Main->SetSymbol("IBM");
    PriceSeries *prices = Current().PriceSeries().get();
    ASSERT_NE(prices, nullptr);
    QTreeWidget &tree = *Main->Controls().TreeView;
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    tree.setCurrentItem(Main->Explorer().Node(GetObjectPath(prices)));
    ASSERT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), prices);
    QStringList rows;
    // Each row is flattened to text with its read-only mark, so one comparison covers names,
    // values, order and what can be edited.
    for (const auto &entry : grid.Items())
        rows << entry.key + "=" + entry.value->Value.toString() +
                    (entry.value->ReadOnly ? " (read-only)" : "");
    EXPECT_EQ(rows, QStringList({"Color=9539728 (read-only)", "Symbol=IBM (read-only)",
                                 "Visible=true (read-only)", "Tag="}));
    EXPECT_EQ(grid.Table->rowCount(), 4);

    // Stands for the person finishing an edit in the Tag row; the value has to arrive in the
    // series itself, not just in the grid.
    emit grid.Editor("Tag")->Edited(QStringLiteral("watch"));
    EXPECT_EQ(prices->Tag, "watch");

    // Another object is shown first, so that the grid can't pass the next check merely by still
    // holding the series.
    tree.setCurrentItem(Main->Explorer().Node("FollowItem.IBM"));
    Main->SetCurrentSeries(prices);
    EXPECT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), prices);
    EXPECT_EQ(grid.Table->rowCount(), 4);
}

// A folder tells nothing about the object shown before it, so the footer forgets that
// object's description.
TEST_F(Explorer_, AFolderNodeEmptiesTheFooterThePreviousObjectWrote)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    G().FollowList->Item("IBM")->SetDescription("International Business Machines");
    QTreeWidget &tree = *Main->Controls().TreeView;
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    // The item is selected again for each folder, and its description is confirmed in the footer,
    // so an empty footer afterwards can only come from choosing the folder.
    for (const QString folder : {"FollowList.FollowList", "Portfolios.Portfolios"}) {
        tree.setCurrentItem(Main->Explorer().Node("FollowItem.IBM"));
        ASSERT_EQ(grid.FooterShown(), "International Business Machines");
        tree.setCurrentItem(Main->Explorer().Node(folder));
        EXPECT_EQ(grid.FooterShown(), "") << folder.toStdString();
        EXPECT_EQ(grid.FooterText(), "") << folder.toStdString();
    }
}

// What the chart puts in the grid is what the tree highlights: the node of a series, or no
// node for the window's settings, so Delete in the tree has nothing to act on.
TEST_F(Explorer_, TheHighlightedNodeFollowsWhatTheChartPutsInTheGrid)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    Explorer &explorer = Main->Explorer();
    QTreeWidget &tree = *Main->Controls().TreeView;
    tree.setCurrentItem(explorer.Node("FollowItem.IBM"));
    ASSERT_EQ(GetObjectPath(Main->CurrentObject()), "FollowItem.IBM");

    // The window itself becomes the current object. It has no node in the tree, so the highlight
    // must go rather than stay on IBM.
    Main->MakeWindowCurrent();
    EXPECT_EQ(explorer.SelectedNode(), nullptr);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    // With no node selected the key must not even ask: a question here would mean that the item
    // highlighted before was still a target for deletion.
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    EXPECT_EQ(Main->CurrentObject(), Main);

    PriceSeries *prices = Current().PriceSeries().get();
    // Makes sure the series has a node at all, since otherwise a missing highlight below would say
    // nothing about the selection.
    ASSERT_NE(explorer.Node(GetObjectPath(prices)), nullptr);
    Main->SetCurrentSeries(prices);
    ASSERT_NE(explorer.SelectedNode(), nullptr);
    EXPECT_EQ(explorer.SelectedNode()->Key(), GetObjectPath(prices));
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem *>({explorer.SelectedNode()}));
    EXPECT_EQ(Main->CurrentObject(), prices) << "no click ran for the highlight";
}

// The pixels of a pane in the colour.
int pixelsOf(Canvas &pane, quint32 colour)
{
    // Pixels are counted on an exact match in the numeric form that the series keep their colours
    // in, so blended pixels at the edge of a line don't count.
    const QImage &image = pane.Image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += ColorToOle(image.pixelColor(x, y)) == colour ? 1 : 0;
    return count;
}

// Choosing a series in the tree leaves only that series marked: the marks of the series chosen
// before go from its pane.
TEST_F(Explorer_, ChoosingASeriesInTheTreeTakesTheMarksOffTheSeriesChosenBefore)
{
    Follow("IBM", 60);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    const std::shared_ptr<DataSeries> rsi = InsertRsi();
    ASSERT_NE(rsi, nullptr);
    // The period becomes part of the formula, so it must be set before the indicator is inserted:
    // 10 gives OBV(?,10), the text the series is found by below.
    Globals.DSFunctions->Item("OBV")->SetProperty("Periods", 10);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdInsertIndicatorOBV"));
    const auto obv = Current().View()->DSCollection->FindByFormula("OBV(?,10)");
    ASSERT_NE(obv, nullptr);
    // The two series must be in different panes. In a shared one, the marks of the second could
    // change the count taken for the first.
    ASSERT_NE(obv->ChartIndex(), rsi->ChartIndex());
    Canvas &rsiPane = *Main->chart().IndicatorChart(rsi->ChartIndex());
    const quint32 colour = quint32(rsi->Color());
    // The line itself is drawn in this colour, so the count without marks is the baseline. Marks
    // raise it, and the final check wants exactly this number again, so no mark is left over.
    const int unmarked = pixelsOf(rsiPane, colour);

    QTreeWidget &tree = *Main->Controls().TreeView;
    Explorer &explorer = Main->Explorer();
    tree.setCurrentItem(explorer.Node(GetObjectPath(rsi.get())));
    ASSERT_TRUE(rsi->Selected());
    ASSERT_GT(pixelsOf(rsiPane, colour), unmarked);

    tree.setCurrentItem(explorer.Node(GetObjectPath(obv.get())));
    EXPECT_TRUE(obv->Selected());
    EXPECT_FALSE(rsi->Selected());
    EXPECT_EQ(pixelsOf(rsiPane, colour), unmarked);
    EXPECT_EQ(Main->CurrentSeries(), obv.get());
}

// A symbol switch derives the view's series again; the tree's node of a series then stands for
// the series computed from the new symbol's bars, in the grid, on the chart and for Delete.
TEST_F(Explorer_, AfterASymbolSwitchASeriesNodeStandsForTheSeriesOfTheNewSymbol)
{
    Follow("IBM", 60);
    Follow("MSFT", 60);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    const std::shared_ptr<DataSeries> before = InsertRsi();
    ASSERT_NE(before, nullptr);
    Main->SetSymbol("MSFT");
    // The formula has a question mark where the symbol would be, so the same text finds the series
    // after the switch although it is a new object. The old one is still held by the first
    // pointer, so its address can't be reused and make the two look equal.
    const auto after = Current().View()->DSCollection->FindByFormula("RSI(?,14,False)");
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);

    QTreeWidget &tree = *Main->Controls().TreeView;
    Explorer &explorer = Main->Explorer();
    // The popup asked for from the keyboard on the series' node acts on the new symbol's series.
    {
        // With the tree's signals blocked, the selection moves without making the series current.
        // The key press below must then find the object by itself. The inner scope lifts the block
        // before the key is sent.
        const QSignalBlocker quiet(&tree);
        tree.setCurrentItem(explorer.Node(GetObjectPath(after.get())));
    }
    QTest::keyClick(&tree, Qt::Key_Menu);
    EXPECT_EQ(Main->CurrentObject(), after.get());
    // The popup is closed if it is up, so that it doesn't hold the input during the steps that
    // follow.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();

    // The series' node is current already, and setting it again would emit no signal; going to
    // another node first makes the second call count.
    tree.setCurrentItem(explorer.Node("FollowItem.MSFT"));
    tree.setCurrentItem(explorer.Node(GetObjectPath(after.get())));
    EXPECT_EQ(Main->CurrentSeries(), after.get());
    EXPECT_EQ(Main->CurrentObject(), after.get());
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()),
              after.get());
    EXPECT_TRUE(after->Selected());

    // The chart's choice of the series is highlighted in the tree.
    tree.setCurrentItem(explorer.Node("FollowItem.MSFT"));
    // The same link in the other direction: the chart names the series and the tree has to find
    // its node.
    Main->SetCurrentSeries(after.get());
    ASSERT_NE(explorer.SelectedNode(), nullptr);
    EXPECT_EQ(explorer.SelectedNode()->Key(), GetObjectPath(after.get()));
}

// A view gets its volume series with its first symbol; the tree shows it from then on, once,
// whichever symbol is shown.
TEST_F(Explorer_, TheVolumeSeriesOfTheFirstSymbolShownHasItsNode)
{
    // Started before anything is followed, unlike the other tests, so that the view has shown no
    // symbol when the first one is set.
    ASSERT_TRUE(Start());
    Follow("IBM", 20);
    Follow("MSFT", 20);
    // Going on to a second symbol and back gives three chances to add a node; the folder must
    // still have one child at the end.
    Main->SetSymbol("IBM");
    Main->SetSymbol("MSFT");
    Main->SetSymbol("IBM");

    const auto volume = Current().View()->DSCollection->FindByFormula("?.Volume");
    ASSERT_NE(volume, nullptr);
    const ExplorerItem *folder = Main->Explorer().Node(Explorer::SeriesFolderKey());
    ASSERT_NE(folder, nullptr);
    QStringList children;
    for (int i = 0; i < folder->childCount(); ++i)
        children << folder->child(i)->text(0);
    EXPECT_EQ(children, QStringList{"Volume"});
    EXPECT_NE(Main->Explorer().Node(GetObjectPath(volume.get())), nullptr);
}

TEST_F(Explorer_, OpeningAFollowItemChartsItsSymbolFromTheStrategyPage)
{
    Follow("IBM", 5);
    Follow("MSFT", 5);
    ASSERT_TRUE(Start());
    // The strategy page is put in front, so the final check shows that opening the item brought
    // the chart back as well as changing the symbol.
    Main->SetChartView(1);
    Main->OpenObject(G().FollowList->Item("MSFT").get());
    EXPECT_EQ(Main->Symbol(), "MSFT");
    EXPECT_EQ(Main->ChartView(), 0);
}

TEST_F(Explorer_, RenamingAViewInTheGridReplacesItsNodeAndStoresTheName)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    // The view start-up made is filed among the views already; the rename re-files it.
    const std::shared_ptr<View> view = Current().View();
    view->SetName("Zeta");
    ASSERT_TRUE(view->Save());
    ASSERT_EQ(G().Views->Item("Zeta"), view);
    // A second view gives the sorting something to show. With Beta and Zeta the renamed view
    // stands last, and as Alpha it must move to the front.
    const auto other = std::make_shared<View>();
    other->SetName("Beta");
    G().Views->Add(other);
    Main->RefreshTreeView();
    Main->Controls().TreeView->setCurrentItem(Main->Explorer().Node("View.Zeta"));

    const PropertySheetPtr subject = Main->Controls().ctlProperties->Subject();
    ASSERT_EQ(dynamic_cast<QObject *>(subject.get()), view.get());
    subject->SetProperty("Name", "Alpha");
    // Reports the change as the grid would, with the property's name and its old value. The view
    // already has its new name at this point, so the old value is what still tells which node is
    // out of date.
    Main->Objects().ctlProperties_PropertyChanged("Name", "Zeta");

    Explorer &explorer = Main->Explorer();
    EXPECT_EQ(explorer.Node("View.Zeta"), nullptr);
    ExplorerItem *node = explorer.Node("View.Alpha");
    ASSERT_NE(node, nullptr);
    // The view is the one in use, so its replacement node has to be bold again.
    EXPECT_TRUE(explorer.Bold(node));
    EXPECT_EQ(explorer.SelectedNode(), node);
    QStringList order;
    for (int i = 0; i < node->parent()->childCount(); ++i)
        order << node->parent()->child(i)->text(0);
    EXPECT_EQ(order, QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::View), "Alpha");
    // The grid goes on showing the renamed view, not the node that followed the old one.
    EXPECT_EQ(Main->CurrentObject(), view.get());
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()), view.get());

    // The view saves the new name with its other changes.
    EXPECT_TRUE(view->Dirty());
    Main->SaveObject(view.get());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    // The row is found by its id because the name is what changed; next() has to step onto the
    // first row before a value can be read.
    auto rows = Db().GetRecordset("SELECT \"Name\" FROM \"View\" WHERE \"Id\" = ?", {view->RecId});
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->value(0).toString(), "Alpha");
}

TEST_F(Explorer_, ThePopupFollowsTheSelectedFollowItemAndRatesIt)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    FollowItem &item = *G().FollowList->Item("IBM");
    item.Rating = 2;
    item.Flag = true;
    Main->Controls().TreeView->setCurrentItem(Main->Explorer().Node("FollowItem.IBM"));
    CommandActions &c = Main->Commands();
    // Updates the popup's items without opening the menu, which is when they are matched to the
    // current object.
    emit Main->Menus().Menu("mnuExplorerPopup")->aboutToShow();
    EXPECT_TRUE(c.Checked("mnuExplorerPopupNeutral"));
    EXPECT_TRUE(c.Checked("mnuExplorerPopupFlag"));
    EXPECT_FALSE(c.Checked("mnuExplorerPopupPositive"));
    EXPECT_FALSE(c.Enabled("mnuExplorerPopupEdit"));
    EXPECT_TRUE(c.Enabled("mnuExplorerPopupOpen"));

    // Rating 3 takes effect in the item, the node's colour and the menu's check marks at once,
    // with no further aboutToShow. The item is marked as changed.
    c.Trigger("mnuExplorerPopupNegative");
    EXPECT_EQ(item.Rating, 3);
    EXPECT_TRUE(item.Dirty());
    EXPECT_EQ(Main->Explorer().Node("FollowItem.IBM")->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(c.Checked("mnuExplorerPopupNegative"));
    EXPECT_FALSE(c.Checked("mnuExplorerPopupNeutral"));
}

TEST_F(Explorer_, ThePopupOffersANewFollowItemOnlyToAUserWhoMayAddSymbols)
{
    // Stored before the loop, so that every start below reads it and the user's permissions come
    // into play.
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    // One permission that allows adding symbols and one that doesn't, so the command is seen both
    // enabled and disabled.
    for (const qint32 permissions : {User::AddSymbol, User::EditPriceData}) {
        ASSERT_TRUE(OpenDatabase());
        // Written straight to the table while the program is not running, so that the next start
        // reads the user with this permission.
        ASSERT_EQ(Globals.MainConnection->ExecuteSQL(
                      "UPDATE \"User\" SET \"Permissions\" = ? WHERE \"Id\" = 1", {permissions}),
                  0);
        ASSERT_TRUE(Start());
        Main->Controls().TreeView->setCurrentItem(Main->Explorer().Node("FollowList.FollowList"));
        emit Main->Menus().Menu("mnuExplorerPopup")->aboutToShow();
        EXPECT_EQ(Main->Commands().Enabled("mnuExplorerPopupAdd"), permissions == User::AddSymbol)
            << permissions;
        // Ends the program, so that the next turn can change the row and start with the new
        // permission.
        Close();
    }
}

// The Delete key and the popup's Delete delete the selected object whatever Edit > Delete
// offered when the Edit menu last opened (then with nothing current).
TEST_F(Explorer_, TheDeleteKeyAndThePopupDeleteWhatTheEditMenuLastRefused)
{
    Follow("IBM", 5);
    Follow("AAPL", 5);
    ASSERT_TRUE(Start());
    CommandActions &c = Main->Commands();
    Main->SetCurrentObject(nullptr);
    // Opening the Edit menu with nothing current disables its Delete. The check below makes sure
    // of that state, without which the rest would prove nothing.
    emit Main->Menus().Menu("mnuStdEdit")->aboutToShow();
    ASSERT_FALSE(c.Enabled("mnuStdEditDelete"));

    QTreeWidget &tree = *Main->Controls().TreeView;
    tree.setCurrentItem(Main->Explorer().Node("FollowItem.AAPL"));
    // The first deletion is declined, which shows that the key reached the question and leaves the
    // item there for the popup's turn.
    Dialogs.Answer(MsgBox::Cancel);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Are you sure you want to delete FollowItem AAPL?"}));
    EXPECT_NE(G().FollowList->GetItem("AAPL"), nullptr);

    emit Main->Menus().Menu("mnuExplorerPopup")->aboutToShow();
    // No answer is queued this time and the deletion goes through. The question appears a second
    // time because the list of messages was not cleared.
    ASSERT_TRUE(c.Trigger("mnuExplorerPopupDelete"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Are you sure you want to delete FollowItem AAPL?",
                           "Are you sure you want to delete FollowItem AAPL?"}));
    EXPECT_EQ(G().FollowList->GetItem("AAPL"), nullptr);
    EXPECT_EQ(Main->Explorer().Node("FollowItem.AAPL"), nullptr);
}

// The popup's Edit on a macro edits its command in the memo window, and the grid shows the
// macro anew; what was typed and confirmed is stored, so that the new macro is there with its
// command after the program starts again. On a strategy it loads the strategy onto the
// strategy page.
TEST_F(Explorer_, EditOpensAMacrosCommandInTheMemoWindowAndAStrategyOnItsPage)
{
    ASSERT_TRUE(Start());
    CommandActions &c = Main->Commands();
    Dialogs.Answer(QStringLiteral("Daily"));
    ASSERT_TRUE(c.Trigger("mnustdFileNewMacro"));
    const auto macro = ScriptHost::Current()->MacroList()->Item("Daily");
    ASSERT_TRUE(macro);
    // The macro is made current directly instead of through its node; the popup's Edit works on
    // the current object.
    Main->SetCurrentObject(macro);
    // The memo's text must be arranged before the command that opens the window.
    AnswerMemo(QStringLiteral("MsgBox 1"));
    emit Main->Menus().Menu("mnuExplorerPopup")->aboutToShow();
    ASSERT_TRUE(c.Enabled("mnuExplorerPopupEdit"));
    ASSERT_TRUE(c.Trigger("mnuExplorerPopupEdit"));
    EXPECT_EQ(macro->Command, QStringLiteral("MsgBox 1"));
    EXPECT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()),
              macro.get());
    // Edit has already stored the macro, so nothing is left to save; the query confirms that the
    // row holds the command.
    EXPECT_FALSE(macro->Dirty());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Command\" FROM \"Macro\""),
              (QList<QStringList>{{"Daily", "MsgBox 1"}}));

    ASSERT_TRUE(c.Trigger("mnuStdFileNewStrategy"));
    const std::shared_ptr<Strategy> strategy = StrategyPage::Of(*Main).Current();
    ASSERT_TRUE(strategy);
    // Creating the strategy concerns the page on tab 1, so the first tab is brought to the front.
    // Finding tab 1 current afterwards is then the work of Edit.
    Main->Controls().TabStrip->setCurrentIndex(0);
    Main->SetCurrentObject(strategy);
    emit Main->Menus().Menu("mnuExplorerPopup")->aboutToShow();
    ASSERT_TRUE(c.Trigger("mnuExplorerPopupEdit"));
    EXPECT_EQ(Main->Controls().TabStrip->currentIndex(), 1);
    EXPECT_EQ(StrategyPage::Of(*Main).Current(), strategy);

    Close();
    ASSERT_TRUE(Start());
    // Fetched anew after the restart, so the command compared below has come back from the
    // database and not from the macro edited above.
    const auto again = ScriptHost::Current()->MacroList()->Item("Daily");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Command, QStringLiteral("MsgBox 1"));
}

TEST_F(Explorer_, TheMenuKeyAndShiftF10OpenThePopupUnderTheSelectedNode)
{
    Follow("IBM", 5);
    Follow("AAPL", 5);
    ASSERT_TRUE(Start());
    QTreeWidget &tree = *Main->Controls().TreeView;
    QMenu *popup = Main->Menus().Menu("mnuExplorerPopup");
    // Worked out once by a lambda called on the spot: the lower left corner of the node. The
    // rectangle is relative to the tree's viewport, so the viewport does the mapping to the
    // screen, the terms in which the popup's position is compared.
    const QPoint under = [&tree](QTreeWidgetItem *node) {
        return tree.viewport()->mapToGlobal(tree.visualItemRect(node).bottomLeft());
    }(Main->Explorer().Node("FollowItem.AAPL"));
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        // Rating 1 is the positive one, so the check mark expected below shows that the popup was
        // matched to this item before it appeared.
        G().FollowList->Item("AAPL")->Rating = 1;
        // Selecting IBM in between makes AAPL a real change of selection in the second turn too,
        // when it is still current from the first.
        tree.setCurrentItem(Main->Explorer().Node("FollowItem.IBM"));
        tree.setCurrentItem(Main->Explorer().Node("FollowItem.AAPL"));
        QTest::keyClick(&tree, key, modifiers);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->pos(), under);
        EXPECT_EQ(Main->CurrentObject(), G().FollowList->Item("AAPL").get());
        EXPECT_TRUE(Main->Commands().Checked("mnuExplorerPopupPositive"));
        // Hidden again, so that the next press must open it itself and the last check can find it
        // closed.
        popup->hide();
    }
    // Plain F10 is left to the menu bar.
    QTest::keyClick(&tree, Qt::Key_F10);
    EXPECT_FALSE(popup->isVisible());
}

} // namespace
