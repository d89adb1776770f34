#include "annotations/FollowItem.h"
#include "annotations/Note.h"
#include "annotations/NoteMarker.h"
#include "annotations/TrendLine.h"
#include "annotations/TrendLineItems.h"
#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/Canvas.h"
#include "platform/CanvasWidget.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/tests/MainWindowFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace korvale::testing {
namespace {

class TrendLineWindow : public MainWindowTest
{
protected:
    // IBM with 60 weekdays from 2 January 2024 (closes 11, 12, ...) and a saved line from
    // 1/2 at 100 to 1/9 at 120; the chart shows it.
    void StartWithLine()
    {
        Follow("IBM", 60);
        StoreRisingLine();
        ASSERT_TRUE(Start());
        Main->SetSymbol("IBM");
        ASSERT_TRUE(Main->ChartTrendlines());
        ASSERT_EQ(Main->ChartTrendlines()->Count(), 1);
    }

    // The line's chart with the markers shown and a note "Earnings" of 1/5 clicked, so that
    // the grid shows it.
    void StartWithSelectedNote()
    {
        StartWithLine();
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                  "\"Note\") VALUES (1, '2024-01-05', 'Earnings')"),
                  0);
        ASSERT_TRUE(Run("mnuStdViewNotes"));
        Main->NoteImage_Click(QStringLiteral("Note1"));
    }

    TrendLine &Line(int i) { return *Main->ChartTrendlines()->Item(i); }

    // The period of a day in the chart's series, which pads the bars in front.
    int PeriodOf(const QDate &day) const { return Current().PriceSeries()->Index(day); }
    int Bars() const { return Current().PriceSeries()->Prices->Count(); }

    bool Run(const char *command) { return Main->Commands().Trigger(QString::fromLatin1(command)); }

    // What the grid's editor of the property shows.
    QString Shown(const char *name) const
    {
        auto *editor =
            qobject_cast<TextPropertyEditor *>(Main->Controls().ctlProperties->Editor(name));
        return editor ? editor->Edit->text() : QStringLiteral("<no editor>");
    }

    QList<QStringList> StoredLines()
    {
        return Rows("SELECT \"Name\", ROUND(\"Y1\", 2), ROUND(\"Y2\", 2) FROM \"TrendLine\" "
                    "ORDER BY \"Id\"");
    }
};

TEST_F(TrendLineWindow, TheSymbolsLinesArePlacedOnThePriceByTheirDates)
{
    StartWithLine();
    const TrendLine &line = Line(1);
    ASSERT_GT(PeriodOf(QDate(2024, 1, 2)), 0);
    EXPECT_EQ(line.X1(), float(PeriodOf(QDate(2024, 1, 2))));
    EXPECT_EQ(line.X2(), float(PeriodOf(QDate(2024, 1, 9))));
    EXPECT_EQ(line.Chart, Main->chart().PriceChart());
    ASSERT_NE(line.LineControl(), nullptr);
    EXPECT_TRUE(line.Visible());
}

TEST_F(TrendLineWindow, FitAndResistanceSupportWaitForASelectedLine)
{
    StartWithLine();
    CommandActions &commands = Main->Commands();
    EXPECT_FALSE(commands.Action("mnuTrendlineFit")->isEnabled());
    EXPECT_FALSE(commands.Action("mnuTrendlineNewResistanceSupport")->isEnabled());
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    EXPECT_TRUE(commands.Action("mnuTrendlineFit")->isEnabled());
    EXPECT_TRUE(commands.Action("mnuTrendlineNewResistanceSupport")->isEnabled());
}

TEST_F(TrendLineWindow, RetracementOfTheSelectedLineIsSavedWithTheChartsLines)
{
    StartWithLine();
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    ASSERT_TRUE(Run("mnuTrendlineNewFibonacciRetracement"));
    ASSERT_EQ(Main->ChartTrendlines()->Count(), 6);
    EXPECT_EQ(Line(3).Name(), QStringLiteral("Fib Retrace 38.2%"));
    const ChartState &state = Main->chart().State;
    EXPECT_EQ(Line(3).X2(),
              float(std::min(state.FirstDisplayPeriod + state.DisplayPeriods, Bars())));

    Main->SaveTrendlines();
    EXPECT_EQ(StoredLines(), (QList<QStringList>{{"Up", "100", "120"},
                                                 {"Fib Retrace 0.0%", "120", "120"},
                                                 {"Fib Retrace 38.2%", "112.36", "112.36"},
                                                 {"Fib Retrace 50.0%", "110", "110"},
                                                 {"Fib Retrace 61.8%", "107.64", "107.64"},
                                                 {"Fib Retrace 100.0%", "100", "100"}}));
}

