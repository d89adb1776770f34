/*
 * Runs macros by the clock or on request and signals what has changed. StartStop computes the
 * earliest due time and starts the timer; each timeout reaches Tick, which waits for that time,
 * runs the due schedules through runMacro and computes the next one. RunNow uses runMacro without
 * looking at due times. Runs only mark a schedule dirty; Save writes it.
 */
#include "scripting/Scheduler.h"

#include "core/Globals.h"
#include "platform/DialogService.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"

namespace korvale {

namespace {

QString missingMacroText(const QString &name)
{
    return QStringLiteral("The macro \"%1\" does not exist.").arg(name);
}

} // namespace

Scheduler::Scheduler(std::shared_ptr<MacroSchedules> schedules, std::function<double()> now)
    : m_schedules(schedules), m_now(std::move(now))
{
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::Tick);
}

void Scheduler::SetSelected(std::shared_ptr<MacroSchedule> schedule)
{
    m_selected = std::move(schedule);
    emit SelectionChanged();
}

QString Scheduler::TimerCaption() const
{
    return TimerStarted() ? QStringLiteral("Stop Timer") : QStringLiteral("Start Timer");
}

void Scheduler::New()
{
    int number = 1;
    // Takes the first free number: with Sched1 and Sched3 filed, the new key is Sched2.
    while (m_schedules->Item(QStringLiteral("Sched") + QString::number(number)))
        ++number;
    const QString key = QStringLiteral("Sched") + QString::number(number);
    auto schedule = m_schedules->Add(key);
    schedule->SetKey(key);
    emit ListChanged();
    SetSelected(schedule);
}

void Scheduler::Delete()
{
    // A schedule whose row could not be deleted (the message has said why) stays listed.
    if (m_selected && !m_selected->Delete())
        return;
    if (m_selected) {
        m_schedules->Remove(m_selected->Key());
        SetSelected(nullptr);
    }
    emit ListChanged();
}

void Scheduler::Save()
{
    m_schedules->Save();
}

void Scheduler::StartStop()
{
    if (TimerStarted()) {
        m_timer.stop();
    } else {
        // Tick relies on NextRunTime, so it is brought up to date before the first tick compares
        // it with the clock.
        m_schedules->SetNextRun(m_now());
        m_timer.start();
    }
    emit TimerChanged();
}

QString Scheduler::NextRunText() const
{
    return m_selected ? DayNumberText(m_selected->NextRun(m_now())) : QString();
}

bool Scheduler::runMacro(MacroSchedule &schedule)
{
    const ScriptHost *host = ScriptHost::Current();
    const Macros *macros = host ? host->MacroList().get() : nullptr;
    const auto macro = macros ? macros->Item(schedule.MacroName) : nullptr;
    if (!macro)
        return false;
    // LastRun is taken after this returns, so the step counts from the end of a run: a 5-minute
    // schedule started at 10:00 whose macro takes 2 minutes is next due at 10:07, if its window
    // allows.
    macro->Execute();
    if (LetMessagesThrough)
        LetMessagesThrough();
    // The run is kept with the schedule, so that the next start of the program knows it.
    schedule.LastRun = m_now();
    schedule.SetDirty(true);
    emit RowChanged(schedule.Key());
    return true;
}

void Scheduler::RunNow()
{
    if (!m_selected) {
        MsgBoxShow(QStringLiteral("No schedule is selected."));
        return;
    }
    // This share keeps the schedule alive until runMacro has written LastRun, even if it is
    // deselected and removed while the macro runs.
    const auto schedule = m_selected;
    if (!runMacro(*schedule))
        MsgBoxShow(missingMacroText(schedule->MacroName));
}

void Scheduler::SetScheduled(const QString &key, bool scheduled)
{
    if (const auto schedule = m_schedules->Item(key)) {
        schedule->Scheduled = scheduled;
        schedule->SetDirty(true);
    }
}

void Scheduler::Tick()
{
    // A macro that lets messages through may let the next tick in while it runs.
    if (m_ticking || m_schedules->NextRunTime > m_now())
        return;
    m_ticking = true;
    // A copy, so that a macro that changes the collection does not disturb the loop. Scheduled is
    // asked again below because an earlier run may have led to its being cleared.
    QList<std::shared_ptr<MacroSchedule>> ticked;
    for (const auto &entry : *m_schedules)
        if (entry.value->Scheduled)
            ticked << entry.value;
    for (const auto &schedule : ticked) {
        if (!schedule->Scheduled || schedule->NextRun(m_now()) > m_now())
            continue;
        if (runMacro(*schedule)) {
            if (schedule->RunsOnce()) {
                // A step of 0 would leave it due again at the next tick within its window.
                // runMacro has already marked it dirty, so this change is saved too.
                schedule->Scheduled = false;
                emit RowChanged(schedule->Key());
            }
            continue;
        }
        // A schedule that could not run stays due, and its message would come back tick after
        // tick. With the macro name in the entry, a change to another missing macro is shown
        // again.
        const QString reported = schedule->Key() + QLatin1Char('\n') + schedule->MacroName;
        if (!m_reported.contains(reported)) {
            m_reported.insert(reported);
            MsgBoxShow(missingMacroText(schedule->MacroName));
        }
    }
    // With nothing ticked this gives day 0, which holds no tick back, so a schedule ticked later
    // is found at the next one.
    m_schedules->SetNextRun(m_now());
    m_ticking = false;
}

bool Scheduler::MayClose()
{
    if (!TimerStarted())
        return true;
    if (MsgBoxShow(QStringLiteral("The schedule timer is active.  By closing this form scheduled "
                                  "tasks will not be perform.  Instead, hide the form to have "
                                  "the tasks executed.  Do you want to continue?"),
                   MsgBox::OKCancel) == MsgBox::Cancel)
        return false;
    m_timer.stop();
    emit TimerChanged();
    return true;
}

} // namespace korvale
