/*
 * Keeps the schedule on which a macro runs and works out when it is next due. Times are held as
 * day numbers, whole days plus a fraction for the time of day, so the arithmetic is plain
 * addition; they become QDateTime for scripts and the property sheet, and ISO text for the
 * database. NextRun combines the last run, the interval and the daily window from TimeStarting to
 * TimeEnding. Save, Read and Delete work on the row that RecId names, where 0 means no row yet.
 */
#include "scripting/MacroSchedule.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SaveUndo.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptingTables.h"

#include <cmath>

namespace korvale {

namespace {

// Date-time columns hold ISO text; day 0 is 1899-12-30 00:00:00.
QString storedDateTime(double dayNumber)
{
    // For example, 0.375 becomes "1899-12-30 09:00:00" and 1.5 becomes "1899-12-31 12:00:00".
    // Fractions of a second are not stored.
    return vb::DayNumberToDateTime(dayNumber).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double readDateTime(const QVariant &value)
{
    // A null or empty value, or text in another format, gives 0: midnight for the daily times, and
    // for LastRun the value that LastRunText shows as empty.
    const QDateTime stored =
        QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return stored.isValid() ? vb::DateTimeToDayNumber(stored) : 0;
}

const QStringList &storedColumns()
{
    // Save lists its values in this same order, so a column added here needs its value at the same
    // place there.
    static const QStringList columns = {
        QStringLiteral("UserId"),       QStringLiteral("MacroName"),
        QStringLiteral("Interval"),     QStringLiteral("IntervalUnit"),
        QStringLiteral("ScheduleUnit"), QStringLiteral("TimeStarting"),
        QStringLiteral("TimeEnding"),   QStringLiteral("LastRun"),
        QStringLiteral("Scheduled")};
    return columns;
}

// Builds the sheet row for a day-number member; the member pointer lets one pair of accessors
// serve both TimeStarting and TimeEnding. Setting a value that is no date raises the type mismatch
// of ToDayNumber.
PropertyRow<MacroSchedule> dateRow(const QString &name, const QString &help,
                                   double MacroSchedule::*member)
{
    return {.Name = name,
            .Type = PropertyType::Date,
            .Help = help,
            .Get = [member](MacroSchedule &s) -> QVariant {
                return vb::DayNumberToDateTime(s.*member);
            },
            .Set = [member](MacroSchedule &s, const QVariant &v) { s.*member = ToDayNumber(v); }};
}

} // namespace

// Brings whatever a script or the property sheet supplies to a day number. An invalid variant
// counts as 0; a value that can't be converted raises TypeMismatch instead of silently becoming
// some date.
double ToDayNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::QDateTime:
        return vb::DateTimeToDayNumber(value.toDateTime());
    case QMetaType::QDate:
        return vb::DateToDayNumber(value.toDate());
    case QMetaType::QTime:
        // A time alone is a fraction of a day: 06:00 is 21,600,000 ms, which divided by the
        // 86,400,000 ms of a day gives 0.25.
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString:
        // Text goes through the date parser only; when that fails, it is not tried as a number but
        // falls through to the type mismatch.
        if (const auto parsed = vb::ParseDate(value.toString().trimmed()))
            return vb::DateTimeToDayNumber(*parsed);
        break;
    default:
        if (const auto number = vb::ToDouble(value))
            return *number;
        break;
    }
    throw Error(ErrorNumber::TypeMismatch);
}

QString DayNumberText(double dayNumber)
{
    return vb::CStr(vb::DayNumberToDateTime(dayNumber));
}

// 0 stands for a schedule that has not run, so it gives an empty text and not the date of day 0.
QString LastRunText(double lastRun)
{
    return lastRun == 0 ? QString() : DayNumberText(lastRun);
}

QDateTime MacroSchedule::TimeStartingValue() const
{
    return vb::DayNumberToDateTime(TimeStarting);
}

QDateTime MacroSchedule::TimeEndingValue() const
{
    return vb::DayNumberToDateTime(TimeEnding);
}

QDateTime MacroSchedule::LastRunValue() const
{
    return vb::DayNumberToDateTime(LastRun);
}

