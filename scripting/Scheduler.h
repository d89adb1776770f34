#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace korvale {

class MacroSchedule;
class MacroSchedules;

// What the scheduler window does, without the window: the selected schedule, the commands
// and the timer that runs the due macros every 60 seconds while it is started. Macros are
// looked up by name in the global macros and run without an argument.
class Scheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 60000;

    // `now` gives the current time as a day number.
    Scheduler(std::shared_ptr<MacroSchedules> schedules, std::function<double()> now);

    MacroSchedules &Schedules() const { return *m_schedules; }
    const std::shared_ptr<MacroSchedule> &Selected() const { return m_selected; }
    void SetSelected(std::shared_ptr<MacroSchedule> schedule);

    bool TimerStarted() const { return m_timer.isActive(); }
    // "Stop Timer" while started, else "Start Timer".
    QString TimerCaption() const;

    // A new schedule with the defaults, keyed "Sched" and a number no schedule has, selected.
    // It is not saved until it is edited (or ticked) and saved.
    void New();
    // Deletes the selected schedule's row at once and drops it; one whose row could not be
    // deleted stays, selected.
    void Delete();
    // Saves every schedule with changes, in one transaction (MacroSchedules::Save).
    void Save();
    // Starts the timer (the first tick a minute later) or stops it.
    void StartStop();
    // The selected schedule's next run as text; empty when none is selected.
    QString NextRunText() const;
    // Runs the selected schedule's macro now and records the run as its LastRun, whether or
    // not it is ticked. No schedule selected, or a macro that does not exist, is shown.
    void RunNow();
    // The schedule with that key takes part in timed runs or leaves them.
    void SetScheduled(const QString &key, bool scheduled);
    // One tick: when the earliest due time has come, runs the macro of each ticked schedule
    // that is due, in order, then computes the next due time. A ticked schedule whose macro
    // does not exist is passed over, shown once.
    void Tick();
    // Before the window closes: with the timer started, asks whether to close anyway; true
    // (and the timer stopped) to close.
    bool MayClose();

    // Lets pending window messages through after each run.
    std::function<void()> LetMessagesThrough;

signals:
    // A schedule's row shows new values.
    void RowChanged(const QString &key);
    // Schedules came or went: the list is filled again.
    void ListChanged();
    void SelectionChanged();
    void TimerChanged();

private:
    // Runs the macro of a schedule and records the run; false when the macro does not exist.
    bool runMacro(MacroSchedule &schedule);

    std::shared_ptr<MacroSchedules> m_schedules;
    std::function<double()> m_now;
    std::shared_ptr<MacroSchedule> m_selected;
    QTimer m_timer;
    bool m_ticking = false;
    // Schedules whose missing macro was shown, with the name they had.
    QSet<QString> m_reported;
};

} // namespace korvale
