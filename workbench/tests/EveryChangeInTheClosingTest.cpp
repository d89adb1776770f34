// Every kind of change that waits in memory for a later save takes part in the program's closing:
// File > Exit beside another program that holds the database's write lock past the wait names it
// in the one message and keeps the program open with the change; so does a closing whose
// transaction rolls back after the change was written (a later step of the closing failed),
// which leaves the change as unsaved as before; once the closing can write, File > Exit stores it.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/Note.h"
#include "core/CommandActions.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/Settings.h"
#include "market/PriceBars.h"
#include "market/PriceSeries.h"
#include "market/frmTickEdit.h"
#include "platform/FormRegistry.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/MacroSchedule.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Script.h"
#include "scripting/ScriptHost.h"
#include "scripting/Scripts.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyPage.h"
#include "testing/WriteLockHolder.h"
#include "workbench/MainClientArea.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Workflow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

namespace korvale::testing {
namespace {

class EveryChangeInTheClosing;

// A question a closing asks, and the answer the person gives each time.
struct Question
{
    QString Text;
    int Style;
    int Answer;
};

// A kind of change that only a later save stores, made as the person makes it.
struct KindOfChange
{
    const char *Name;
    // Before the program first starts: the rows the change works on.
    std::function<void(EveryChangeInTheClosing &)> Rows = {};
    // In the program's first run, which the closing ends, so that what it shows is stored.
    std::function<void(EveryChangeInTheClosing &)> Prepare = {};
    // In the next run: the change.
    std::function<void(EveryChangeInTheClosing &)> Make = {};
    QList<Question> Questions = {}; // asked at each File > Exit
    QStringList Unsaved = {};       // as the closing's message names it
    // The change is still in memory, unsaved.
    std::function<bool(EveryChangeInTheClosing &)> Kept = {};
    QString Stored = {};            // the rows that hold it
    QList<QStringList> After = {};  // those rows once it is stored
    QList<QStringList> Before = {}; // those rows while it is not stored
};

void PrintTo(const KindOfChange &kind, std::ostream *out)
{
    *out << kind.Name;
}

class EveryChangeInTheClosing : public ShortBusyWait,
                                public MainWindowTest,
                                public ::testing::WithParamInterface<KindOfChange>
{
public:
    // For the kinds' steps.
    using MainWindowTest::Db;
    using MainWindowTest::Dialogs;
    using MainWindowTest::Follow;
    using MainWindowTest::Main;
    using MainWindowTest::Rows;
    using MainWindowTest::Settle;

    // File > Exit, each of the kind's questions answered as it says (none in the first run,
    // which asks none); the window closed or not.
    bool Exit(bool answered = true)
    {
        if (answered)
            for (const Question &question : GetParam().Questions)
                Dialogs.Answer(question.Answer);
        return MainWindowTest::Exit();
    }
    // The kind's questions, as Shown() gives them.
    QStringList Asked() const
    {
        QStringList asked;
        for (const Question &question : GetParam().Questions)
            asked << QString::number(question.Style) + QLatin1Char(' ') + question.Text;
        return asked;
    }
    PropertyGrid &Grid() const { return *Main->Controls().ctlProperties; }
    std::shared_ptr<Portfolio> Growth() const
    {
        Portfolio *growth = Globals.Portfolios->Item(QStringLiteral("Growth"));
        return growth ? growth->shared_from_this() : nullptr;
    }
    frmTickEdit *TickEditor() const
    {
        return qobject_cast<frmTickEdit *>(FindForm(QStringLiteral("frmTickEdit")));
    }
};

const QString WorkspaceQuestion = QStringLiteral("Save workspace?");

// "a", "a and b", "a, b and c", as the closing's message lists what it did not store.
QString listed(QStringList names)
{
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + " and " + last;
}

const KindOfChange kinds[] = {
    {.Name = "ANoteRefusedInTheGrid",
     .Rows =
         [](EveryChangeInTheClosing &t) {
             t.Follow(QStringLiteral("IBM"), 30);
             ASSERT_EQ(t.Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                         "\"Note\") VALUES (1, '2024-01-05', 'Earnings')"),
                       0);
         },
     .Prepare =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes"));
         },
     .Make =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->NoteList());
             t.Main->NoteImage_Click(QStringLiteral("Note1"));
             WriteLockHolder other(t.Db().CurrentCatalog());
             ASSERT_TRUE(other.Held()) << other.Output();
             t.Dialogs.Prompts.clear();
             emit t.Grid().Editor("Text")->Edited(QStringLiteral("Gap filled"));
             t.Settle();
             EXPECT_EQ(t.Dialogs.Messages(),
                       QStringList{BusyMessage("The note of IBM for 1/5/2024 was not saved")});
             ASSERT_TRUE(other.Release()) << other.Output();
         },
     .Unsaved = {"the note of IBM for 1/5/2024"},
     .Kept =
         [](EveryChangeInTheClosing &t) {
             const std::shared_ptr<Note> note = t.Main->NoteList()->Item(QStringLiteral("Note1"));
             return note->Dirty() && note->Text == QLatin1String("Gap filled");
         },
     .Stored = "SELECT \"NoteDate\", \"Note\" FROM \"Note\"",
     .After = {{"2024-01-05", "Gap filled"}},
     .Before = {{"2024-01-05", "Earnings"}}},
    {.Name = "AScriptModuleAScriptChanged",
     .Make =
         [](EveryChangeInTheClosing &) {
             // As a script sets the members of the module it reached.
             const auto global = ScriptHost::Current()->Modules()->Item("Global");
             ASSERT_TRUE(global);
             global->setProperty("ScriptText", QStringLiteral("Sub Hello\r\nEnd Sub"));
             global->setProperty("Dirty", true);
         },
     .Unsaved = {"the script module Global"},
     .Kept =
         [](EveryChangeInTheClosing &) {
             const auto global = ScriptHost::Current()->Modules()->Item("Global");
             return global->Dirty() && global->RecId == 0;
         },
     .Stored = "SELECT \"Name\", \"ScriptText\" FROM \"Script\"",
     .After = {{"Global", "Sub Hello\r\nEnd Sub"}}},
    {.Name = "ANoteOnTheStrategysDiagram",
     .Prepare =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdFileNewStrategy"));
         },
     .Make =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdStrategyView"));
             const std::shared_ptr<Strategy> strategy = StrategyPage::Of(*t.Main).Current();
             ASSERT_TRUE(strategy);
             ASSERT_FALSE(strategy->Dirty());
             plxr::Plexaran &diagram = *t.Main->Controls().Plexaran;
             ASSERT_TRUE(strategy->Workflow());
             ASSERT_EQ(diagram.Workflow(), strategy->Workflow());
             // The design menu, as a right click on the canvas opens it.
             auto *design = diagram.findChild<QMenu *>(QStringLiteral("mnuDesignPopup"));
             ASSERT_NE(design, nullptr);
             emit design->aboutToShow();
             auto *addNote = diagram.findChild<QAction *>(QStringLiteral("mnuAddNotation"));
             ASSERT_NE(addNote, nullptr);
             addNote->trigger();
         },
     .Unsaved = {"the strategy Strategy"},
     .Kept =
         [](EveryChangeInTheClosing &t) {
             const std::shared_ptr<Strategy> strategy = StrategyPage::Of(*t.Main).Current();
             return strategy->Dirty() && strategy->Workflow()->Notations.Count() == 1;
         },
     .Stored = "SELECT \"Width\", \"Height\" FROM \"Notation\"",
     .After = {{"1200", "600"}}},
    {.Name = "PositionsRebuiltAfterATransactionIsDeleted",
     .Rows =
         [](EveryChangeInTheClosing &t) {
             t.Follow(QStringLiteral("IBM"), 30);
             ASSERT_EQ(t.Db().ExecuteSQL(
                           "INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, 'Growth')"),
                       0);
             ASSERT_EQ(t.Db().ExecuteSQL(
                           "INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\", "
                           "\"TransDate\", \"TransType\", \"Units\", \"TransPrice\") VALUES "
                           "(1, 'IBM', '2024-01-03', 0, 100, 11), (1, 'IBM', '2024-01-10', 1, 100, "
                           "16)"),
                       0);
             ASSERT_EQ(t.Db().ExecuteSQL("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", "
                                         "\"Status\", \"EnterDate\", \"ExitDate\", \"Units\") "
                                         "VALUES (1, 'IBM', 'Closed', '2024-01-03', '2024-01-10', "
                                         "100)"),
                       0);
         },
     .Prepare =
         [](EveryChangeInTheClosing &t) {
             t.Main->SetPortfolio(t.Growth());
             // The window's own settings are stored as it closes.
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdPortfolioView"));
             PortfolioForm::Instance().close();
         },
     .Make =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdPortfolioView"));
             PortfolioForm &form = PortfolioForm::Instance();
             ASSERT_EQ(form.Portfolio(), t.Growth());
             QTreeView &list = *form.TransactionsList;
             ASSERT_EQ(list.model()->rowCount(), 2);
             // The sale, the second row.
             list.selectionModel()->select(list.model()->index(1, 0),
                                           QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
             t.Dialogs.Answer(MsgBox::Yes);
             form.mnuEditDelete_Click();
             ASSERT_EQ(t.Rows("SELECT \"TransType\" FROM \"Transaction\""),
                       QList<QStringList>{{"0"}});
         },
     .Questions = {{WorkspaceQuestion, MsgBox::YesNoCancel, MsgBox::No}},
     // The position left open is valued at the symbol's newest stored bar, which its record
     // (made without one) takes then, to be stored too.
     .Unsaved = {"the symbol IBM", "the portfolio Growth"},
     .Kept =
         [](EveryChangeInTheClosing &t) {
             const std::shared_ptr<Portfolio> growth = t.Growth();
             return growth->Dirty() && growth->Positions.Count() == 1 &&
                    growth->Positions.Item(1)->Status == QLatin1String("Open");
         },
     .Stored = "SELECT \"Symbol\", \"Status\", \"EnterDate\", \"ExitDate\", \"Units\" FROM "
               "\"Position\"",
     // An open position stores the empty date as 12/30/1899.
     .After = {{"IBM", "Open", "2024-01-03", "1899-12-30", "100"}},
     .Before = {{"IBM", "Closed", "2024-01-03", "2024-01-10", "100"}}},
    {.Name = "APriceQuoteChangedInTheTickEditor",
     .Rows = [](EveryChangeInTheClosing &t) { t.Follow(QStringLiteral("IBM"), 30); },
     .Make =
         [](EveryChangeInTheClosing &t) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdEditTickData"));
             frmTickEdit *editor = t.TickEditor();
             ASSERT_TRUE(editor);
             editor->SetCurrentPeriod(editor->Series()->Prices->Index(QDate(2024, 1, 5)));
             ASSERT_EQ(editor->CurrentPrice().PeriodDate, QDate(2024, 1, 5));
             editor->btnEdit->click();
             // The person types the close and leaves the box with Tab.
             QLineEdit *close = editor->Actual[std::size_t(TickBox::Close)];
             close->setText(QStringLiteral("99"));
             QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
             QCoreApplication::sendEvent(close, &leave);
             ASSERT_TRUE(editor->CurrentPrice().Dirty);
         },
     .Questions = {{WorkspaceQuestion, MsgBox::YesNoCancel, MsgBox::No},
                   {"Do you want to save the changes?", MsgBox::YesNo, MsgBox::Yes}},
     .Unsaved = {"the price quote of IBM for 1/5/2024"},
     .Kept =
         [](EveryChangeInTheClosing &t) {
             const frmTickEdit *editor = t.TickEditor();
             return editor->CurrentPrice().Dirty &&
                    editor->Actual[std::size_t(TickBox::Close)]->text() == QLatin1String("99") &&
                    editor->Series()->Prices->Item(editor->CurrentPeriod()).ClosePrice == 14;
         },
     .Stored = "SELECT \"ClosePrice\", \"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = 'IBM' "
               "AND \"Date\" = '2024-01-05'",
     .After = {{"99", "99"}},
     .Before = {{"14", "14"}}},
    {.Name = "AScheduleWithoutAMacro",
     .Make =
         [](EveryChangeInTheClosing &) {
             // As the scheduler's New adds one, before a macro is chosen for it.
             const auto schedule = ScriptHost::Current()->Schedules()->Add();
             schedule->Interval = 15;
             schedule->SetDirty(true);
         },
     // Named by what the scheduler window lists of it.
     .Unsaved = {"the schedule with no macro, every 15 Minutes from 12:00:00 AM to 11:59:00 PM"},
     .Kept =
         [](EveryChangeInTheClosing &) {
             const auto schedule = ScriptHost::Current()->Schedules()->Item(1);
             return schedule->Dirty() && schedule->RecId == 0;
         },
     .Stored = "SELECT \"MacroName\", \"Interval\", \"IntervalUnit\" FROM \"MacroSchedule\"",
     .After = {{"<null>", "15", "Minutes"}}},
};