TEST_F(TrendLineWindow, DeleteAllDeletesTheRowsSoASwitchBackShowsNoLine)
{
    StartWithLine();
    ASSERT_TRUE(Run("mnuTrendlineDeleteAll"));
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 0);
    Main->SetSymbol("IBM");
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 0);
    EXPECT_EQ(StoredLines(), QList<QStringList>());
}

// A line picked on the chart is what the Edit menu's Delete acts on, with the same question
// as any other object; letting go of a line keeps another current object.
TEST_F(TrendLineWindow, ASelectedLineIsTheCurrentObjectThatEditDeleteRemoves)
{
    StartWithLine();
    Main->chart().SetCurrentChart(Main->chart().PriceChart());
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    EXPECT_EQ(Main->CurrentObject(), &Line(1));
    Main->SetSelectedLine(nullptr);
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    emit Main->Menus().Menu("mnuStdEdit")->aboutToShow();
    EXPECT_TRUE(Main->Commands().Action("mnuStdEditDelete")->isEnabled());

    Dialogs.Answer(MsgBox::OK);
    ASSERT_TRUE(Run("mnuStdEditDelete"));
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Are you sure you want to delete Trendline Up?"}));
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 0);
    EXPECT_EQ(StoredLines(), QList<QStringList>());

    EXPECT_EQ(Main->CurrentObject(), Main);
    Main->SetSelectedLine(nullptr);
    EXPECT_EQ(Main->CurrentObject(), Main) << "only a line is let go of";
}

// A line whose start was dragged and whose price was edited in the grid goes back onto its
// stored bar and price, and the grid shows what was read rather than what was undone.
TEST_F(TrendLineWindow, UndoPutsAMovedLineBackOnItsStoredEndsAndShowsThemInTheGrid)
{
    StartWithLine();
    TrendLine &line = Line(1);
    Chart &chart = Main->chart();
    Canvas &pane = *chart.PriceChart();
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    const LineHandle &start = *line.HandleA();
    const float x = start.Left() + start.Width() / 2;
    const float y = start.Top() - start.Height() / 2;
    ASSERT_TRUE(chart.GrabLineHandle(pane, x, y));
    chart.DragLineHandle(pane, PaneInput::LeftButton, x + 2, y);
    chart.ReleaseLineHandle();
    ASSERT_EQ(line.X1Date(), QDate(2024, 1, 4));
    emit Main->Controls().ctlProperties->Editor("Y1")->Edited(QStringLiteral("105"));
    ASSERT_EQ(line.Y1(), 105.0f);
    ASSERT_EQ(Shown("LengthX"), "3");

    emit Main->Menus().Menu("mnuStdEdit")->aboutToShow();
    ASSERT_TRUE(Main->Commands().Action("mnuStdEditUndo")->isEnabled());
    ASSERT_TRUE(Run("mnuStdEditUndo"));

    const float stored = float(PeriodOf(QDate(2024, 1, 2)));
    EXPECT_EQ(line.X1Date(), QDate(2024, 1, 2));
    EXPECT_EQ(line.X1(), stored);
    EXPECT_EQ(line.Y1(), 100.0f);
    EXPECT_EQ(line.X2(), float(PeriodOf(QDate(2024, 1, 9))));
    EXPECT_EQ(line.LineControl()->X1(), stored);
    EXPECT_EQ(line.HandleA()->Left() + line.HandleA()->Width() / 2, stored);
    EXPECT_EQ(Main->CurrentObject(), &line);
    EXPECT_EQ(Shown("Y1"), "100.00");
    EXPECT_EQ(Shown("Y2"), "120.00");
    EXPECT_EQ(Shown("LengthX"), "5");
}

