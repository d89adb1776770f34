// Another program holds the database's write lock longer than the program waits while the
// person runs a command of the main window over symbols, prices, views and annotations: each
// says once, in the program's words, what was not done; the window (chart, explorer, grid),
// the objects in memory and the file stay as they were, and the same command goes through
// once the other program has finished.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "annotations/Note.h"
#include "annotations/TrendLine.h"
#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/Symbol.h"
#include "market/Views.h"
#include "platform/CanvasWidget.h"
#include "testing/BesideAWriter.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"

#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace korvale::testing {
namespace {

// Most tests hand over an attempt, the message expected when it is refused, a query whose rows
// must not change and a check of the objects in memory. The attempt runs once against the held
// lock and again after its release, so it must be repeatable: whatever a refusal uses up or
// switches off is set up inside it. ShortBusyWait is the first base, so it is constructed before
// the window's fixture and destroyed after it.
class MarketCommandsBesideAWriter : public ShortBusyWait, public MainWindowTest
{
protected:
    // IBM and MSFT followed (IBM charted), with a saved line "Up" of IBM.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // IBM goes first to become follow item 1, the one that the stored line and the notes
        // inserted by SQL refer to.
        Follow(QStringLiteral("IBM"), 60);
        Follow(QStringLiteral("MSFT"), 60);
        StoreRisingLine();
        // Started after the rows are stored, so the window comes up with both symbols and the line
        // already in the database.
        ASSERT_TRUE(Start());
        Main->SetSymbol(QStringLiteral("IBM"));
        Settle();
        // Drops whatever the start-up showed, so that the prompts checked later come from the
        // command alone.
        Dialogs.Prompts.clear();
    }

    // Runs the menu command (after `answers` to its questions and input boxes; `questions`:
    // the texts of its message boxes that ask); `done` tells whether it went through.
    void RefusedThenDone(const char *command, const std::function<bool()> &done,
                         const QString &notDone, const QString &rows,
                         const std::function<void()> &unchanged,
                         const QList<QVariant> &answers = {}, const QStringList &questions = {})
    {
        FailsBesideAWriterThenGoesThrough(
            Db(), Dialogs,
            [&] {
                // Queued inside the attempt because the command asks again on its second run and
                // needs a fresh set of answers.
                for (const QVariant &answer : answers)
                    Dialogs.Answer(answer);
                EXPECT_TRUE(Main->Commands().Trigger(QString::fromLatin1(command)));
                // Lets a deferred redraw happen before the outcome is judged, so the checks see
                // the window in its final state.
                Settle();
                return done();
            },
            BusyMessage(notDone), rows, unchanged, questions);
    }

    int ChartLines() const
    {
        // A chart without a line collection counts as having no lines, the same as an empty
        // collection.
        return Main->ChartTrendlines() ? Main->ChartTrendlines()->Count() : 0;
    }

    // Sorted by symbol and date, so that a comparison of two readings does not depend on the order
    // in which the rows are stored.
    const QString PriceRows =
        QStringLiteral("SELECT \"Symbol\", \"Date\", \"ClosePrice\" FROM \"Price\" ORDER BY 1, 2");
    // The end point is included because that is what the test of changed lines moves; a count of
    // lines would not show it.
    const QString LineRows =
        QStringLiteral("SELECT \"Name\", \"X2Date\", \"Y2\" FROM \"TrendLine\" ORDER BY \"Id\"");
};

TEST_F(MarketCommandsBesideAWriter, ImportPricesStoresNothingUntilTheDatabaseIsFree)
{
    // The 60 weekdays from Tuesday 2 January 2024 end on Monday 25 March, so the file's 4/1/2024
    // is a newer day and its seventh field, 7.25, becomes the last close. That value is exact in
    // binary, which lets the float be compared with ==.
    const QString path = WriteFile("msft.csv", "MSFT,4/1/2024,900,7,8,6,7.25,7.5\r\n");
    // The same object is watched through both runs, so a new close that stayed in memory after the
    // refusal would be noticed.
    const std::shared_ptr<korvale::Symbol> msft = G().FollowList->GetSymbol("MSFT");
    const float lastClose = msft->LastClose;
    RefusedThenDone(
        "mnuStdFileImport", [&] { return msft->LastClose == 7.25f; },
        "The prices of msft.csv were not imported", PriceRows,
        [&] {
            EXPECT_EQ(msft->LastClose, lastClose);
            EXPECT_FALSE(msft->Dirty);
            EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "");
        },
        {path});
    // The attempt is judged by the object in memory; this confirms that the close also reached the
    // symbol's row.
    EXPECT_EQ(Rows("SELECT \"LastClose\" FROM \"Symbol\" WHERE \"Symbol\" = 'MSFT'"),
              (QList<QStringList>{{"7.25"}}));
}

