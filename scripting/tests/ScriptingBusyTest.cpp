// Saves and deletes of macros, script modules and schedules while another program holds the
// database's write lock past the wait: one message in the program's words, the objects and
// the rows as they were, and the same command working once the other program has finished.
#include "scripting/Scheduler.h"
#include "scripting/tests/ScriptingFixture.h"
#include "testing/WriteLockHolder.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// Bases are constructed from left to right, so ShortBusyWait is in place before ScriptingApp is
// built and goes after it.
class BusyScripting : public ShortBusyWait, public ScriptingApp
{
protected:
    // A macro as it is stored: its row written, clean.
    std::shared_ptr<Macro> storedMacro(const QString &name, const QString &command)
    {
        const auto macro = AddMacro(name, command);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result can't do.
        EXPECT_TRUE(macro->Save());
        return macro;
    }
    // Sorted by name, so the comparison does not depend on the order in which rows were written.
    // It is also used while the other program holds the lock, which stops writing but not reading.
    QList<QStringList> macroRows()
    {
        return Rows(
            QStringLiteral("SELECT \"Name\", \"Command\" FROM \"Macro\" ORDER BY \"Name\""));
    }
};

TEST_F(BusyScripting, AMacroThatCanNotBeSavedOrDeletedStaysAsItWas)
{
    // One macro has a row and an unsaved change, the other has no row yet, so both the update and
    // the insert are refused below.
    const auto daily = storedMacro(QStringLiteral("Daily"), QStringLiteral("Scan"));
    const qint32 dailyId = daily->RecId;
    daily->Command = QStringLiteral("Scan 2");
    daily->SetDirty(true);
    const auto fresh = AddMacro(QStringLiteral("Fresh"), QStringLiteral("Fetch"));
    fresh->SetDirty(true);
    {
        // Held is checked first: without the lock the saves would succeed, and the failures that
        // follow would point at the wrong cause.
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        // The order of these three calls is the order of the messages expected below.
        EXPECT_FALSE(fresh->Save());
        EXPECT_FALSE(daily->Save());
        EXPECT_FALSE(daily->Delete());
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage(QStringLiteral("The macro Fresh was not saved")),
                               BusyMessage(QStringLiteral("The macro Daily was not saved")),
                               BusyMessage(QStringLiteral("The macro Daily was not deleted"))}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        // A RecId of 0 stands for a macro without a row. The refused Save must leave it so, as no
        // row was written.
        EXPECT_EQ(fresh->RecId, 0);
        EXPECT_TRUE(fresh->Dirty());
        EXPECT_EQ(daily->RecId, dailyId);
        EXPECT_TRUE(daily->Dirty());
        // The row still has the old command, while the macro in memory keeps "Scan 2" and its mark
        // for the next Save.
        EXPECT_EQ(macroRows(), (QList<QStringList>{{"Daily", "Scan"}}));
        // The release is asserted, because the saves that follow can succeed only when the lock is
        // gone.
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // The same objects are saved without being marked again: the refused saves kept all that is
    // needed.
    EXPECT_TRUE(fresh->Save());
    EXPECT_TRUE(daily->Save());
    EXPECT_FALSE(fresh->Dirty());
    EXPECT_NE(fresh->RecId, 0);
    EXPECT_EQ(macroRows(), (QList<QStringList>{{"Daily", "Scan 2"}, {"Fresh", "Fetch"}}));
    EXPECT_TRUE(daily->Delete());
    EXPECT_EQ(macroRows(), (QList<QStringList>{{"Fresh", "Fetch"}}));
    // Still the three messages of the refusals, so the successful commands added none.
    EXPECT_EQ(Dialogs.Messages().size(), 3);
}

// The memo editor's text goes in only when it is stored: refused, the editor keeps it for OK
// again, and the macro what is stored.
TEST_F(BusyScripting, AnEditedCommandThatCanNotBeStoredStaysInTheEditor)
{
    const auto daily = storedMacro(QStringLiteral("Daily"), QStringLiteral("Scan"));
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    int shown = 0;
    // Stands in for the memo editor. It is given the text and a function that tries to store a new
    // one; false tells the editor to stay open with its text.
    Host().EditText = [&](const QString &text, const std::function<bool(const QString &)> &take) {
        ++shown;
        EXPECT_EQ(text, QStringLiteral("Scan"));
        EXPECT_FALSE(take(QStringLiteral("Scan 5")));
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage(QStringLiteral("The macro Daily was not saved"))});
        // The refused text has not reached the macro, which goes on matching its row and so is not
        // dirty.
        EXPECT_EQ(daily->Command, QStringLiteral("Scan"));
        EXPECT_FALSE(daily->Dirty());
        EXPECT_EQ(macroRows(), (QList<QStringList>{{"Daily", "Scan"}}));
        // The lock is given up between the two attempts, within one call of the editor, so the
        // second take stores the same text.
        ASSERT_TRUE(other.Release()) << other.Output();
        EXPECT_TRUE(take(QStringLiteral("Scan 5")));
    };
    daily->Edit();
    // Shows that the editor was really called; otherwise the checks inside it would be skipped
    // unnoticed.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(daily->Command, QStringLiteral("Scan 5"));
    EXPECT_FALSE(daily->Dirty());
    EXPECT_EQ(macroRows(), (QList<QStringList>{{"Daily", "Scan 5"}}));
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}

