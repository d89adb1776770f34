/*
 * Checks a scheduler that runs macros when their schedules fall due, by a clock the tests move by
 * hand. The fixture loads the script engine once in its constructor, and the macros call Mark,
 * which passes its text to the recorder. A test makes schedules, calls Tick or RunNow, moves the
 * clock and looks at the recorded calls, the schedules and the prompts. The scheduler and the
 * tests share one list of schedules, so a change made to a schedule directly is seen by the next
 * tick.
 */
#include "scripting/Scheduler.h"
#include "platform/VB.h"
#include "scripting/MacroSchedules.h"
#include "scripting/tests/ScriptingFixture.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

class Scheduling : public ScriptingApp
{
protected:
    Scheduling()
    {
        // The module has to be in the list before LoadScripts, and the engine has to be set up
        // before that, or Mark would be unknown to the macros.
        AddModule("Global", "Sub Mark(what)\nViews.Record what\nEnd Sub");
        Host().SetupScriptControl();
        Modules().LoadScripts();
        scheduler.LetMessagesThrough = [this] { ++messagesLetThrough; };
    }

    // Makes a schedule and, when a command is given, the macro it runs. Without a command the
    // schedule names a macro that does not exist. New selects what it makes, so Selected returns
    // the new schedule.
    std::shared_ptr<MacroSchedule> schedule(const QString &macro, bool ticked,
                                            const QString &command = {})
    {
        if (!command.isEmpty())
            AddMacro(macro, command);
        scheduler.New();
        const auto made = scheduler.Selected();
        made->MacroName = macro;
        made->Scheduled = ticked;
        return made;
    }

    // Times are day numbers with the time of day as the fraction, so a minute is 1.0 / 1440. The
    // scheduler reads this field through its clock function, and changing it moves the time.
    double now = vb::DateTimeToDayNumber(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    // Members are initialised in the order they are declared: the list must come before the
    // reference to it and before the scheduler that is given it.
    std::shared_ptr<MacroSchedules> held = std::make_shared<MacroSchedules>();
    MacroSchedules &schedules = *held;
    Scheduler scheduler{held, [this] { return now; }};
    int messagesLetThrough = 0;
};

} // namespace

TEST_F(Scheduling, NewSchedulesGetKeysNoScheduleHas)
{
    scheduler.New();
    scheduler.New();
    EXPECT_EQ(scheduler.Selected()->Key(), "Sched2");
    // With Sched2 left, the lowest free number is used again, giving Sched1; the one after that is
    // Sched3.
    schedules.Remove("Sched1");
    scheduler.New();
    EXPECT_EQ(scheduler.Selected()->Key(), "Sched1");
    scheduler.New();
    EXPECT_EQ(scheduler.Selected()->Key(), "Sched3");
    EXPECT_FALSE(scheduler.Selected()->Dirty());
}

TEST_F(Scheduling, TheTimerStartsAndStops)
{
    EXPECT_EQ(scheduler.TimerCaption(), "Start Timer");
    scheduler.StartStop();
    EXPECT_TRUE(scheduler.TimerStarted());
    EXPECT_EQ(scheduler.TimerCaption(), "Stop Timer");
    scheduler.StartStop();
    EXPECT_EQ(scheduler.TimerCaption(), "Start Timer");
}

TEST_F(Scheduling, ATickRunsTheDueTickedSchedulesInOrder)
{
    schedule("Second", true, "Mark \"second\"");
    schedule("First", true, "Mark \"first\"");
    schedule("Unticked", false, "Mark \"unticked\"");
    // The names are swapped against the order in which the macros were made, so the calls show
    // that the order of the schedules decides.
    schedules.Item(1)->MacroName = "First";
    schedules.Item(2)->MacroName = "Second";
    scheduler.Tick();
    EXPECT_EQ(recorder.Calls, (QStringList{"first", "second"}));
    // Messages are let through once for each macro run; the unticked schedule adds nothing.
    EXPECT_EQ(messagesLetThrough, 2);
    EXPECT_EQ(schedules.Item(1)->LastRun, now);
    EXPECT_TRUE(schedules.Item(1)->Dirty());
    // A schedule that has not run keeps a LastRun of 0.
    EXPECT_EQ(schedules.Item(3)->LastRun, 0);
    // Five minutes later, not before.
    EXPECT_EQ(vb::DayNumberToDateTime(schedules.NextRunTime).time(), QTime(10, 5));
    // It is now 10:02 and the next run is at 10:05, so this tick finds nothing due.
    now += 2.0 / 1440;
    scheduler.Tick();
    EXPECT_EQ(recorder.Count(), 2);
}