// A followed symbol whose newest bar can't be stored takes the file's rows with it: the
// prices, the symbol and its row stay as they were.
TEST_F(MarketCommandsBesideAWriter, ImportPricesStoresNothingWhenASymbolCantTakeItsNewestBar)
{
    const std::shared_ptr<korvale::Symbol> msft = G().FollowList->GetSymbol("MSFT");
    const float lastClose = msft->LastClose;
    const QDate lastDay = msft->LastPeriodDate();
    const auto before = Rows(PriceRows);
    // The trigger fails updates of Symbol but leaves Price writable. The file's price row could
    // therefore be stored on its own, and the unchanged rows below show that both belong to one
    // unit of work.
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER \"Refuse\" BEFORE UPDATE ON \"Symbol\" "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    Dialogs.Answer(WriteFile("msft.csv", "MSFT,4/1/2024,900,7,8,6,7.25,7.5\r\n"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    // Fatal on a wrong count, because the next line reads the first message.
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("refused")) << Dialogs.Messages()[0].toStdString();
    EXPECT_EQ(Rows(PriceRows), before);
    EXPECT_EQ(msft->LastClose, lastClose);
    EXPECT_EQ(msft->LastPeriodDate(), lastDay);
    EXPECT_FALSE(msft->Dirty);
}

TEST_F(MarketCommandsBesideAWriter, ChangeASymbolChangesNothingUntilTheDatabaseIsFree)
{
    // The three answers are used in order: old symbol, new symbol, confirmation. The query reads
    // both the follow items and the prices, so a change made to just one of the tables would show
    // up after the refusal.
    RefusedThenDone(
        "mnuStdToolsUtilitiesChangeSymbol", [&] { return Main->Symbol() == "IBMX"; },
        "The symbol IBM was not changed to IBMX",
        "SELECT \"Symbol\" FROM \"FollowItem\" UNION ALL SELECT DISTINCT \"Symbol\" FROM \"Price\"",
        [&] {
            EXPECT_EQ(Main->Symbol(), "IBM");
            EXPECT_TRUE(G().FollowList->GetItem("IBM"));
        },
        {"IBM", "IBMX", MsgBox::Yes}, {"Change symbol IBM to IBMX.  Is that correct?"});
}

TEST_F(MarketCommandsBesideAWriter, PurgeSymbolDeletesNothingUntilTheDatabaseIsFree)
{
    // ZZZ has prices but is not followed, so there is no object in memory to check; the empty
    // `unchanged` leaves the comparison to the price rows.
    InsertWeekdays(QStringLiteral("ZZZ"), QDate(2024, 1, 2), 3);
    RefusedThenDone(
        "mnuStdToolsUtilitiesPurgeSymbol",
        [&] {
            // COUNT(*) gives one row with one column even when nothing matches, so the indexes are
            // valid.
            return Rows("SELECT COUNT(*) FROM \"Price\" WHERE \"Symbol\" = 'ZZZ'")[0][0] == "0";
        },
        "The symbol ZZZ was not purged", PriceRows, {}, {"ZZZ", MsgBox::Yes},
        {"Delete ZZZ and every price of it from the database?"});
}

TEST_F(MarketCommandsBesideAWriter, ChangeAUserPropertyChangesNothingUntilTheDatabaseIsFree)
{
    const qint64 sector =
        *Db().InsertRow("INSERT INTO \"UserProperty\" (\"UserId\", \"ObjectClassName\", "
                        "\"Name\") VALUES (?, 'FollowItem', 'Sector')",
                        {Current().UserId()});
    // Two items carry the value, so the test can tell a change of all of them from a change of
    // one.
    for (const char *ticker : {"IBM", "MSFT"})
        ASSERT_EQ(
            Db().ExecuteSQL("INSERT INTO \"UserPropertyValue\" (\"PropertyId\", "
                            "\"ObjectId\", \"Value\") VALUES (?, ?, 'Tech')",
                            {sector, G().FollowList->Item(QString::fromLatin1(ticker))->RecId}),
            0);
    RefusedThenDone(
        "mnuStdToolsUtilitiesChangeUserProperty",
        [&] {
            // DISTINCT yields the single row Software only when both values were changed; a
            // half-done change would give Tech and Software.
            return Rows("SELECT DISTINCT \"Value\" FROM \"UserPropertyValue\"") ==
                   QList<QStringList>{{"Software"}};
        },
        "The user property Sector was not changed", "SELECT \"Value\" FROM \"UserPropertyValue\"",
        {}, {"Sector", "Tech", "Software", MsgBox::Yes},
        {"You want to change the value of the Sector user property from Tech to Software for all "
         "Follow Items.  Is that correct?"});
}

TEST_F(MarketCommandsBesideAWriter, ClearFlagsKeepsEveryFlagUntilTheDatabaseIsFree)
{
    for (const char *ticker : {"IBM", "MSFT"}) {
        const auto item = G().FollowList->Item(QString::fromLatin1(ticker));
        item->Flag = true;
        // Saved, so that the flags stand in the file as well as in memory before the command tries
        // to clear them.
        ASSERT_TRUE(item->Save());
    }
    RefusedThenDone(
        "mnuStdToolsClearFlags", [&] { return !G().FollowList->Item("MSFT")->Flag; },
        "The flags of the follow list were not cleared",
        "SELECT \"Symbol\", \"Flag\" FROM \"FollowItem\"",
        [&] {
            EXPECT_TRUE(G().FollowList->Item("IBM")->Flag);
            EXPECT_TRUE(Main->Controls().TreeView->isVisible());
            // Done may appear only after a run that cleared the flags; the check after both runs
            // expects it.
            EXPECT_NE(Main->Status().PanelText(StatusKeys::Message), "Done");
        });
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
}

TEST_F(MarketCommandsBesideAWriter, ClearTrendLinesKeepsTheChartsLinesUntilTheDatabaseIsFree)
{
    // Items count from 1, so this is the line Up. It is selected first so that the test also
    // covers what a refusal does to the selection.
    Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
    RefusedThenDone(
        "mnuStdEditClearTrendLines", [&] { return ChartLines() == 0; },
        "The trend lines of IBM were not deleted", LineRows,
        [&] {
            EXPECT_EQ(ChartLines(), 1);
            // The selection must exist before its name is read. A fatal assertion inside the
            // lambda leaves only the lambda, not the test.
            ASSERT_TRUE(Main->SelectedLine());
            EXPECT_EQ(Main->SelectedLine()->Name(), "Up");
            EXPECT_EQ(Main->CurrentObject(), Main->SelectedLine().get());
        });
    // Once the line is deleted, the window must not go on holding it as its selection.
    EXPECT_EQ(Main->SelectedLine(), nullptr);
}

// A line drawn with the line tool that can't be saved leaves the chart as it was.
TEST_F(MarketCommandsBesideAWriter, ADrawnLineThatCantBeSavedLeavesTheChart)
{
    Chart &chart = Main->chart();
    CanvasWidget *pane = Main->Controls().ChartPage->PaneWidget(chart.PriceChart());
    const auto draw = [&] {
        // Switched on in each attempt, since a refused line is expected to leave the drawing tool
        // off.
        chart.SetDrawingLine(true);
        // The two clicks set the line's ends. On a pane of 600 by 300 they fall at (200, 150) and
        // (400, 100); y grows downwards, so the line rises. Success means two lines: Up and the
        // new one.
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(pane->width() / 3, pane->height() / 2));
        QTest::mouseClick(pane, Qt::LeftButton, {},
                          QPoint(2 * pane->width() / 3, pane->height() / 3));
        return ChartLines() == 2;
    };
    // Counted before drawing, so that a figure left on the pane by the refused line would show as
    // one item too many.
    const int items = int(chart.PriceChart()->Items().size());
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs, draw, BusyMessage("The trend line TrendLine was not saved"), LineRows, [&] {
            EXPECT_EQ(ChartLines(), 1);
            EXPECT_EQ(chart.SelectedLine(), nullptr);
            EXPECT_FALSE(chart.State.DrawingLine);
            EXPECT_EQ(int(chart.PriceChart()->Items().size()), items);
        });
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"TrendLine\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Up"}, {"TrendLine"}}));
}