// A line shown in the property grid goes with the rest: nothing is left to edit, undo or
// delete once more.
TEST_F(TrendLineWindow, ClearingTheLinesLetsGoOfACurrentLine)
{
    StartWithLine();
    for (const char *command :
         {"mnuStdEditClearTrendLines", "mnuStdEditClearChart", "mnuTrendlineDeleteAll"}) {
        SCOPED_TRACE(command);
        if (Main->ChartTrendlines()->Count() == 0) {
            ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"TrendLine\" (\"FollowItemId\", \"Name\", "
                                      "\"ChartName\", \"ChartIndex\", \"X1Date\", \"Y1\", "
                                      "\"X2Date\", \"Y2\") VALUES (1, 'Up', 'PriceChart', 0, "
                                      "'2024-01-02', 100, '2024-01-09', 120)"),
                      0);
            Main->SetSymbol("IBM");
        }
        ASSERT_EQ(Main->ChartTrendlines()->Count(), 1);
        Main->chart().SetCurrentChart(Main->chart().PriceChart());
        Main->SetCurrentObject(Main->ChartTrendlines()->Item(1));
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(Main->CurrentObject(), nullptr);
        EXPECT_EQ(StoredLines(), QList<QStringList>());
    }
}

TEST_F(TrendLineWindow, ClearingFibonacciLinesKeepsAnotherCurrentLine)
{
    StartWithLine();
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    ASSERT_TRUE(Run("mnuTrendlineNewFibonacciRetracement"));
    Main->SetCurrentObject(Main->ChartTrendlines()->Item(3));
    ASSERT_TRUE(Run("mnuStdEditClearFibonacci"));
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    Main->SetCurrentObject(Main->ChartTrendlines()->Item(1));
    ASSERT_TRUE(Run("mnuStdEditClearFibonacci"));
    EXPECT_EQ(Main->CurrentObject(), &Line(1));
}

TEST_F(TrendLineWindow, SettingsTakesANumberAndIgnoresAnythingElse)
{
    StartWithLine();
    Dialogs.Answer(QStringLiteral("1.5"));
    ASSERT_TRUE(Run("mnuTrendlineSettings"));
    EXPECT_EQ(Main->TrendlineOffset(), 1.5f);
    EXPECT_EQ(Dialogs.Prompts.back().text,
              QStringLiteral("Number of sigmas that the lines will be offset from the line of "
                             "best fit."));
    EXPECT_EQ(Dialogs.Prompts.back().title, QStringLiteral("Trendline Default Offset"));
    Dialogs.Answer(QStringLiteral("lots"));
    ASSERT_TRUE(Run("mnuTrendlineSettings"));
    EXPECT_EQ(Main->TrendlineOffset(), 1.5f);
    EXPECT_EQ(Dialogs.Prompts.back().defaultText, QStringLiteral("1.5"));
}

TEST_F(TrendLineWindow, ClearChartOnTheVolumePaneKeepsTheLinesAndOverlaysAndOnThePriceTakesAll)
{
    StartWithLine();
    Follow("MSFT", 60);
    FollowItem msft;
    msft.Symbol = QStringLiteral("MSFT");
    Main->InsertOverlay(&msft);
    auto average = std::make_shared<DataSeries>();
    average->Formula = QStringLiteral("SMA(?,5)");
    average->SetName(average->Formula);
    average->SetChartName(ChartNames::Price);
    View &view = *Current().View();
    view.DSCollection->Add(average);
    view.SetDirty(false);
    const auto seriesLeft = [&view] {
        QStringList names;
        for (const auto &entry : *view.DSCollection)
            names << entry.value->Name();
        for (const auto &entry : *view.PSCollection)
            names << entry.value->Symbol();
        return names;
    };
    const QStringList before = seriesLeft();
    ASSERT_TRUE(before.contains("MSFT") && before.contains("Volume") &&
                before.contains("SMA(?,5)"));

    Main->chart().MakeCurrentChart(Main->chart().VolumeChart());
    ASSERT_TRUE(Run("mnuStdEditClearChart"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The volume series can not be deleted."});
    EXPECT_EQ(seriesLeft(), before);
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 1);

    // The overlays go with the view's next save.
    ASSERT_TRUE(Run("mnuStdEditClearOverlays"));
    EXPECT_EQ(seriesLeft(), (QStringList{"Volume", "SMA(?,5)", "IBM"}));
    EXPECT_TRUE(view.Dirty());

    Main->chart().MakeCurrentChart(Main->chart().PriceChart());
    ASSERT_TRUE(Run("mnuStdEditClearChart"));
    EXPECT_EQ(seriesLeft(), (QStringList{"Volume", "IBM"}));
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 0);
}