// The interval in days, the unit of the day numbers: 90 Minutes is 90 / 60 / 24 = 0.0625, and 6
// Hours is 0.25. The divisors are doubles so that a whole-number interval keeps its fraction. The
// unit's name must match exactly, letter case included; an unknown one gives 0.
float MacroSchedule::Step() const
{
    if (IntervalUnit == QLatin1String("Minutes"))
        return float(Interval / 60.0 / 24.0);
    if (IntervalUnit == QLatin1String("Hours"))
        return float(Interval / 24.0);
    if (IntervalUnit == QLatin1String("Days"))
        return float(Interval);
    return 0;
}

// Finds the earliest moment by the interval, then moves it into the daily window. With a step of
// 0.25, LastRun 100.5, a window from 0.375 to 0.7 and now 100.6, the candidate is 100.75; that is
// past 100.7, so the result is the next day's start, 101.375. With now 101.1 the run is overdue
// and the candidate is now itself; that is before 101.375, so the result is 101.375 again.
double MacroSchedule::NextRun(double now) const
{
    const float step = Step();
    // An overdue run is due now, and missed intervals are not made up for. A LastRun of 0 lies so
    // far back that the schedule is normally overdue at once. With a step of 0 the candidate is
    // the later of now and LastRun.
    const double candidate = now - LastRun > step ? now : LastRun + step;
    // The window's bounds are fractions of a day, so they are added to the candidate's own day. A
    // candidate exactly at the end still counts as inside.
    const double day = std::floor(candidate);
    double result = candidate;
    if (candidate > day + TimeEnding)
        result = day + 1 + TimeStarting;
    // Tested on the candidate, not on the result: a window that starts after it ends is never
    // reached.
    if (day + TimeStarting > candidate)
        result = day + TimeStarting;
    return result;
}

// Worded to follow "The schedule" in a message, as in "The schedule of the macro Backup was not
// saved". Without a macro name, the interval and the times tell the schedule apart.
QString MacroSchedule::Naming() const
{
    if (!MacroName.isEmpty())
        return QStringLiteral("of the macro ") + MacroName;
    // All four texts go into one arg call, so a percent sign in one of them is not taken for a
    // place marker.
    return QStringLiteral("with no macro, every %1 %2 from %3 to %4")
        .arg(QString::number(Interval), IntervalUnit, DayNumberText(TimeStarting),
             DayNumberText(TimeEnding));
}

QDateTime MacroSchedule::NextRun() const
{
    return vb::DayNumberToDateTime(NextRun(vb::DateTimeToDayNumber(QDateTime::currentDateTime())));
}

const PropertyTable<MacroSchedule> &MacroSchedule::Properties() const
{
    static const PropertyTable<MacroSchedule> table{
        .Rows = {{.Name = QStringLiteral("MacroName"),
                  .Help = QStringLiteral("Name of macro that will be executed."),
                  .Get = [](MacroSchedule &s) -> QVariant { return s.MacroName; },
                  .Set = [](MacroSchedule &s, const QVariant &v) { s.MacroName = v.toString(); },
                  .Shape =
                      [](MacroSchedule &, PropertyItem &item) {
                          // The choices are gathered when the row is shaped, not when the static
                          // table is made, so they follow the macros that exist then. Without a
                          // host there are none.
                          const ScriptHost *host = ScriptHost::Current();
                          if (const Macros *macros = host ? host->MacroList().get() : nullptr)
                              for (const auto &entry : *macros)
                                  item.AddOption(entry.value->Name(), entry.value->Name());
                      }},
                 // Data type 6: a whole number, without choices.
                 {.Name = QStringLiteral("Interval"),
                  .Type = PropertyType::ChoiceWithEmpty,
                  .Help = QStringLiteral("Interval between execution of the macro.  0 means run "
                                         "once"),
                  .Get = [](MacroSchedule &s) -> QVariant { return s.Interval; },
                  .Set = [](MacroSchedule &s, const QVariant &v) { s.Interval = vb::CLng(v); },
                  .Form = ValueForm::Long},
                 {.Name = QStringLiteral("IntervalUnit"),
                  .Help = QStringLiteral("Unit of measure for interval."),
                  .Get = [](MacroSchedule &s) -> QVariant { return s.IntervalUnit; },
                  .Set = [](MacroSchedule &s, const QVariant &v) { s.IntervalUnit = v.toString(); },
                  .Options = {{QStringLiteral("Minutes"), QStringLiteral("Minutes")},
                              {QStringLiteral("Hours"), QStringLiteral("Hours")},
                              {QStringLiteral("Days"), QStringLiteral("Days")}}},
                 {.Name = QStringLiteral("ScheduleUnit"),
                  .Set = [](MacroSchedule &s,
                            const QVariant &v) { s.ScheduleUnit = v.toString(); }},
                 dateRow(QStringLiteral("TimeStarting"),
                         QStringLiteral("Starting time during the day to run macro."),
                         &MacroSchedule::TimeStarting),
                 dateRow(QStringLiteral("TimeEnding"),
                         QStringLiteral("Time of the day to stop running macro."),
                         &MacroSchedule::TimeEnding),
                 {.Name = QStringLiteral("LastRun"),
                  .Type = PropertyType::Date,
                  .Help = QStringLiteral("When the macro was last executed."),
                  .Get = [](MacroSchedule &s) -> QVariant { return LastRunText(s.LastRun); },
                  .ReadOnly = true}},
        .ShowErrors = MsgBox::OKOnly};
    return table;
}