TEST_F(MarketCommandsBesideAWriter, ANoteIsNotInsertedUntilTheDatabaseIsFree)
{
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
    // The crosshair's period supplies the note's date, which the expected message gives as
    // 1/4/2024.
    Main->SetCurrentPeriod(Current().PriceSeries()->Index(QDate(2024, 1, 4)));
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            // Queued before the command, which does not return until the memo closes. Beside the
            // writer, OK is refused and the helper then presses Cancel; on the second run OK
            // stores the text and closes the memo.
            AnswerMemo(QStringLiteral("Earnings beat"));
            EXPECT_TRUE(Main->Commands().Trigger("mnuStdInsertNote"));
            return Main->NoteList() && Main->NoteList()->Count() == 1;
        },
        BusyMessage("The note of IBM for 1/4/2024 was not saved"),
        "SELECT \"NoteDate\", \"Note\" FROM \"Note\"",
        [&] {
            EXPECT_EQ(Main->SelectedNote(), nullptr);
            ASSERT_TRUE(Main->NoteList());
            EXPECT_EQ(Main->NoteList()->Count(), 0);
        });
}

TEST_F(MarketCommandsBesideAWriter, AnEditedNoteKeepsItsStoredTextUntilTheDatabaseIsFree)
{
    // Stored while the window is already up but before the notes are shown, so that the list then
    // holds it as item 1.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\") "
                              "VALUES (1, '2024-01-05', 'Earnings')"),
              0);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
    const std::shared_ptr<Note> note = Main->NoteList()->Item(1);
    // The click selects the note, which is the one that the edit and delete commands below act on.
    Main->NoteImage_Click(note->Key());
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            AnswerMemo(QStringLiteral("Earnings beat"));
            EXPECT_TRUE(Main->Commands().Trigger("mnuNotesEdit"));
            return note->Text == "Earnings beat";
        },
        BusyMessage("The note of IBM for 1/5/2024 was not saved"),
        "SELECT \"NoteDate\", \"Note\" FROM \"Note\"", [&] { EXPECT_EQ(note->Text, "Earnings"); });

    // Carries on with the same note, now stored as Earnings beat and still selected, so the
    // deletion needs no second click.
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            // The confirmation is asked on both runs, so each one queues its own Yes.
            Dialogs.Answer(MsgBox::Yes);
            EXPECT_TRUE(Main->Commands().Trigger("mnuNotesDelete"));
            return Main->NoteList()->Count() == 0;
        },
        BusyMessage("The note of IBM for 1/5/2024 was not deleted"),
        "SELECT \"NoteDate\", \"Note\" FROM \"Note\"",
        [&] {
            EXPECT_EQ(Main->NoteList()->Count(), 1);
            // A refused deletion keeps the selection too, so the second run still has a note to
            // delete.
            EXPECT_EQ(Main->SelectedNote(), note);
        },
        {"Are you sure you want delete the selected note?"});
}