// Each kind: refused beside another program's write, then by a closing whose transaction rolls
// back after the kind was written (the settings, stored after it, are refused by the database),
// each time kept in memory and named; then stored by File > Exit.
TEST_P(EveryChangeInTheClosing, IsNamedKeptUntilItCanBeStoredAndThenStored)
{
    const KindOfChange &kind = GetParam();
    if (kind.Rows)
        kind.Rows(*this);
    ASSERT_TRUE(Start());
    if (kind.Prepare)
        kind.Prepare(*this);
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Exit(false));
    ASSERT_EQ(Shown(), QStringList());
    ASSERT_TRUE(Start());
    kind.Make(*this);
    ASSERT_FALSE(HasFailure());
    const QList<QStringList> &before = kind.Before;
    ASSERT_EQ(Rows(kind.Stored), before);
    const QString notSaved = "The changes to " + listed(kind.Unsaved);
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        ASSERT_FALSE(Exit());
        EXPECT_EQ(Shown(),
                  Asked() + QStringList{QString::number(MsgBox::Exclamation) + ' ' +
                                        BusyMessage(notSaved + " were not saved and the program "
                                                               "stays open")});
        EXPECT_TRUE(Main->isVisible());
        EXPECT_TRUE(kind.Kept(*this));
        EXPECT_EQ(Rows(kind.Stored), before);
        ASSERT_TRUE(other.Release()) << other.Output();
    }

    // The settings are stored last: refused, they take back what the closing wrote before them.
    Globals.Settings.AutoAdjust = !Globals.Settings.AutoAdjust;
    ASSERT_EQ(Db().ExecuteSQL("CREATE TEMP TRIGGER \"Refused\" BEFORE DELETE ON main.\"Setting\" "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    Dialogs.Prompts.clear();
    ASSERT_FALSE(Exit());
    const QStringList refused = {
        QString::number(MsgBox::Critical) +
            " The settings could not be saved.  refused Unable to fetch row",
        QString::number(MsgBox::Exclamation) + " The changes to " +
            listed(kind.Unsaved + QStringList{"the settings"}) +
            " were not saved and the program stays open."};
    EXPECT_EQ(Shown(), Asked() + refused);
    EXPECT_TRUE(kind.Kept(*this));
    EXPECT_EQ(Rows(kind.Stored), before);

    ASSERT_EQ(Db().ExecuteSQL("DROP TRIGGER \"Refused\""), 0);
    Dialogs.Prompts.clear();
    EXPECT_TRUE(Exit());
    EXPECT_EQ(Shown(), Asked());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(kind.Stored), kind.After);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryChangeInTheClosing, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<KindOfChange> &info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace korvale::testing