// A script that saves a macro is told as its own error; no message box interrupts it.
TEST_F(BusyScripting, AScriptIsToldThatTheMacroWasNotSaved)
{
    const auto fresh = AddMacro(QStringLiteral("Fresh"), QStringLiteral("Fetch"));
    fresh->SetDirty(true);
    // The macro is published as a named object so that a script can call its Save. This comes
    // before the set-up, which gives the engine its names. The function holds a shared pointer and
    // so keeps the macro alive as long as the host keeps the function.
    Host().SetNamedObject(QStringLiteral("MemoForm"), [fresh] { return fresh.get(); });
    ASSERT_TRUE(Host().SetupScriptControl());
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    EXPECT_THROW(Engine().ExecuteStatement(QStringLiteral("MemoForm.Save")), Error);
    // The script's error carries the same words that a message box would have shown.
    EXPECT_EQ(Engine().Error().Description,
              BusyMessage(QStringLiteral("The macro Fresh was not saved")));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
    // The macro is left as after a refusal outside a script: without a row and still marked as
    // changed.
    EXPECT_EQ(fresh->RecId, 0);
    EXPECT_TRUE(fresh->Dirty());
}

TEST_F(BusyScripting, AModuleThatCanNotBeSavedOrDeletedStaysAsItWas)
{
    AddModule(QStringLiteral("Tools"), QStringLiteral("Sub A()\r\nEnd Sub"));
    const auto tools = Modules().Item("Tools");
    // Stores the first text, so that the later change has a row to differ from.
    ASSERT_TRUE(tools->Save());
    const qint32 toolsId = tools->RecId;
    tools->SetScriptText(QStringLiteral("Sub B()\r\nEnd Sub"));
    tools->SetDirty(true);
    // Asks the database anew at each call, so it can be compared before and after the release.
    const auto modules = [this] {
        return Rows(QStringLiteral("SELECT \"Name\", \"ScriptText\" FROM \"Script\""));
    };
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(tools->Save());
        EXPECT_FALSE(tools->Delete());
        EXPECT_EQ(
            Dialogs.Messages(),
            (QStringList{BusyMessage(QStringLiteral("The script module Tools was not saved")),
                         BusyMessage(QStringLiteral("The script module Tools was not deleted"))}));
        EXPECT_EQ(tools->RecId, toolsId);
        EXPECT_TRUE(tools->Dirty());
        // The module in memory already has Sub B, while the stored text is still Sub A.
        EXPECT_EQ(modules(), (QList<QStringList>{{"Tools", "Sub A()\r\nEnd Sub"}}));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_TRUE(tools->Save());
    EXPECT_EQ(modules(), (QList<QStringList>{{"Tools", "Sub B()\r\nEnd Sub"}}));
    // The delete that was refused before now works on the same object and removes its row.
    EXPECT_TRUE(tools->Delete());
    EXPECT_TRUE(modules().isEmpty());
}

class BusyScheduling : public BusyScripting
{
protected:
    // Makes a changed schedule with an interval of 15 and leaves it selected. No macro of that
    // name is created: these tests save and delete schedules but don't run them.
    std::shared_ptr<MacroSchedule> schedule(const QString &macro)
    {
        scheduler.New();
        const auto made = scheduler.Selected();
        made->MacroName = macro;
        made->Interval = 15;
        made->SetDirty(true);
        return made;
    }
    QList<QStringList> scheduleRows()
    {
        return Rows(QStringLiteral(
            "SELECT \"MacroName\", \"Interval\" FROM \"MacroSchedule\" ORDER BY \"MacroName\""));
    }

