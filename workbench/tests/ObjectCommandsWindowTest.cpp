#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "chart/Chart.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/frmTickEdit.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ObjectHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

// The File and Edit menus' object commands on the main window.

using namespace korvale;

namespace {

class ObjectCommandsWindow : public korvale::testing::MainWindowTest
{
protected:
    void open(const char *menu) { emit Main->Menus().Menu(menu)->aboutToShow(); }
    bool enabled(const char *item) { return Main->Commands().Action(item)->isEnabled(); }

    // IBM charted with a stored RSI series, picked in the tree so that the grid shows it.
    void startWithStoredRsiInTheGrid()
    {
        Follow("IBM", 60);
        ASSERT_TRUE(Start());
        const auto rsi = InsertRsi();
        ASSERT_TRUE(rsi);
        ASSERT_TRUE(Current().View()->Save());
        Main->Controls().TreeView->setCurrentItem(
            Main->Explorer().Node("DataSeries.RSI(?,14,False)"));
        ASSERT_EQ(dynamic_cast<QObject *>(Main->Controls().ctlProperties->Subject().get()),
                  rsi.get());
    }
};

TEST_F(ObjectCommandsWindow, TheEditMenuOffersRemoveOnAnIndicatorPaneAndRemoveAsks)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->SetCurrentObject(nullptr);
    Main->chart().SetCurrentChart(Main->chart().IndicatorChart(1));
    open("mnuStdEdit");
    EXPECT_TRUE(enabled("mnuStdEditRemove"));
    EXPECT_TRUE(enabled("mnuStdEditClear"));
    EXPECT_FALSE(enabled("mnuStdEditCopy"));
    EXPECT_FALSE(enabled("mnuStdEditDelete")) << "no current object";

    Dialogs.Answer(MsgBox::Cancel);
    Main->Commands().Trigger("mnuStdEditRemove");
    EXPECT_EQ(
        Dialogs.Messages(),
        QStringList({"Are you sure you want to remove IndicatorChart(1) and it's contents?"}));
    EXPECT_EQ(Main->chart().CurrentChart(), Main->chart().IndicatorChart(1)) << "kept";

    Main->chart().SetCurrentChart(Main->chart().PriceChart());
    open("mnuStdEdit");
    EXPECT_FALSE(enabled("mnuStdEditRemove"));
}

// A click on an empty spot of the price pane puts the window's own settings in the grid:
// nothing there can be deleted, so Delete is not offered; a follow item can be.
TEST_F(ObjectCommandsWindow, TheEditMenuOffersNoDeleteForTheWindowsOwnSettings)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->MakeWindowCurrent();
    open("mnuStdEdit");
    EXPECT_FALSE(enabled("mnuStdEditDelete"));

    Main->SetCurrentObject(G().FollowList->GetItem("IBM"));
    open("mnuStdEdit");
    EXPECT_TRUE(enabled("mnuStdEditDelete"));
}

TEST_F(ObjectCommandsWindow, NewOffersOnlyTheClassesThatCanBeMade)
{
    ASSERT_TRUE(Start());
    open("mnustdFileNew");
    for (const char *offered :
         {"mnuStdFileNewSymbol", "mnuStdFileNewView", "mnuStdFileNewFuzzySet",
          "mnustdFileNewWeblink", "mnuStdFileNewPortfolio", "mnustdFileNewMacro",
          "mnustdFileNewReport", "mnuStdFileNewStrategy"})
        EXPECT_TRUE(enabled(offered)) << offered;
}

// The grid shows what the tree selects: a new macro or portfolio at once, not the object shown
// before nor an empty grid until its node is clicked.
TEST_F(ObjectCommandsWindow, TheGridShowsANewMacroAndANewPortfolio)
{
    ASSERT_NO_FATAL_FAILURE(startWithStoredRsiInTheGrid());
    const PropertyGrid &grid = *Main->Controls().ctlProperties;
    const auto shown = [&grid] {
        const auto *object = dynamic_cast<const QObject *>(grid.Subject().get());
        return object ? object->property("Class").toString() + ' ' +
                            object->property("Name").toString()
                      : QString();
    };
    const auto selected = [this] {
        const QTreeWidgetItem *node = Main->Controls().TreeView->currentItem();
        return node ? node->text(0) : QString();
    };
    Dialogs.Answer(QStringLiteral("Weekly"));
    Main->Commands().Trigger("mnustdFileNewMacro");
    EXPECT_EQ(shown(), "KRLA.Macro.1 Weekly");
    EXPECT_EQ(selected(), "Weekly");

    Dialogs.Answer(QStringLiteral("Growth"));
    Main->Commands().Trigger("mnuStdFileNewPortfolio");
    EXPECT_EQ(shown(), "KRLA.Portfolio.1 Growth");
    EXPECT_EQ(selected(), "Growth");
}

TEST_F(ObjectCommandsWindow, NewSymbolChartsTheTickerInUpperCase)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->NewSymbol("ibm"), "");
    EXPECT_EQ(Main->Symbol(), "IBM");
    EXPECT_TRUE(G().FollowList->GetItem("IBM"));
}

