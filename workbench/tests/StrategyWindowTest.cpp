#include "workbench/tests/MainWindowFixture.h"

#include "testing/BesideAWriter.h"
#include "testing/WriteLockHolder.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyGrid.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "strategy/StrategyPage.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

// The strategy page of the main window: a new strategy, its net built from a drop, saved with
// the view, and the offer to save a changed strategy before another takes its place.

using namespace korvale;

namespace {

class StrategyWindow : public korvale::testing::MainWindowTest
{
protected:
    korvale::StrategyPage &Page() { return korvale::StrategyPage::Of(*Main); }
    plxr::Plexaran &Diagram() { return *Main->Controls().Plexaran; }
    bool Bold(const std::shared_ptr<Strategy> &strategy)
    {
        const ExplorerItem *node = Main->Explorer().Node(GetObjectPath(strategy.get()));
        return node && Main->Explorer().Bold(node);
    }
};

} // namespace

TEST_F(StrategyWindow, ANewStrategyIsBuiltByDropsAndSavedWithItsView)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdFileNewStrategy");

    const std::shared_ptr<Strategy> strategy = Page().Current();
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->Name(), QStringLiteral("Strategy"));
    EXPECT_EQ(Main->Controls().TabStrip->currentIndex(), 1);
    EXPECT_EQ(Diagram().Workflow(), strategy->Workflow());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Strategy), QStringLiteral("Strategy"));
    EXPECT_TRUE(Bold(strategy));

    const std::shared_ptr<DataSeries> rsi = InsertRsi();
    ASSERT_TRUE(rsi);
    emit Diagram().ObjectDragDrop(rsi, 1, 0, 3000, 2000);
    ASSERT_TRUE(FindItemByName(strategy->Workflow()->Transitions, rsi->Name() + " DS"));

    Main->Commands().Trigger("mnuStdFileSave");
    EXPECT_EQ(Rows("SELECT \"Name\", \"WorkflowId\" FROM \"Strategy\""),
              (QList<QStringList>{{"Strategy", QString::number(strategy->WorkflowId)}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"ObjectName\" FROM \"Transition\" WHERE "
                                  "\"WorkflowId\" = %1 AND \"ObjectClassName\" = 'DataSeries'")
                       .arg(strategy->WorkflowId)),
              (QList<QStringList>{{rsi->Name()}}));
    // The view reopens with its strategy.
    EXPECT_EQ(Rows("SELECT \"StrategyId\" FROM \"View\""),
              (QList<QStringList>{{QString::number(strategy->RecId)}}));
}

TEST_F(StrategyWindow, StrategyViewShowsThePage)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->ChartView(), 0);
    Main->Commands().Trigger("mnuStdStrategyView");
    EXPECT_EQ(Main->ChartView(), 1);
    EXPECT_TRUE(Diagram().isVisible());
}

TEST_F(StrategyWindow, CancelKeepsAChangedStrategyAndNoDropsItsChanges)
{
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> first = Page().Current();
    ASSERT_TRUE(first && first->Save());
    first->MinDuration = 5;
    first->SetDirty(true);

    Dialogs.Answer(MsgBox::Cancel);
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Strategy has changed.  Do you want to save the changes?"});
    EXPECT_EQ(Page().Current(), first);
    EXPECT_EQ(CurrentStrategies()->Count(), 1);

    Dialogs.Answer(MsgBox::No);
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> second = Page().Current();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Name(), QStringLiteral("Strategy1"));
    // The declined change is gone: the first strategy holds its stored settings.
    EXPECT_EQ(first->MinDuration, 0);
    EXPECT_FALSE(first->Dirty());
    EXPECT_FALSE(Bold(first));
    EXPECT_TRUE(Bold(second));
}

namespace {

class BusyStrategyWindow : public korvale::testing::ShortBusyWait, public StrategyWindow
{
};

} // namespace