TEST_F(TrendLineWindow, InsertNoteStoresItAndMarksItsBarAndASecondOnTheDayIsRefused)
{
    StartWithLine();
    ASSERT_TRUE(Run("mnuStdViewNotes"));
    Main->SetCurrentPeriod(PeriodOf(QDate(2024, 1, 4)));
    AnswerMemo(QStringLiteral("Earnings beat"));
    ASSERT_TRUE(Run("mnuStdInsertNote"));

    EXPECT_EQ(Rows("SELECT \"NoteDate\", \"Note\" FROM \"Note\""),
              (QList<QStringList>{{"2024-01-04", "Earnings beat"}}));
    ASSERT_TRUE(Main->NoteList());
    ASSERT_EQ(Main->NoteList()->Count(), 1);
    const std::shared_ptr<Note> note = Main->NoteList()->Item(1);
    EXPECT_EQ(Main->SelectedNote(), note);
    NoteMarker *marker = Main->NoteImage(note->Key());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->ToolTip, QStringLiteral("Earnings beat"));
    EXPECT_TRUE(marker->Border());

    ASSERT_TRUE(Run("mnuStdInsertNote"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"A note already exists for 1/4/2024"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Note\""), (QList<QStringList>{{"1"}}));
}

// The Note tool is Insert > Note: it inserts also after the Insert menu last opened on the
// strategy page, which offers no note.
TEST_F(TrendLineWindow, TheNoteToolInsertsANoteAfterTheInsertMenuOpenedOnTheStrategyPage)
{
    StartWithLine();
    ASSERT_TRUE(Run("mnuStdViewNotes"));
    Main->SetChartView(1);
    emit Main->Menus().Menu("mnuStdInsert")->aboutToShow();
    ASSERT_FALSE(Main->Commands().Enabled("mnuStdInsertNote"));
    Main->SetChartView(0);
    Main->SetCurrentPeriod(PeriodOf(QDate(2024, 1, 4)));
    AnswerMemo(QStringLiteral("Earnings beat"));
    ASSERT_TRUE(Run("Note"));
    EXPECT_EQ(Rows("SELECT \"NoteDate\", \"Note\" FROM \"Note\""),
              (QList<QStringList>{{"2024-01-04", "Earnings beat"}}));
}

TEST_F(TrendLineWindow, ANoteRedatedInTheGridMovesItsMarkerToTheBarOfItsNewDate)
{
    StartWithSelectedNote();
    const NoteMarker &marker = *Main->NoteImage(QStringLiteral("Note1"));
    ASSERT_EQ(marker.Left() + marker.Width() / 2, float(PeriodOf(QDate(2024, 1, 5))));

    emit Main->Controls().ctlProperties->Editor("NoteDate")->Edited(QDate(2024, 1, 10));

    EXPECT_EQ(Rows("SELECT \"NoteDate\", \"Note\" FROM \"Note\""),
              (QList<QStringList>{{"2024-01-10", "Earnings"}}));
    EXPECT_EQ(marker.Left() + marker.Width() / 2, float(PeriodOf(QDate(2024, 1, 10))));
}

// The memo window's text is what the grid shows afterwards, so that an edit of another cell
// stores it rather than the text from before.
TEST_F(TrendLineWindow, TheGridShowsTheTextTheMemoWindowStored)
{
    StartWithSelectedNote();
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_EQ(grid.Items().Item(QStringLiteral("Text"))->Value.toString(), "Earnings");

    AnswerMemo(QStringLiteral("Earnings beat"));
    Main->NoteImage_DblClick(QStringLiteral("Note1"));

    EXPECT_EQ(grid.Items().Item(QStringLiteral("Text"))->Value.toString(), "Earnings beat");
    emit grid.Editor("NoteDate")->Edited(QDate(2024, 1, 8));
    EXPECT_EQ(Rows("SELECT \"NoteDate\", \"Note\" FROM \"Note\""),
              (QList<QStringList>{{"2024-01-08", "Earnings beat"}}));
}

TEST_F(TrendLineWindow, AReadNoteShowsASixtyCharacterTipAndDeleteAsksFirst)
{
    StartWithLine();
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\") "
                              "VALUES (1, '2024-01-05', ?)",
                              {QString(100, QLatin1Char('n'))}),
              0);
    Main->chart().State.ViewNotes = true;
    Main->PlaceNoteImages();
    const std::shared_ptr<Note> note = Main->NoteList()->Item(1);
    EXPECT_EQ(Main->NoteImage(note->Key())->ToolTip, QString(60, QLatin1Char('n')) + "...");

    Main->NoteImage_Click(note->Key());
    EXPECT_EQ(Main->SelectedNote(), note);
    Dialogs.Answer(MsgBox::No);
    ASSERT_TRUE(Run("mnuNotesDelete"));
    EXPECT_EQ(Main->NoteList()->Count(), 1);
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Run("mnuNotesDelete"));

    EXPECT_EQ(Dialogs.Messages(), (QStringList{"Are you sure you want delete the selected note?",
                                               "Are you sure you want delete the selected note?"}));
    EXPECT_EQ(Main->NoteList()->Count(), 0);
    EXPECT_EQ(Main->SelectedNote(), nullptr);
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    EXPECT_EQ(Main->chart().PriceChart()->Item("NoteImage", note->RecId), nullptr);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Note\""), (QList<QStringList>{{"0"}}));
}