// File > New > Follow Item of a ticker never priced, with no history service: the empty chart
// comes with a word on how prices come in. A ticker whose prices are stored is told nothing.
TEST_F(ObjectCommandsWindow, NewSymbolWithoutPricesOrServiceSaysHowPricesComeIn)
{
    InsertWeekdays("MSFT", QDate(2024, 1, 2), 5);
    ASSERT_TRUE(Start());
    Dialogs.Prompts.clear();
    Dialogs.Answer(QStringLiteral("zzzz"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileNewSymbol"));
    EXPECT_EQ(Main->Symbol(), "ZZZZ");
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_TRUE(Dialogs.Prompts[1].text.startsWith("ZZZZ has no prices yet, so its chart is "
                                                   "empty.  Import them with File > Import "
                                                   "Prices..., or give the address of the price "
                                                   "history service as HistoryService"))
        << Dialogs.Prompts[1].text.toStdString();
    EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::Information);

    Dialogs.Prompts.clear();
    Dialogs.Answer(QStringLiteral("msft"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileNewSymbol"));
    EXPECT_EQ(Main->Symbol(), "MSFT");
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
}

TEST_F(ObjectCommandsWindow, TickDataLocksWeeklyBarsAndOpensTheEditorOnTheChartsSeries)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Current().View()->BarInterval = 1;
    Main->Commands().Trigger("mnuStdEditTickData");
    frmTickEdit *editor = frmTickEdit::Instance();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->EditingAllowed());
    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    editor->close();

    Current().View()->BarInterval = 0;
    Main->Commands().Trigger("mnuStdEditTickData");
    EXPECT_TRUE(frmTickEdit::Instance()->EditingAllowed());
    frmTickEdit::Instance()->close();
}

// An open editor follows the chart to the bars of another interval or symbol: it shows the
// chart's bar and allows editing only on daily bars (30 weekdays from Tuesday 2 January 2024 end on
// Monday 12 February, alone in the week from Sunday 11 February).
TEST_F(ObjectCommandsWindow, TheOpenTickEditorFollowsTheChartToAnotherBarInterval)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdEditTickData");
    frmTickEdit *editor = frmTickEdit::Instance();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->EditingAllowed());
    const auto switchTo = [this](int interval) {
        Main->Objects().MakeWindowCurrent();
        Main->Controls().ctlProperties->Subject()->SetProperty("BarInterval", interval);
        Main->Objects().ctlProperties_PropertyChanged("BarInterval", 0);
        Settle();
    };

    switchTo(1);
    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    EXPECT_FALSE(editor->EditingAllowed());
    EXPECT_FALSE(editor->btnEdit->isEnabled());
    EXPECT_EQ(editor->CurrentPeriod(), Main->CurrentPeriod());
    EXPECT_EQ(editor->CurrentPrice().PeriodDate, QDate(2024, 2, 11));
    EXPECT_EQ(editor->CurrentPrice().PeriodEndDate, QDate(2024, 2, 17));
    EXPECT_EQ(editor->CurrentPrice().ClosePrice, 40.0f);
    EXPECT_EQ(editor->CurrentPrice().Volume, 1029.0);

    switchTo(0);
    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    EXPECT_TRUE(editor->EditingAllowed());
    EXPECT_TRUE(editor->btnEdit->isEnabled());
    EXPECT_EQ(editor->CurrentPrice().PeriodDate, QDate(2024, 2, 12));
    EXPECT_EQ(editor->CurrentPrice().PeriodEndDate, QDate(2024, 2, 12));

    Follow("MSFT", 20);
    Main->SetSymbol("MSFT");
    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    EXPECT_EQ(editor->CurrentPrice().Symbol, "MSFT");
    EXPECT_EQ(editor->CurrentPrice().PeriodDate, QDate(2024, 1, 29));
    editor->close();
}

// The editor's steps move the chart's current period, its date in the status bar and the
// vertical crosshair, at the first and the last bar too.
TEST_F(ObjectCommandsWindow, TickDataStepsMoveTheChartsPeriodDateAndCrosshair)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    Main->Commands().Trigger("mnuStdEditTickData");
    frmTickEdit *editor = frmTickEdit::Instance();
    ASSERT_TRUE(editor->isVisible());
    const PriceSeries &series = *Current().PriceSeries();
    const int last = series.Count().toInt();
    // A padding bar before the symbol's first row is marked missing.
    const auto dateOf = [&series](int period) {
        const Price &bar = series.Prices->Item(period);
        return bar.PeriodDate.toString(QStringLiteral("MM/dd/yy")) +
               (bar.Missing() ? QStringLiteral("*") : QString());
    };
    QWidget *vertical = Main->Controls().Vcrosshair;

    editor->btnMoveFirst->click();
    EXPECT_EQ(Main->CurrentPeriod(), 1);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::CurrentDate), dateOf(1));
    const int firstX = vertical->x();
    editor->btnMovePrevious->click();
    EXPECT_EQ(Main->CurrentPeriod(), 1);
    editor->btnMoveNext->click();
    EXPECT_EQ(Main->CurrentPeriod(), 2);
    EXPECT_GT(vertical->x(), firstX);

    editor->btnMoveLast->click();
    EXPECT_EQ(Main->CurrentPeriod(), last);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::CurrentDate), dateOf(last));
    editor->btnMoveNext->click();
    EXPECT_EQ(Main->CurrentPeriod(), last);
    EXPECT_EQ(editor->CurrentPeriod(), last);
    editor->close();
}