    // Shared with the scheduler, so the tests can count what its list still holds. It must be
    // declared before the scheduler that takes it.
    std::shared_ptr<MacroSchedules> held = std::make_shared<MacroSchedules>();
    Scheduler scheduler{held, [] { return 45376.5; }};
};

// The scheduler's Save waits once and names every schedule; its Delete keeps the schedule
// whose row stays.
TEST_F(BusyScheduling, SchedulesThatCanNotBeSavedOrDeletedStayAsTheyWere)
{
    const auto daily = schedule(QStringLiteral("Daily"));
    ASSERT_TRUE(daily->Save());
    const qint32 dailyId = daily->RecId;
    // The row says 15 and the schedule now says 30, which tells a stored change from a refused
    // one.
    daily->Interval = 30;
    daily->SetDirty(true);
    const auto weekly = schedule(QStringLiteral("Weekly"));
    // Making Weekly has moved the selection to it, and Delete works on the selected schedule.
    scheduler.SetSelected(daily);
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        // The outcome of both commands is read from the messages and the state afterwards.
        scheduler.Save();
        scheduler.Delete();
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage(QStringLiteral(
                                   "The schedules of the macros Daily, Weekly were not saved")),
                               BusyMessage(QStringLiteral(
                                   "The schedule of the macro Daily was not deleted"))}));
        EXPECT_EQ(held->Count(), 2);
        // The refused Delete must not drop the selection, so that the command can simply be given
        // again.
        EXPECT_EQ(scheduler.Selected(), daily);
        EXPECT_EQ(daily->RecId, dailyId);
        EXPECT_TRUE(daily->Dirty());
        EXPECT_EQ(weekly->RecId, 0);
        EXPECT_TRUE(weekly->Dirty());
        // Weekly has no row and Daily has its old interval: nothing of the joint save was written.
        EXPECT_EQ(scheduleRows(), (QList<QStringList>{{"Daily", "15"}}));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // One Save now updates the row of Daily to 30 and inserts Weekly with 15.
    scheduler.Save();
    EXPECT_EQ(scheduleRows(), (QList<QStringList>{{"Daily", "30"}, {"Weekly", "15"}}));
    EXPECT_FALSE(weekly->Dirty());
    // Daily is still selected from before the refusal, so this removes Daily and leaves Weekly.
    scheduler.Delete();
    EXPECT_EQ(held->Count(), 1);
    EXPECT_EQ(scheduleRows(), (QList<QStringList>{{"Weekly", "15"}}));
    EXPECT_EQ(Dialogs.Messages().size(), 2);
}

// A macro run on several schedules is named once, and the schedules are counted; a schedule
// without a macro is named by what the scheduler window lists of it.
TEST_F(BusyScheduling, TheMessageNamesEachMacroOnce)
{
    // The number of schedules decides between schedule and schedules, and the number of different
    // names between macro and macros: MacA, MacB, MacA makes three schedules of two macros.
    // Schedules without a macro are put last and mentioned once, however many there are. One such
    // schedule alone is described by its times instead.
    const struct
    {
        QStringList Macros; // of the changed schedules, in order
        QString NotSaved;
    } cases[] = {
        {{"MacA", "MacA"}, "The schedules of the macro MacA were not saved"},
        {{"MacA", "MacB", "MacA"}, "The schedules of the macros MacA, MacB were not saved"},
        {{"MacA"}, "The schedule of the macro MacA was not saved"},
        {{""},
         "The schedule with no macro, every 5 Minutes from 12:00:00 AM to 11:59:00 PM was not "
         "saved"},
        {{"MacA", "", ""}, "The schedules of the macro MacA and with no macro were not saved"},
        {{"", ""}, "The schedules with no macro were not saved"},
    };
    // The lock is held across all the cases, so each Save below is refused.
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.NotSaved.toStdString());
        // A new list for each case, or the message would also name the schedules of the cases
        // before.
        MacroSchedules schedules;
        for (int i = 0; i < c.Macros.size(); ++i) {
            // The keys differ even where the macro names repeat, so two schedules can run the same
            // macro.
            const auto made = schedules.Add(QStringLiteral("Schd%1").arg(i + 1));
            made->MacroName = c.Macros[i];
            // The message speaks of changed schedules, so each one has to be marked.
            made->SetDirty(true);
        }
        Dialogs.Prompts.clear();
        EXPECT_FALSE(schedules.Save());
        EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(c.NotSaved)});
    }
    // None of the cases has left a row behind, not even for part of its schedules.
    EXPECT_EQ(scheduleRows(), QList<QStringList>());
    ASSERT_TRUE(other.Release()) << other.Output();
}

} // namespace