// A changed view or changed lines that can't be saved keep the chart where it is.
TEST_F(MarketCommandsBesideAWriter, AChangedViewKeepsTheChartOnItUntilItIsSaved)
{
    const std::shared_ptr<View> shown = Current().View();
    const std::shared_ptr<View> other = G().Views->CreateNew(QStringLiteral("Other"));
    // Saved beforehand, which leaves the view being left as the one with something to store.
    ASSERT_TRUE(other->Save());
    shown->SetDescription(QStringLiteral("changed"));
    shown->SetDirty(true);
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            // Moving to another view saves the changed one first; if that fails, the chart must
            // stay, or the change would be lost from sight.
            Main->SetView(other);
            return Current().View() == other;
        },
        BusyMessage(QStringLiteral("The view %1 was not saved").arg(shown->Name())),
        "SELECT \"Name\", \"Description\" FROM \"View\" ORDER BY \"Id\"",
        [&] { EXPECT_TRUE(shown->Dirty()); });
}

TEST_F(MarketCommandsBesideAWriter, ChangedLinesKeepTheChartOnTheirSymbolUntilTheyAreSaved)
{
    // The reference is used again only after the refusal, while the chart still shows IBM. After
    // the move to MSFT the line is checked through its row instead.
    TrendLine &line = *Main->ChartTrendlines()->Item(1);
    line.SetY2(130);
    line.SetDirty(true);
    FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            Main->SetSymbol(QStringLiteral("MSFT"));
            Settle();
            return Main->Symbol() == "MSFT";
        },
        BusyMessage("The trend lines of IBM were not saved"), LineRows,
        [&] {
            EXPECT_EQ(Main->Symbol(), "IBM");
            EXPECT_EQ(ChartLines(), 1);
            EXPECT_TRUE(line.Dirty());
        });
    // The end value went from 120 to 130 while the date stayed, so the switch of symbol stored the
    // pending change.
    EXPECT_EQ(Rows(LineRows), (QList<QStringList>{{"Up", "2024-01-09", "130"}}));
}

} // namespace
} // namespace korvale::testing