// Another program holding the database's write lock past the wait: File > New > Strategy,
// Save As on the page and the save a switch offers each say once which strategy was not saved
// and leave the strategies, the page, the explorer and the rows as they were; once the other
// program has finished, a new strategy is made.
TEST_F(BusyStrategyWindow, StrategyCommandsThatCanNotGetTheDatabaseChangeNothing)
{
    using korvale::testing::BusyMessage;
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> first = Page().Current();
    ASSERT_TRUE(first);
    const QList<QStringList> rows = Rows("SELECT \"Name\", \"MinDuration\" FROM \"Strategy\"");
    const QString workflows = Rows("SELECT COUNT(*) FROM \"Workflow\"").value(0).value(0);
    {
        korvale::testing::WriteLockHolder other(G().MainConnection->CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Main->Commands().Trigger("mnuStdFileNewStrategy");
        Dialogs.Answer(QStringLiteral("Copy"));
        Main->Commands().Trigger("mnuStdFileSaveAs");
        first->MinDuration = 5;
        first->SetDirty(true);
        Dialogs.Answer(MsgBox::Yes);
        Main->Commands().Trigger("mnuStdFileNewStrategy");
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage("The strategy Strategy1 was not saved"),
                               BusyMessage("The strategy Copy was not saved"),
                               "Strategy has changed.  Do you want to save the changes?",
                               BusyMessage("The strategy Strategy was not saved")}));
        EXPECT_EQ(Page().Current(), first);
        EXPECT_TRUE(first->Dirty());
        EXPECT_EQ(CurrentStrategies()->Count(), 1);
        EXPECT_EQ(Diagram().Workflow(), first->Workflow());
        EXPECT_TRUE(Bold(first));
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Strategy), QStringLiteral("Strategy"));
        EXPECT_EQ(Main->Explorer().Node(QStringLiteral("Strategy.Strategy1")), nullptr);
        EXPECT_EQ(Main->Explorer().Node(QStringLiteral("Strategy.Copy")), nullptr);
        EXPECT_EQ(Rows("SELECT \"Name\", \"MinDuration\" FROM \"Strategy\""), rows);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Workflow\"").value(0).value(0), workflows);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Answer(MsgBox::Yes);
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> second = Page().Current();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Name(), QStringLiteral("Strategy1"));
    EXPECT_EQ(Rows("SELECT \"Name\", \"MinDuration\" FROM \"Strategy\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Strategy", "5"}, {"Strategy1", "0"}}));
    EXPECT_TRUE(Bold(second));
}

// File > Save on the strategy page stores the view with the strategy on show: a database that
// can't be had is told naming the strategy, and the strategy stays changed until it is stored.
TEST_F(BusyStrategyWindow, FileSaveOnThePageNamesTheStrategyNotSaved)
{
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> shown = Page().Current();
    ASSERT_TRUE(shown);
    ASSERT_EQ(Main->ChartView(), 1);
    shown->MinDuration = 5;
    shown->SetDirty(true);
    korvale::testing::FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            Main->Commands().Trigger("mnuStdFileSave");
            return !shown->Dirty();
        },
        korvale::testing::BusyMessage("The strategy Strategy was not saved"),
        "SELECT \"Name\", \"MinDuration\" FROM \"Strategy\"", [&] { EXPECT_TRUE(shown->Dirty()); });
    EXPECT_EQ(Rows("SELECT \"Name\", \"MinDuration\" FROM \"Strategy\""),
              (QList<QStringList>{{"Strategy", "5"}}));
}