TEST_F(TrendLineWindow, ViewNotesShowsTheStoredNotesOverTheirBarsAndHidesThemAgain)
{
    StartWithLine();
    EXPECT_FALSE(Main->Commands().Action("mnuStdInsertNote")->isVisible());
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\") "
                              "VALUES (1, '2024-01-06', 'Saturday')"),
              0);
    CommandActions &commands = Main->Commands();
    ASSERT_TRUE(Run("mnuStdViewNotes"));
    ASSERT_TRUE(Main->NoteList());
    ASSERT_EQ(Main->NoteList()->Count(), 1);
    NoteMarker *marker = Main->NoteImage(QStringLiteral("Note1"));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->Visible());
    EXPECT_EQ(marker->Tag, QStringLiteral("Note1"));
    // Saturday's note sits over Monday's bar, centred on it.
    const Canvas &pane = *Main->chart().PriceChart();
    const QRectF bounds = marker->Bounds();
    EXPECT_NEAR(pane.ScaleX(bounds.center().x()), float(PeriodOf(QDate(2024, 1, 8))), 0.01);
    EXPECT_TRUE(commands.Action("mnuStdInsertNote")->isVisible());

    ASSERT_TRUE(Run("mnuStdViewNotes"));
    EXPECT_EQ(Main->NoteList(), nullptr);
    EXPECT_EQ(pane.Item("NoteImage", 1), nullptr);
    EXPECT_FALSE(commands.Action("mnuStdInsertNote")->isVisible());
}

TEST_F(TrendLineWindow, TheNoteToolAndTheCheckMarkFollowTheSwitchFromTheMenuAndTheGrid)
{
    StartWithLine();
    CommandActions &commands = Main->Commands();
    EXPECT_FALSE(commands.Action("Note")->isEnabled());
    EXPECT_FALSE(commands.Checked("mnuStdViewNotes"));

    ASSERT_TRUE(Run("mnuStdViewNotes"));
    EXPECT_TRUE(commands.Action("Note")->isEnabled());
    EXPECT_TRUE(commands.Checked("mnuStdViewNotes"));

    Main->Settings().SetProperty("ViewNotes", false);
    EXPECT_FALSE(Main->chart().State.ViewNotes);
    EXPECT_FALSE(commands.Action("Note")->isEnabled());
    EXPECT_FALSE(commands.Checked("mnuStdViewNotes"));
    EXPECT_FALSE(commands.Action("mnuStdInsertNote")->isVisible());

    Main->Settings().SetProperty("ViewNotes", true);
    EXPECT_TRUE(commands.Action("Note")->isEnabled());
    EXPECT_TRUE(commands.Checked("mnuStdViewNotes"));
    EXPECT_TRUE(commands.Action("mnuStdInsertNote")->isVisible());

    // The strategy page keeps the tool off while the notes stay shown.
    Main->SetChartView(1);
    Main->Settings().SetProperty("ViewNotes", true);
    EXPECT_FALSE(commands.Action("Note")->isEnabled());
    Main->SetChartView(0);
    EXPECT_TRUE(commands.Action("Note")->isEnabled());
}

TEST_F(TrendLineWindow, SwitchesLeftOnAtTheLastCloseComeBackCheckedAndTheNoteToolWithThem)
{
    for (const char *name : {"ViewNotes", "ViewTrades"})
        ASSERT_EQ(Db().ExecuteSQL(
                      "INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                      "\"PropertyName\", \"DataType\", \"Value\") VALUES (1, 'ReruZuvud', "
                      "'ReruZuvud', ?, 7, 'True')",
                      {QString::fromLatin1(name)}),
                  0);
    StartWithLine();
    CommandActions &commands = Main->Commands();
    EXPECT_TRUE(Main->chart().State.ViewNotes);
    EXPECT_TRUE(commands.Checked("mnuStdViewNotes"));
    EXPECT_TRUE(commands.Checked("mnuStdViewTrades"));
    EXPECT_TRUE(commands.Action("Note")->isEnabled());

    // One click on the checked item hides the notes, as its mark says it would.
    ASSERT_TRUE(Run("mnuStdViewNotes"));
    EXPECT_FALSE(Main->chart().State.ViewNotes);
    EXPECT_FALSE(commands.Checked("mnuStdViewNotes"));
    EXPECT_FALSE(commands.Action("Note")->isEnabled());
}

