#pragma once

#include "core/PropertyTable.h"

#include <QDateTime>
#include <QObject>

namespace korvale {

class StoredRow;

// When a macro runs on its own: every Interval minutes, hours or days inside a daily window
// of time. Times are day numbers (days since 1899-12-30, the time of day as the fraction);
// TimeStarting and TimeEnding hold a time of day only. Stored as a row of MacroSchedule.
class MacroSchedule : public QObject, public TablePropertySheet<MacroSchedule>
{
    Q_OBJECT
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString MacroName MEMBER MacroName)
    Q_PROPERTY(qint32 interval MEMBER Interval)
    Q_PROPERTY(QString IntervalUnit MEMBER IntervalUnit)
    Q_PROPERTY(QString ScheduleUnit MEMBER ScheduleUnit)
    Q_PROPERTY(QDateTime TimeStarting READ TimeStartingValue)
    Q_PROPERTY(QDateTime TimeEnding READ TimeEndingValue)
    Q_PROPERTY(QDateTime LastRun READ LastRunValue)
    Q_PROPERTY(bool Scheduled MEMBER Scheduled)
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    qint32 RecId = 0;
    QString MacroName;
    qint32 Interval = 5;
    QString IntervalUnit = QStringLiteral("Minutes");
    QString ScheduleUnit;
    double TimeStarting = 0;                     // midnight
    double TimeEnding = (23 * 60 + 59) / 1440.0; // 11:59 PM
    double LastRun = 0;                          // never run
    bool Scheduled = false;

    QString Class() const { return QStringLiteral("KRLA.MacroSchedule.1"); }
    QString Key() const { return m_key; }
    void SetKey(const QString &key) { m_key = key; }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    QDateTime TimeStartingValue() const;
    QDateTime TimeEndingValue() const;
    QDateTime LastRunValue() const;

    // The step between runs in days, as a Single: 0 for an interval of 0 or another unit.
    float Step() const;
    // When the schedule is next due, seen at `now`: now when a step has passed since the last
    // run, else the last run plus a step; moved into the day's window (TimeStarting to
    // TimeEnding of the candidate's day; past the end, the next day's start).
    double NextRun(double now) const;
    Q_INVOKABLE QDateTime NextRun() const;
    // Runs once and then leaves the timed runs: a step of 0.
    bool RunsOnce() const { return Step() == 0; }
    // What follows "schedule" where a message names it: "of the macro Daily"; for a schedule
    // without a macro, what the scheduler window lists of it: "with no macro, every 5 Minutes
    // from 9:30:00 AM to 4:00:00 PM".
    QString Naming() const;

    // Writes the row in a transaction of its own, or of the command that calls it (a new
    // row's id becomes RecId), and makes the schedule clean. A failure is shown ("The schedule
    // <Naming> could not be saved." with the database's reason; after a wait for
    // another program's write that ran out, that the schedule was not saved), and the
    // schedule keeps its RecId and Dirty.
    Q_INVOKABLE bool Save();
    // Deletes the row; a failure is shown, naming the schedule that was not deleted.
    Q_INVOKABLE bool Delete();
    // Takes the stored values of the row RecId; the schedule is then clean.
    Q_INVOKABLE void Read();

private:
    const PropertyTable<MacroSchedule> &Properties() const override;

    QString m_key;
    bool m_dirty = false;
};

// Takes a schedule's stored values (all but RecId and ScheduleUnit) from its row.
void ReadStoredSchedule(const StoredRow &row, MacroSchedule &schedule);

// A day number of a date, a date and time, a time alone ("9:30 AM") or a number; raises a
// Type mismatch Error for anything else. Empty is day 0.
double ToDayNumber(const QVariant &value);
// The text of a day number in the general date-time format: a time alone without a date.
QString DayNumberText(double dayNumber);
// The text of a schedule's LastRun: empty for a schedule that never ran, rather than the
// midnight that day 0 would read as.
QString LastRunText(double lastRun);

} // namespace korvale