TEST_F(Scheduling, AMissingMacroIsShownOnceAndTheOthersStillRun)
{
    schedule("Deleted", true);
    schedule("Kept", true, "Mark \"kept\"");
    scheduler.Tick();
    // Ten minutes are more than the interval of five, so both schedules are due again. The missing
    // macro is not reported a second time.
    now += 10.0 / 1440;
    scheduler.Tick();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The macro \"Deleted\" does not exist."});
    EXPECT_EQ(recorder.Calls, (QStringList{"kept", "kept"}));
}

TEST_F(Scheduling, AnIntervalOfZeroRunsOnce)
{
    const auto once = schedule("Once", true, "Mark \"once\"");
    // An interval of zero means a single run, after which the schedule unticks itself and later
    // ticks pass it by.
    once->Interval = 0;
    scheduler.Tick();
    now += 1.0 / 1440;
    scheduler.Tick();
    EXPECT_EQ(recorder.Calls, QStringList{"once"});
    EXPECT_FALSE(once->Scheduled);
}

TEST_F(Scheduling, RunNowRunsTheSelectedMacroAndStoresTheRun)
{
    // RunNow does not look at the tick: this schedule is unticked and runs all the same.
    const auto selected = schedule("Now", false, "Mark \"now\"");
    scheduler.RunNow();
    EXPECT_EQ(recorder.Calls, QStringList{"now"});
    scheduler.Save();
    EXPECT_EQ(Rows("SELECT \"MacroName\", \"LastRun\" FROM \"MacroSchedule\""),
              (QList<QStringList>{{"Now", "2024-03-05 10:00:00"}}));

    // The scheduler holds this same object, so the new name is in force without selecting it
    // again.
    selected->MacroName = "Gone";
    scheduler.RunNow();
    scheduler.SetSelected(nullptr);
    scheduler.RunNow();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"The macro \"Gone\" does not exist.", "No schedule is selected."}));
}

TEST_F(Scheduling, DeleteRemovesTheRowAtOnce)
{
    const auto doomed = schedule("Doomed", true);
    // There has to be a stored row first, to show that Delete removes it without a Save of the
    // scheduler.
    ASSERT_TRUE(doomed->Save());
    scheduler.Delete();
    EXPECT_EQ(schedules.Count(), 0);
    EXPECT_FALSE(scheduler.Selected());
    EXPECT_TRUE(Rows("SELECT \"Id\" FROM \"MacroSchedule\"").isEmpty());
}

TEST_F(Scheduling, ClosingWithTheTimerStartedAsks)
{
    EXPECT_TRUE(scheduler.MayClose());
    scheduler.StartStop();
    // The answer is queued before the prompt appears. Cancel keeps the timer going, while OK below
    // stops it and allows the close.
    Dialogs.Answer(MsgBox::Cancel);
    EXPECT_FALSE(scheduler.MayClose());
    EXPECT_TRUE(scheduler.TimerStarted());
    Dialogs.Answer(MsgBox::OK);
    EXPECT_TRUE(scheduler.MayClose());
    EXPECT_FALSE(scheduler.TimerStarted());
    // Two prompts for three calls: with the timer stopped MayClose agrees without asking.
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text,
              "The schedule timer is active.  By closing this form scheduled tasks will not be "
              "perform.  Instead, hide the form to have the tasks executed.  Do you want to "
              "continue?");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::OKCancel);
}