// File > Save As on the page copies the strategy and makes the copy current; Edit > Delete
// takes the diagram's selection while the diagram has the focus, and the strategy itself
// otherwise, which gives its place to the one left.
TEST_F(StrategyWindow, SaveAsCopiesTheStrategyAndDeleteTakesTheSelectionOrTheStrategy)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    Main->show();
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> first = Page().Current();
    ASSERT_TRUE(first);
    const std::shared_ptr<DataSeries> rsi = InsertRsi();
    ASSERT_TRUE(rsi);
    emit Diagram().ObjectDragDrop(rsi, 1, 0, 3000, 2000);
    ASSERT_TRUE(first->Save());

    Dialogs.Answer(QStringLiteral("Copy"));
    Main->Commands().Trigger("mnuStdFileSaveAs");
    ASSERT_FALSE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Dialogs.Prompts.last().text, "Save Strategy as:");
    EXPECT_EQ(Dialogs.Prompts.last().title, "Save As");
    EXPECT_EQ(Dialogs.Prompts.last().defaultText, "Strategy1");
    const std::shared_ptr<Strategy> copy = Page().Current();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), QStringLiteral("Copy"));
    EXPECT_TRUE(Bold(copy));
    EXPECT_FALSE(Bold(first));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Strategy), QStringLiteral("Copy"));
    EXPECT_EQ(Diagram().Workflow(), copy->Workflow());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Strategy"}, {"Copy"}}));
    const QString dataSeriesTransitions =
        QStringLiteral("SELECT COUNT(*) FROM \"Transition\" WHERE \"WorkflowId\" = %1 AND "
                       "\"ObjectClassName\" = 'DataSeries'");
    EXPECT_EQ(Rows(dataSeriesTransitions.arg(copy->WorkflowId)), QList<QStringList>{{"1"}});

    // The diagram has the focus and a selection: only the selection goes.
    Main->SetCurrentObject(copy);
    QApplication::setActiveWindow(Main);
    Diagram().setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &Diagram());
    Diagram().SelectAll();
    const int messages = int(Dialogs.Prompts.size());
    Main->Commands().Trigger("mnuStdEditDelete");
    EXPECT_EQ(Dialogs.Prompts.size(), messages);
    EXPECT_EQ(copy->Workflow()->Transitions.Count(), 0);
    EXPECT_EQ(CurrentStrategies()->Count(), 2);

    // Otherwise the current object goes: the deleted strategy gives way to the first.
    copy->SetDirty(false);
    Main->Controls().TreeView->setFocus();
    Main->Commands().Trigger("mnuStdEditDelete");
    EXPECT_EQ(Dialogs.Prompts.last().text, "Are you sure you want to delete Strategy Copy?");
    EXPECT_EQ(Page().Current(), first);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Strategy), QStringLiteral("Strategy"));
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\""), QList<QStringList>{{"Strategy"}});
}

// File > New > Strategy, with a followed symbol's node clicked before, ends on the strategy
// page, where nothing is current until the person chooses: the grid is empty, the tree highlights
// no node (the new strategy's is bold) and Edit > Delete has nothing to delete. A click on the
// strategy's node shows it in the grid.
TEST_F(StrategyWindow, ANewStrategyLeavesTheGridEmptyAndTheTreeWithoutAHighlight)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    Main->show();
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ClickNode("FollowItem.IBM");
    ASSERT_EQ(HighlightedNode(), "FollowItem.IBM");
    ASSERT_NE(grid.Subject(), nullptr);

    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<Strategy> strategy = Page().Current();
    ASSERT_TRUE(strategy);
    EXPECT_EQ(Main->ChartView(), 1);
    EXPECT_EQ(HighlightedNode(), "");
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    EXPECT_EQ(grid.Subject(), nullptr);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "");
    EXPECT_TRUE(Bold(strategy));
    Main->Commands().Trigger("mnuStdEditDelete");
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    EXPECT_EQ(CurrentStrategies()->Count(), 1);

    const QString key = GetObjectPath(strategy.get());
    ClickNode(key);
    EXPECT_EQ(HighlightedNode(), key);
    EXPECT_EQ(Main->CurrentObject(), strategy.get());
    EXPECT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), strategy.get());
    const auto name = grid.Items().Find(QStringLiteral("Name"));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ((*name)->Value.toString(), "Strategy");
}

// A place clicked in the diagram is what the grid shows until the place is deleted; the grid
// then shows nothing. The host deleting another object leaves the grid as it is.
TEST_F(StrategyWindow, TheGridShowsADiagramObjectUntilItIsDeleted)
{
    ASSERT_TRUE(Start());
    Main->show();
    Main->Commands().Trigger("mnuStdFileNewStrategy");
    const std::shared_ptr<plxr::Workflow> net = Page().Current()->Workflow();
    ASSERT_TRUE(net);
    const auto end = net->Places.Item(QStringLiteral("Place2"));
    const auto begin = net->Transitions.Item(QStringLiteral("Transition1"));
    ASSERT_TRUE(end && begin);
    QWidget *canvas = Diagram().ChartArea();
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    const auto shownName = [&grid] {
        const auto name = grid.Items().Find(QStringLiteral("Name"));
        return name ? (*name)->Value.toString() : QString();
    };
    // Inside the place's picture: 15 twips a pixel.
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      QPoint(qRound((end->Left() + 150) / 15), qRound((end->Top() + 150) / 15)));
    ASSERT_EQ(shownName(), "EndPlace");

    Diagram().DeleteObject(begin);
    EXPECT_EQ(shownName(), "EndPlace");

    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_FALSE(net->Places.Contains(QStringLiteral("Place2")));
    EXPECT_EQ(grid.Subject(), nullptr);
    EXPECT_TRUE(grid.Items().IsEmpty());
}