bool MacroSchedule::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // In the order of storedColumns(), which names the column for each value.
    const SqlParams values = {Current().UserId(),
                              MacroName,
                              Interval,
                              IntervalUnit,
                              ScheduleUnit,
                              storedDateTime(TimeStarting),
                              storedDateTime(TimeEnding),
                              storedDateTime(LastRun),
                              Scheduled};
    QString failure;
    {
        DBConnection::Transaction saving(*db);
        // Saved inside a command's transaction, the schedule keeps a new id and stays clean
        // only once that commits.
        UndoSaveOnRollback(*db, *this, RecId, m_dirty, RecId);
        // The checks run in this order and stop at the first failure, so the schedule becomes
        // clean only once its row is written and committed.
        if (saving.Active() &&
            WriteOwnRow(*db, MacroScheduleTable(), storedColumns(), values, RecId) &&
            saving.Commit()) {
            m_dirty = false;
            return true;
        }
        // Put together while the transaction still exists, but kept in a variable outside the
        // block so that it can be shown afterwards.
        failure =
            NotWrittenMessage(*db, QStringLiteral("The schedule %1 was not saved").arg(Naming()),
                              QStringLiteral("The schedule %1 could not be saved.").arg(Naming()));
    }
    // Told once the transaction has ended, so that the database is not held meanwhile.
    MsgBoxShow(failure, MsgBox::Exclamation);
    return false;
}

bool MacroSchedule::Delete()
{
    DBConnection *db = G().MainConnection.get();
    // A schedule without a row counts as deleted, even without a connection; one with a row gives
    // false when there is no connection.
    if (RecId == 0 || !db)
        return RecId == 0;
    const QString failure =
        DeleteOwnRow(*db, MacroScheduleTable(), RecId,
                     QStringLiteral("The schedule %1 was not deleted").arg(Naming()));
    if (failure.isEmpty())
        return true;
    MsgBoxShow(failure, MsgBox::Exclamation);
    return false;
}

void MacroSchedule::Read()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return;
    auto rows = db->GetRecordset(QStringLiteral("SELECT * FROM \"MacroSchedule\" WHERE \"Id\" = ?"),
                                 {RecId});
    // A failed query leaves the schedule as it was, its dirty flag included.
    if (!rows)
        return;
    if (rows->next())
        ReadStoredSchedule(StoredRow(*rows), *this);
    m_dirty = false;
}

// Fills the schedule from a row the caller has already fetched. RecId and the dirty flag are left
// to the caller: Read knows the id beforehand and clears the flag afterwards.
void ReadStoredSchedule(const StoredRow &row, MacroSchedule &schedule)
{
    schedule.MacroName = row[QStringLiteral("MacroName")].toString();
    schedule.Interval = row[QStringLiteral("Interval")].toInt();
    schedule.IntervalUnit = row[QStringLiteral("IntervalUnit")].toString();
    schedule.TimeStarting = readDateTime(row[QStringLiteral("TimeStarting")]);
    schedule.TimeEnding = readDateTime(row[QStringLiteral("TimeEnding")]);
    schedule.LastRun = readDateTime(row[QStringLiteral("LastRun")]);
    schedule.Scheduled = row[QStringLiteral("Scheduled")].toBool();
}

} // namespace korvale
