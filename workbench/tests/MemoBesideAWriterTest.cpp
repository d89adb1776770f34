// The memo window stores what was typed as OK is pressed. While another program holds the
// database's write lock past the wait, the store is refused with one message and the window
// stays up with the text; OK once the other program has finished stores it, and Cancel gives
// it up, storing nothing.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/Note.h"
#include "annotations/NoteMarker.h"
#include "core/CommandActions.h"
#include "core/MemoForm.h"
#include "scripting/Macro.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "testing/CaseName.h"
#include "testing/WriteLockHolder.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <ostream>

namespace korvale::testing {
namespace {

class MemoBesideAWriter;

// A window that shows the memo for an object to be stored: `setUp` readies the main window,
// `open` shows the memo (modally).
struct MemoCase
{
    const char *name;
    void (MemoBesideAWriter::*setUp)();
    void (MemoBesideAWriter::*open)();
    QString typed;
    QString notDone;
    QString rows;
    QList<QStringList> before;
    QList<QStringList> after;
};

void PrintTo(const MemoCase &c, std::ostream *os)
{
    *os << c.name;
}

class MemoBesideAWriter : public ShortBusyWait, public MainWindowTest
{
public:
    // IBM charted with its notes shown, the crosshair on 1/4/2024.
    void StartOnTheFourth()
    {
        Follow(QStringLiteral("IBM"), 60);
        showNotes();
        Main->SetCurrentPeriod(Current().PriceSeries()->Index(QDate(2024, 1, 4)));
    }
    // The same with a note "Earnings" of 1/5/2024.
    void StartWithEarnings()
    {
        Follow(QStringLiteral("IBM"), 60);
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                  "\"Note\") VALUES (1, '2024-01-05', 'Earnings')"),
                  0);
        showNotes();
    }
    // A stored macro Daily whose command is "Scan".
    void StartWithDaily()
    {
        ASSERT_TRUE(Start());
        Dialogs.Answer(QStringLiteral("Daily"));
        ASSERT_TRUE(run("mnustdFileNewMacro"));
        ASSERT_TRUE(daily());
        daily()->Command = QStringLiteral("Scan");
        daily()->SetDirty(true);
        ASSERT_TRUE(daily()->Save());
    }

    void UseTheNoteTool() { ASSERT_TRUE(run("Note")); }
    void DoubleClickTheNote() { Main->NoteImage_DblClick(QStringLiteral("Note1")); }
    void EditDaily() { daily()->Edit(); }

protected:
    // Opens the memo of the case while another program holds the lock; once it is up, types
    // the text and presses OK, then `afterRefusal` with the memo still up.
    void OpenRefusedThen(const MemoCase &c, const std::function<void(MemoForm &)> &afterRefusal)
    {
        (this->*c.setUp)();
        Dialogs.Prompts.clear();
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = true;
            MemoForm *memo = MemoForm::Instance();
            memo->TextBox->setPlainText(c.typed);
            memo->btnOk->click();
            EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(c.notDone)});
            EXPECT_TRUE(memo->isVisible());
            EXPECT_EQ(memo->TextBox->toPlainText(), c.typed);
            EXPECT_EQ(Rows(c.rows), c.before);
            EXPECT_TRUE(other.Release()) << other.Output();
            afterRefusal(*memo);
        });
        (this->*c.open)();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(MemoForm::Instance()->isVisible());
    }

private:
    void showNotes()
    {
        ASSERT_TRUE(Start());
        Main->SetSymbol(QStringLiteral("IBM"));
        ASSERT_TRUE(run("mnuStdViewNotes"));
        Settle();
    }
    bool run(const char *command) { return Main->Commands().Trigger(QString::fromLatin1(command)); }
    std::shared_ptr<Macro> daily() const
    {
        return ScriptHost::Current()->MacroList()->Item(QStringLiteral("Daily"));
    }
};

const QString NoteRows = QStringLiteral("SELECT \"NoteDate\", \"Note\" FROM \"Note\"");

const MemoCase memoCases[] = {
    {"TheNoteTool",
     &MemoBesideAWriter::StartOnTheFourth,
     &MemoBesideAWriter::UseTheNoteTool,
     QStringLiteral("Earnings beat"),
     QStringLiteral("The note of IBM for 1/4/2024 was not saved"),
     NoteRows,
     {},
     {{"2024-01-04", "Earnings beat"}}},
    {"ANotesDoubleClick",
     &MemoBesideAWriter::StartWithEarnings,
     &MemoBesideAWriter::DoubleClickTheNote,
     QStringLiteral("Earnings beat"),
     QStringLiteral("The note of IBM for 1/5/2024 was not saved"),
     NoteRows,
     {{"2024-01-05", "Earnings"}},
     {{"2024-01-05", "Earnings beat"}}},
    {"AMacrosEdit",
     &MemoBesideAWriter::StartWithDaily,
     &MemoBesideAWriter::EditDaily,
     QStringLiteral("MsgBox 1"),
     QStringLiteral("The macro Daily was not saved"),
     QStringLiteral("SELECT \"Name\", \"Command\" FROM \"Macro\""),
     {{"Daily", "Scan"}},
     {{"Daily", "MsgBox 1"}}},
};

class MemoCases : public MemoBesideAWriter, public ::testing::WithParamInterface<MemoCase>
{
};

TEST_P(MemoCases, StayUpWithWhatWasTypedAndStoreItOnOkOnceTheDatabaseIsFree)
{
    const MemoCase &c = GetParam();
    OpenRefusedThen(c, [](MemoForm &memo) { memo.btnOk->click(); });
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Rows(c.rows), c.after);
}

TEST_P(MemoCases, CancelAfterARefusalStoresNothing)
{
    const MemoCase &c = GetParam();
    OpenRefusedThen(c, [](MemoForm &memo) { memo.btnCancel->click(); });
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Rows(c.rows), c.before);
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoCases, ::testing::ValuesIn(memoCases), CaseName());

// What the chart and the objects show after each outcome.
TEST_F(MemoBesideAWriter, ANoteStoredAfterARefusalIsMarkedAndAGivenUpEditKeepsTheStoredText)
{
    OpenRefusedThen(memoCases[0], [](MemoForm &memo) { memo.btnOk->click(); });
    ASSERT_TRUE(Main->NoteList());
    ASSERT_EQ(Main->NoteList()->Count(), 1);
    const std::shared_ptr<Note> note = Main->NoteList()->Item(1);
    EXPECT_EQ(note->Text, QStringLiteral("Earnings beat"));
    ASSERT_NE(Main->NoteImage(note->Key()), nullptr);
    EXPECT_EQ(Main->SelectedNote(), note);

    Dialogs.Prompts.clear();
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    QTimer::singleShot(0, [] {
        MemoForm *memo = MemoForm::Instance();
        memo->TextBox->setPlainText(QStringLiteral("Split"));
        memo->btnOk->click();
        memo->btnCancel->click();
    });
    Main->NoteImage_DblClick(note->Key());
    EXPECT_EQ(
        Dialogs.Messages(),
        QStringList{BusyMessage(QStringLiteral("The note of IBM for 1/4/2024 was not saved"))});
    EXPECT_EQ(note->Text, QStringLiteral("Earnings beat"));
    EXPECT_EQ(Main->NoteImage(note->Key())->ToolTip, QStringLiteral("Earnings beat"));
}

} // namespace
} // namespace korvale::testing
