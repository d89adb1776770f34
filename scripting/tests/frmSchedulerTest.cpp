/*
 * Drives the scheduler window on a database that holds one stored schedule, and checks that the
 * row list, the property grid and the selected schedule agree. The fixture stores the schedule
 * first and then makes the window. Edits enter through the grid editors, the check boxes and the
 * buttons, and are looked for in the schedule object, the list and the table.
 */
#include "scripting/frmScheduler.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Scheduler.h"
#include "scripting/tests/ScriptingFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace korvale;
using namespace korvale::testing;

namespace {

class SchedulerWindow : public ScriptingApp
{
protected:
    SchedulerWindow()
    {
        StoreDailySchedule();
        // The window reads the stored schedules when it is made.
        form = frmScheduler::Instance(nullptr);
    }
    // The pointer turns null when the window has deleted itself after closing, and deleting null
    // does nothing.
    ~SchedulerWindow() override { delete form.data(); }

    QPointer<frmScheduler> form;
};

} // namespace

TEST_F(SchedulerWindow, ListsTheStoredSchedulesAndSelectsTheFirst)
{
    EXPECT_EQ(form->windowTitle(), "Scheduler");
    // While a window exists, Instance returns that one instead of making another.
    EXPECT_EQ(frmScheduler::Instance(nullptr), form.data());
    ASSERT_EQ(form->ScheduleList->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = form->ScheduleList->topLevelItem(0);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_EQ(row->text(1), "Daily");
    EXPECT_EQ(row->text(2), "15");
    // StoreDailySchedule sets no units or times, so these three columns show defaults.
    EXPECT_EQ(row->text(3), "Minutes");
    EXPECT_EQ(row->text(4), "12:00:00 AM");
    EXPECT_EQ(row->text(5), "11:59:00 PM");
    // A schedule that never ran shows no last run, in its row and in the grid.
    EXPECT_EQ(row->text(6), "");
    auto *lastRun = qobject_cast<TextPropertyEditor *>(form->ctlProperties->Editor("LastRun"));
    ASSERT_NE(lastRun, nullptr);
    EXPECT_EQ(lastRun->Edit->text(), "");
    EXPECT_EQ(form->ScheduleList->headerItem()->text(3), "IntUnits");
    EXPECT_EQ(form->ctlProperties->Subject().get(), form->Logic().Selected().get());
    EXPECT_EQ(form->Logic().Selected()->Key(), "Schd1");
}

// Letters, or a number beyond a whole number's range, typed as the interval: the message names
// the interval, what was typed stays to be put right, and the schedule keeps its interval.
TEST_F(SchedulerWindow, AnIntervalThatIsNoWholeNumberIsRefusedAndTheTextKept)
{
    auto *interval = qobject_cast<NumberPropertyEditor *>(form->ctlProperties->Editor("Interval"));
    ASSERT_NE(interval, nullptr);
    // "often" can't be read as a number at all, while 99999999999 is a number above 2,147,483,647,
    // so the two give different messages.
    for (const char *typed : {"often", "99999999999"}) {
        interval->Edit->setText(QString::fromLatin1(typed));
        interval->Commit();
        EXPECT_EQ(interval->Edit->text(), typed);
        EXPECT_EQ(form->ctlProperties->UntakenEditor(), interval);
    }
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Type mismatch: Interval must be a number.",
                           "Overflow: Interval must be a whole number from -2,147,483,648 to "
                           "2,147,483,647."}));
    EXPECT_EQ(form->Logic().Selected()->Interval, 15);
    EXPECT_EQ(form->ScheduleList->topLevelItem(0)->text(2), "15");

    interval->Edit->setText("30");
    interval->Commit();
    EXPECT_EQ(form->Logic().Selected()->Interval, 30);
    EXPECT_EQ(form->ScheduleList->topLevelItem(0)->text(2), "30");
    // A value that is taken clears the record of the refused editor.
    EXPECT_EQ(form->ctlProperties->UntakenEditor(), nullptr);
}

TEST_F(SchedulerWindow, NewAddsARowAndUntickingMarksTheScheduleChanged)
{
    form->cmdNew->click();
    ASSERT_EQ(form->ScheduleList->topLevelItemCount(), 2);
    EXPECT_EQ(form->ScheduleList->currentItem()->text(1), "");
    // A new schedule gets a key starting with "Sched", a stored one with "Schd", so both can carry
    // the number 1 without clashing.
    EXPECT_EQ(form->Logic().Selected()->Key(), "Sched1");

    const auto first = Host().StoredSchedules()->Item("Schd1");
    form->ScheduleList->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(first->Scheduled);
    EXPECT_TRUE(first->Dirty());
    form->cmdSave->click();
    // One row only: the first schedule, now unticked. The new one, still without a macro name, is
    // not in the table after the save.
    EXPECT_EQ(Rows("SELECT \"Scheduled\" FROM \"MacroSchedule\""), (QList<QStringList>{{"0"}}));
}

TEST_F(SchedulerWindow, ClosingWhileTheTimerRunsAsksFirst)
{
    form->show();
    form->cmdTimer->click();
    EXPECT_EQ(form->cmdTimer->text(), "Stop Timer");
    Dialogs.Answer(MsgBox::Cancel);
    form->cmdClose->click();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    Dialogs.Answer(MsgBox::OK);
    form->cmdClose->click();
    // Closing only posts the deletion. Sending the posted event here carries it out, so the
    // pointer can be checked without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    // The schedules stay for the next window, whose timer is stopped.
    form = frmScheduler::Instance(nullptr);
    EXPECT_EQ(form->cmdTimer->text(), "Start Timer");
    EXPECT_EQ(form->ScheduleList->topLevelItemCount(), 1);
}