TEST_F(TrendLineWindow, TheMarkersTakeThePersonsClicksDoubleClicksRightClicksAndDelete)
{
    StartWithLine();
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\") "
                              "VALUES (1, '2024-01-05', 'Earnings'), (1, '2024-01-10', 'Split')"),
              0);
    ASSERT_TRUE(Run("mnuStdViewNotes"));
    Settle();
    CanvasWidget *pane = Main->Controls().ChartPage->PaneWidget(Main->chart().PriceChart());
    NoteMarker *first = Main->NoteImage(QStringLiteral("Note1"));
    NoteMarker *second = Main->NoteImage(QStringLiteral("Note2"));
    ASSERT_TRUE(pane && first && second);
    const QPoint onFirst = first->Bounds().center().toPoint();
    const QPoint onSecond = second->Bounds().center().toPoint();
    EXPECT_EQ(pane->ToolTipAt(onFirst), QStringLiteral("Earnings..."));

    QTest::mouseClick(pane, Qt::LeftButton, {}, onFirst);
    const std::shared_ptr<Note> earnings = Main->NoteList()->Item(QStringLiteral("Note1"));
    EXPECT_EQ(Main->SelectedNote(), earnings);
    EXPECT_EQ(Main->CurrentObject(), earnings.get());
    EXPECT_TRUE(first->Border());

    QTest::mouseClick(pane, Qt::RightButton, {}, onSecond);
    EXPECT_EQ(Main->SelectedNote(), Main->NoteList()->Item(QStringLiteral("Note2")));
    EXPECT_EQ(std::pair(first->Border(), second->Border()), std::pair(false, true));
    QMenu *popup = Main->Menus().Menu(QStringLiteral("mnuNotes"));
    EXPECT_TRUE(popup->isVisible());
    popup->close();

    AnswerMemo(QStringLiteral("Earnings beat"));
    QTest::mouseClick(pane, Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(pane, Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(first->ToolTip, QStringLiteral("Earnings beat"));
    EXPECT_EQ(Rows("SELECT \"Note\" FROM \"Note\" ORDER BY \"NoteDate\""),
              (QList<QStringList>{{"Earnings beat"}, {"Split"}}));

    // Delete on the pane deletes the selected note after its question, and no line.
    Dialogs.Answer(MsgBox::Yes);
    QTest::keyClick(pane, Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Messages().back(),
              QStringLiteral("Are you sure you want delete the selected note?"));
    EXPECT_EQ(Rows("SELECT \"Note\" FROM \"Note\""), (QList<QStringList>{{"Split"}}));
    EXPECT_EQ(Main->NoteList()->Count(), 1);
    EXPECT_EQ(Main->ChartTrendlines()->Count(), 1);

    // A click on the pane away from everything takes the selection away.
    QTest::mouseClick(pane, Qt::LeftButton, {}, onSecond);
    ASSERT_TRUE(second->Border());
    QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(onSecond.x(), pane->height() - 2));
    EXPECT_EQ(Main->SelectedNote(), nullptr);
    EXPECT_FALSE(second->Border());

    // After the edit showed the link row, a new note's memo has none.
    bool linkShown = true;
    QTimer::singleShot(0, [&linkShown] {
        MemoForm *memo = MemoForm::Instance();
        linkShown = memo->txtLink->isVisible();
        memo->TextBox->setPlainText(QStringLiteral("Ex-dividend"));
        memo->btnOk->click();
    });
    Main->SetCurrentPeriod(PeriodOf(QDate(2024, 1, 12)));
    ASSERT_TRUE(Run("mnuStdInsertNote"));
    EXPECT_FALSE(linkShown);
    EXPECT_EQ(Rows("SELECT \"Note\" FROM \"Note\" ORDER BY \"NoteDate\""),
              (QList<QStringList>{{"Split"}, {"Ex-dividend"}}));
}

} // namespace
} // namespace korvale::testing
