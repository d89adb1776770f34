#include "platform/VB.h"
#include "scripting/MacroSchedules.h"
#include "scripting/tests/ScriptingFixture.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// A moment of 2024-03-05 as a day number: hours and minutes of that day.
double at(int hour, int minute, int dayOffset = 0)
{
    return vb::DateTimeToDayNumber(
        QDateTime(QDate(2024, 3, 5).addDays(dayOffset), QTime(hour, minute)));
}

double timeOfDay(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

QString text(double dayNumber)
{
    return vb::DayNumberToDateTime(dayNumber).toString("yyyy-MM-dd HH:mm");
}

struct NextRunCase
{
    const char *name;
    double lastRun;
    int interval;
    const char *unit;
    double starting;
    double ending;
    double now;
    const char *expected;
};

class NextRuns : public ::testing::TestWithParam<NextRunCase>
{
};

class Schedules : public ScriptingApp
{
};

} // namespace

TEST_P(NextRuns, FollowTheStepAndTheDailyWindow)
{
    const NextRunCase &c = GetParam();
    MacroSchedule schedule;
    schedule.LastRun = c.lastRun;
    schedule.Interval = c.interval;
    schedule.IntervalUnit = c.unit;
    schedule.TimeStarting = c.starting;
    schedule.TimeEnding = c.ending;
    EXPECT_EQ(text(schedule.NextRun(c.now)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextRuns,
    ::testing::Values(
        NextRunCase{"never run: due now", 0, 5, "Minutes", 0, timeOfDay(23, 59), at(10, 3),
                    "2024-03-05 10:03"},
        NextRunCase{"a step ahead", at(10, 0), 5, "Minutes", 0, timeOfDay(23, 59), at(10, 3),
                    "2024-03-05 10:05"},
        NextRunCase{"overdue", at(10, 0), 5, "Minutes", 0, timeOfDay(23, 59), at(10, 6),
                    "2024-03-05 10:06"},
        NextRunCase{"hours", at(10, 0), 2, "Hours", 0, timeOfDay(23, 59), at(10, 6),
                    "2024-03-05 12:00"},
        NextRunCase{"days", at(10, 0), 1, "Days", 0, timeOfDay(23, 59), at(10, 6),
                    "2024-03-06 10:00"},
        NextRunCase{"unit compared with case", at(10, 0), 5, "minutes", 0, timeOfDay(23, 59),
                    at(10, 6), "2024-03-05 10:06"},
        NextRunCase{"after the window: next start", at(16, 55), 5, "Minutes", timeOfDay(9, 30),
                    timeOfDay(16, 0), at(16, 58), "2024-03-06 09:30"},
        NextRunCase{"before the window: its start", at(7, 55), 5, "Minutes", timeOfDay(9, 30),
                    timeOfDay(16, 0), at(7, 58), "2024-03-05 09:30"},
        NextRunCase{"at the start", at(9, 20), 5, "Minutes", timeOfDay(9, 30), timeOfDay(16, 0),
                    at(9, 30), "2024-03-05 09:30"},
        NextRunCase{"at the end", at(15, 50), 5, "Minutes", timeOfDay(9, 30), timeOfDay(16, 0),
                    at(16, 0), "2024-03-05 16:00"},
        NextRunCase{"inverted window, early", at(2, 55), 5, "Minutes", timeOfDay(22, 0),
                    timeOfDay(6, 0), at(2, 57), "2024-03-05 22:00"},
        NextRunCase{"inverted window, late", at(22, 55), 5, "Minutes", timeOfDay(22, 0),
                    timeOfDay(6, 0), at(22, 57), "2024-03-06 22:00"}));

TEST_F(Schedules, ANewScheduleHasTheDefaults)
{
    MacroSchedules schedules;
    const auto schedule = schedules.Add();
    EXPECT_EQ(schedule->Interval, 5);
    EXPECT_EQ(schedule->IntervalUnit, "Minutes");
    EXPECT_EQ(DayNumberText(schedule->TimeStarting), "12:00:00 AM");
    EXPECT_EQ(DayNumberText(schedule->TimeEnding), "11:59:00 PM");
    EXPECT_EQ(schedule->LastRun, 0);
    EXPECT_FALSE(schedule->Scheduled);
    EXPECT_FALSE(schedule->Dirty());
    EXPECT_EQ(schedule->Class(), "KRLA.MacroSchedule.1");
}

TEST(MacroScheduleText, ALastRunOfDayZeroIsNeverAndShowsEmpty)
{
    EXPECT_EQ(LastRunText(0), "");
    EXPECT_EQ(LastRunText(45376.5), "3/25/2024 12:00:00 PM");
}

TEST_F(Schedules, SavedSchedulesReadBackKeyedInRowOrder)
{
    MacroSchedules schedules;
    for (const char *macro : {"First", "Second's"}) {
        const auto schedule = schedules.Add();
        schedule->MacroName = macro;
        schedule->TimeStarting = timeOfDay(9, 30);
        schedule->LastRun = at(10, 15);
        schedule->Scheduled = true;
        ASSERT_TRUE(schedule->Save());
    }
    EXPECT_EQ(Rows("SELECT \"MacroName\", \"Interval\", \"IntervalUnit\", \"TimeStarting\", "
                   "\"TimeEnding\", \"LastRun\", \"Scheduled\" FROM \"MacroSchedule\" "
                   "WHERE \"MacroName\" = ?",
                   {"First"}),
              (QList<QStringList>{{"First", "5", "Minutes", "1899-12-30 09:30:00",
                                   "1899-12-30 23:59:00", "2024-03-05 10:15:00", "1"}}));

    MacroSchedules read;
    read.Read();
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Item("Schd1")->MacroName, "First");
    EXPECT_EQ(read.Item("Schd2")->MacroName, "Second's");
    EXPECT_EQ(read.Item("Schd2")->Key(), "Schd2");
    EXPECT_EQ(text(read.Item(1)->LastRun), "2024-03-05 10:15");
    EXPECT_EQ(DayNumberText(read.Item(1)->TimeStarting), "9:30:00 AM");
    EXPECT_TRUE(read.Item(1)->Scheduled);
    EXPECT_FALSE(read.Item(1)->Dirty());
}

TEST_F(Schedules, AFailedSaveIsShownAndKeepsTheChanges)
{
    MacroSchedules schedules;
    const auto schedule = schedules.Add();
    schedule->SetProperty("MacroName", "Daily");
    ASSERT_TRUE(schedule->Dirty());
    Db().ExecuteSQL("DROP TABLE \"MacroSchedule\"");
    EXPECT_FALSE(schedule->Save());
    EXPECT_TRUE(schedule->Dirty());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(
        Dialogs.Messages()[0].startsWith("The schedule of the macro Daily could not be saved."));
}

TEST_F(Schedules, PropertiesConvertTheirValuesOrRefuseThem)
{
    AddMacro("Daily", "");
    AddMacro("Weekly", "");
    MacroSchedule schedule;
    const PropertyItems items = schedule.GetProperties();
    EXPECT_EQ(items.Count(), 6);
    EXPECT_EQ(items.KeyAt(2), "Interval");
    ASSERT_EQ(items.Item("MacroName")->Options.Count(), 2);
    EXPECT_EQ(items.Item("MacroName")->Options.KeyAt(2), "Weekly");
    EXPECT_TRUE(items.Item("LastRun")->ReadOnly);

    schedule.SetProperty("Interval", "15");
    schedule.SetProperty("TimeStarting", "9:30 AM");
    schedule.SetProperty("IntervalUnit", "Hours");
    EXPECT_EQ(schedule.Interval, 15);
    EXPECT_EQ(DayNumberText(schedule.TimeStarting), "9:30:00 AM");
    EXPECT_EQ(schedule.IntervalUnit, "Hours");

    schedule.SetDirty(false);
    schedule.SetProperty("Interval", "soon");
    EXPECT_EQ(schedule.Interval, 15);
    EXPECT_FALSE(schedule.Dirty());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Type mismatch: Interval must be a whole number from -2,147,483,648 "
                          "to 2,147,483,647."});

    schedule.SetProperty("Scheduled", true);
    EXPECT_FALSE(schedule.Scheduled);
    EXPECT_TRUE(schedule.Dirty());
}

TEST_F(Schedules, TheNextRunTimeIsTheEarliestOfTheTickedSchedules)
{
    MacroSchedules schedules;
    EXPECT_EQ(schedules.SetNextRun(at(10, 3)), 0);
    const auto early = schedules.Add("a");
    early->LastRun = at(10, 0);
    const auto late = schedules.Add("b");
    late->LastRun = at(10, 1);
    late->Scheduled = true;
    EXPECT_EQ(text(schedules.SetNextRun(at(10, 3))), "2024-03-05 10:06");
    early->Scheduled = true;
    EXPECT_EQ(text(schedules.SetNextRun(at(10, 3))), "2024-03-05 10:05");
    EXPECT_EQ(text(schedules.NextRunTime), "2024-03-05 10:05");
}