// A bar saved in the tick editor shows on the chart at once, in the series computed from the
// prices too, and the editor goes on with the series the chart shows.
TEST_F(ObjectCommandsWindow, ABarSavedInTheTickEditorShowsOnTheChartAtOnce)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    ASSERT_TRUE(InsertRsi());
    const auto rsiOf = [](int period) {
        return Current().View()->DSCollection->FindByFormula("RSI(?,14,False)")->Item(period).Value;
    };
    Main->Commands().Trigger("mnuStdEditTickData");
    frmTickEdit *editor = frmTickEdit::Instance();
    ASSERT_TRUE(editor->isVisible());
    editor->btnMoveLast->click();
    const int last = editor->CurrentPeriod();
    const QDate date = editor->CurrentPrice().PeriodDate;
    const float before = rsiOf(last);

    editor->btnEdit->click();
    QLineEdit *close = editor->Actual[std::size_t(TickBox::Close)];
    close->setText("0.5");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(close, &leave);
    editor->btnSave->click();

    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    EXPECT_EQ(editor->CurrentPeriod(), last);
    EXPECT_EQ(editor->CurrentPrice().PeriodDate, date);
    EXPECT_EQ(Current().PriceSeries()->Prices->Item(last).ClosePrice, 0.5);
    // The RSI is what a fresh load of the symbol computes, no longer the one of the old close.
    const float shown = rsiOf(last);
    EXPECT_NE(shown, before);

    // A change saved on the way to another bar, at the editor's question, shows as well.
    editor->btnEdit->click();
    close->setText("0.25");
    QCoreApplication::sendEvent(close, &leave);
    Dialogs.Answer(MsgBox::Yes);
    editor->btnMoveFirst->click();
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(editor->CurrentPeriod(), 1);
    EXPECT_EQ(editor->Series(), Current().PriceSeries());
    EXPECT_EQ(Current().PriceSeries()->Prices->Item(last).ClosePrice, 0.25);
    const float second = rsiOf(last);
    EXPECT_NE(second, shown);
    editor->close();
    Main->SetSymbol("IBM");
    EXPECT_EQ(rsiOf(last), second);
}

TEST_F(ObjectCommandsWindow, FileNewViewAndSaveAsSwitchTheWindowToTheNewView)
{
    ASSERT_TRUE(Start());
    Main->Commands().Trigger("mnuStdFileNewView");
    const QString made = Current().View()->Name();
    Dialogs.Answer(QStringLiteral("Copy"));
    Main->Commands().Trigger("mnuStdFileSaveAs");
    EXPECT_EQ(Current().View()->Name(), "Copy");
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::View), "Copy");
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"View\" WHERE \"Name\" IN (?, ?) ORDER BY \"Id\"",
                   {made, "Copy"}),
              QList<QStringList>({{made}, {"Copy"}}));
}

TEST_F(ObjectCommandsWindow, UndoOfARenamedSeriesNamesItsNodeAsStoredAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWithStoredRsiInTheGrid());
    const PropertySheetPtr subject = Main->Controls().ctlProperties->Subject();
    const auto rsi = std::dynamic_pointer_cast<DataSeries>(subject);
    ASSERT_TRUE(rsi);
    subject->SetProperty("Name", "Strength");
    Main->Objects().ctlProperties_PropertyChanged("Name", "RSI");
    const ExplorerItem *node = Main->Explorer().Node("DataSeries.RSI(?,14,False)");
    ASSERT_TRUE(node);
    ASSERT_EQ(node->text(0), "Strength");

    open("mnuStdEdit");
    ASSERT_TRUE(enabled("mnuStdEditUndo"));
    Main->Commands().Trigger("mnuStdEditUndo");

    EXPECT_EQ(rsi->Name(), "RSI");
    EXPECT_EQ(node->text(0), "RSI");
    EXPECT_EQ(Main->Controls().ctlProperties->Subject().get(), subject.get());
}

TEST_F(ObjectCommandsWindow, ASeriesColouredInTheGridIsStoredWhenTheWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(startWithStoredRsiInTheGrid());
    ASSERT_FALSE(Current().View()->Dirty());
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    grid.Subject()->SetProperty("Color", 16711680);
    Main->Objects().ctlProperties_PropertyChanged("Color", 0);
    EXPECT_TRUE(Current().View()->Dirty());

    Main->close();
    // The close lets go of the database; the next start opens it again.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Color\" FROM \"DataSeries\""),
              (QList<QStringList>{{"RSI", "16711680"}}));
}

} // namespace
