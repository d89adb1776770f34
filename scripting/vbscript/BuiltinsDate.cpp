/*
 * Reads, builds and shifts dates and times of day. An argument is converted to a day number and
 * split into a Moment, the calendar work is done on Qt's date and time types, and dateValue checks
 * the year and turns the result back into a day number. DateAdd, DateDiff and DatePart share one
 * set of interval names and each switch on it. Functions that take a date test it for Null before
 * momentOf converts it.
 */
#include "platform/VB.h"
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

#include <QDateTime>
#include <cmath>

// Date functions on day numbers (day 0 is 30 December 1899, the time of day the fraction).
namespace korvale::vbscript {

namespace {

// A date value split into its calendar day and time of day, so that each can be changed without
// the other.
struct Moment
{
    QDate Date;
    QTime Time;
};

Moment momentOf(const Value &value)
{
    const auto [date, time] = vb::SplitDayNumber(ToDate(value));
    return {date, time};
}

// A date value from a date and time of day, both taken as wall-clock values.
Value dateValue(const QDate &date, const QTime &time)
{
    // The one range check for computed dates: arithmetic that leaves the years 100 to 9999, or
    // gives an invalid date, ends here as an error.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        Raise(ErrorNumber::InvalidProcedureCall);
    // UTC has no daylight saving, so no time of day is skipped or repeated and the wall-clock
    // values come through unchanged.
    return Value::Date(vb::DateTimeToDayNumber(QDateTime(date, time, Qt::UTC)));
}

enum class Interval
{
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    // One day to DateAdd, a span of seven days to DateDiff, and the place in the week to DatePart.
    Weekday,
    Week,
    Hour,
    Minute,
    Second,
};

Interval intervalOf(const Value &value)
{
    // The month is "m" and the minute "n". The whole text has to match, in either case.
    static const std::pair<const char *, Interval> names[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    const QString text = ToString(value);
    for (const auto &[name, interval] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return interval;
    Raise(ErrorNumber::InvalidProcedureCall);
}

// The first day of the week: 1 (Sunday) to 7 (Saturday); 0, the system's, is Sunday.
int firstDayOf(const Value *value)
{
    const int first = value ? ArgumentInRange(*value, 0, 7) : 1;
    return first == 0 ? 1 : first;
}

// The day's place in the week that starts on firstDay, from 1.
int weekday(const QDate &date, int firstDay)
{
    // Qt counts Monday as 1 and Sunday as 7; this makes Sunday 1, Monday 2 and Saturday 7.
    const int fromSunday = date.dayOfWeek() % 7 + 1;
    // Adding 7 keeps the remainder from going negative: a Sunday (1) in a week that starts on
    // Monday (2) gives 6 % 7 + 1 = 7.
    return (fromSunday - firstDay + 7) % 7 + 1;
}

// The week of the year: week 1 holds 1 January, or (firstWeek 2) at least four days of the
// year, or (firstWeek 3) is the first whole week.
int weekOfYear(const QDate &date, int firstDay, int firstWeek)
{
    // The days of 1 January's week that still belong to the old year. In 2025, with weeks from
    // Sunday, 1 January is a Wednesday, so this is 3: 4 January gives 6 / 7 + 1 = 1 and 5 January
    // gives 7 / 7 + 1 = 2.
    const int before = weekday(QDate(date.year(), 1, 1), firstDay) - 1;
    int week = (date.dayOfYear() - 1 + before) / 7 + 1;
    // More than three old days leave fewer than four of the new year, so that week is not counted
    // as week 1.
    if ((firstWeek == 3 && before > 0) || (firstWeek == 2 && before > 3))
        --week;
    // A day before week 1 belongs to the last week of the year before, found through that year's
    // 31 December.
    if (week == 0)
        return weekOfYear(QDate(date.year() - 1, 12, 31), firstDay, firstWeek);
    return week;
}

// Whole seconds on one continuous scale, so two moments can be compared across days.
qint64 secondsOf(const Moment &moment)
{
    return moment.Date.toJulianDay() * 86400 + moment.Time.msecsSinceStartOfDay() / 1000;
}

// Division in C++ rounds toward zero; this rounds down, so -1 / 86400 gives -1 and not 0.
qint64 floorDivide(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

Value Now(Runtime &, const Value *, int)
{
    // Date and time come from one reading, so midnight cannot fall between them. The milliseconds
    // are dropped below.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    return dateValue(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

Value Today(Runtime &, const Value *, int)
{
    return dateValue(QDate::currentDate(), QTime(0, 0));
}

Value TimeOfDay(Runtime &, const Value *, int)
{
    const QTime time = QTime::currentTime();
    // The time as a fraction of a day of 86400000 milliseconds, on day 0: noon is 0.5.
    return Value::Date(QTime(time.hour(), time.minute(), time.second()).msecsSinceStartOfDay() /
                       86400000.0);
}

// DateSerial(year, month, day): months and days beyond their range carry over; two-digit
// years are 2000-2029 and 1930-1999.
Value DateSerial(Runtime &, const Value *args, int)
{
    int year = ArgumentInRange(args[0], -32768, 32767);
    const int month = ArgumentInRange(args[1], -1000000, 1000000);
    const int day = ArgumentInRange(args[2], -10000000, 10000000);
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Tests the year as given, before months and days carry: year 10000 fails even with a month of
    // 0. Negative years end here too.
    if (year < 100 || year > 9999)
        Raise(ErrorNumber::InvalidProcedureCall);
    // Months are added to 1 January, so no day is cut to a shorter month, and the days follow.
    // DateSerial(2024, 14, 0) goes to 1 February 2025, then back to 31 January.
    return dateValue(QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1), QTime(0, 0));
}

// TimeSerial(hour, minute, second): hours, minutes and seconds beyond their range carry
// over, into the days before and after too.
Value TimeSerial(Runtime &, const Value *args, int)
{
    const qint64 seconds = qint64(ArgumentInRange(args[0], -32768, 32767)) * 3600 +
                           qint64(ArgumentInRange(args[1], -32768, 32767)) * 60 +
                           ArgumentInRange(args[2], -32768, 32767);
    // Rounded down so that the rest is a time from 0 to 86399 seconds: TimeSerial(0, 0, -1) gives
    // day -1 and 23:59:59.
    const qint64 day = floorDivide(seconds, 86400);
    return dateValue(vb::ZeroDate().addDays(day),
                     QTime::fromMSecsSinceStartOfDay(int(seconds - day * 86400) * 1000));
}

// DateValue and TimeValue: the date, or the time of day, of a date or a date text.
Value DateValue(Runtime &, const Value *args, int)
{
    if (args[0].IsNull())
        return Value::Null();
    return dateValue(momentOf(args[0]).Date, QTime(0, 0));
}

Value TimeValue(Runtime &, const Value *args, int)
{
    if (args[0].IsNull())
        return Value::Null();
    return Value::Date(momentOf(args[0]).Time.msecsSinceStartOfDay() / 86400000.0);
}

Value Timer(Runtime &, const Value *, int)
{
    return Value::Single(SecondsSinceMidnight());
}

// MonthName(month[, abbreviate]) and WeekdayName(day[, abbreviate[, firstDay]]), in English;
// the day counts from the first day of the week.
Value MonthName(Runtime &, const Value *args, int count)
{
    const int month = ArgumentInRange(args[0], 1, 12);
    return Value::String(vb::MonthName(month, count > 1 && ToBoolean(args[1])));
}

Value WeekdayName(Runtime &, const Value *args, int count)
{
    const int day = ArgumentInRange(args[0], 1, 7);
    const bool abbreviated = count > 1 && ToBoolean(args[1]);
    const int first = firstDayOf(Optional(args, count, 2));
    // Turns the place in the week back into a day counted from Sunday: with Monday (2) first, day
    // 1 gives 2 and day 7 gives 1.
    return Value::String(vb::WeekdayName((day - 1 + first - 1) % 7 + 1, abbreviated));
}

// The part is a template argument, so each instance is a plain function that fits the table.
template <int (*Part)(const Moment &)> Value datePart(Runtime &, const Value *args, int)
{
    if (args[0].IsNull())
        return Value::Null();
    return Value::Integer(qint16(Part(momentOf(args[0]))));
}

int yearOf(const Moment &m)
{
    return m.Date.year();
}
int monthOf(const Moment &m)
{
    return m.Date.month();
}
int dayOf(const Moment &m)
{
    return m.Date.day();
}
int hourOf(const Moment &m)
{
    return m.Time.hour();
}
int minuteOf(const Moment &m)
{
    return m.Time.minute();
}
int secondOf(const Moment &m)
{
    return m.Time.second();
}

Value Weekday(Runtime &, const Value *args, int count)
{
    // Checked before the Null test, so a first day out of range fails even for a Null date.
    const int firstDay = firstDayOf(Optional(args, count, 1));
    if (args[0].IsNull())
        return Value::Null();
    return Value::Integer(qint16(weekday(momentOf(args[0]).Date, firstDay)));
}

// DateAdd(interval, number, date): the number is rounded to a whole one first; a Null date
// gives Null.
Value DateAdd(Runtime &, const Value *args, int)
{
    const Interval interval = intervalOf(args[0]);
    const double rounded = vb::Round(ToDouble(args[1]));
    // Keeps the conversion to qint64 and the products with 3, 7 and 3600 below within 64 bits.
    if (std::fabs(rounded) > 1e12)
        Raise(ErrorNumber::InvalidProcedureCall);
    if (args[2].IsNull())
        return Value::Null();
    const qint64 n = qint64(rounded);
    Moment m = momentOf(args[2]);
    switch (interval) {
    case Interval::Year:
        // The clamp keeps the cast to int from wrapping. A shift of 10000 years, or 120000 months
        // below, leaves the accepted years from any date in them, so dateValue still raises.
        m.Date = m.Date.addYears(int(std::clamp<qint64>(n, -10000, 10000)));
        break;
    case Interval::Quarter:
        m.Date = m.Date.addMonths(int(std::clamp<qint64>(3 * n, -120000, 120000)));
        break;
    case Interval::Month:
        // Qt cuts the day to the length of the new month: 31 January 2024 plus one month is 29
        // February.
        m.Date = m.Date.addMonths(int(std::clamp<qint64>(n, -120000, 120000)));
        break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        m.Date = m.Date.addDays(n);
        break;
    case Interval::Week:
        m.Date = m.Date.addDays(7 * n);
        break;
    default: {
        const qint64 unit = interval == Interval::Hour     ? 3600
                            : interval == Interval::Minute ? 60
                                                           : 1;
        // Date and time move together, so that hours past midnight carry into the date.
        const QDateTime moved = QDateTime(m.Date, m.Time, Qt::UTC).addSecs(n * unit);
        m = {moved.date(), moved.time()};
        break;
    }
    }
    return dateValue(m.Date, m.Time);
}

// DateDiff(interval, date1, date2[, firstDay]): how many interval boundaries lie between.
Value DateDiff(Runtime &, const Value *args, int count)
{
    const Interval interval = intervalOf(args[0]);
    const int firstDay = firstDayOf(Optional(args, count, 3));
    if (args[1].IsNull() || args[2].IsNull())
        return Value::Null();
    const Moment a = momentOf(args[1]);
    const Moment b = momentOf(args[2]);
    qint64 result = 0;
    switch (interval) {
    case Interval::Year:
        // Only the year numbers count: 31 December to 1 January is one year.
        result = b.Date.year() - a.Date.year();
        break;
    case Interval::Quarter:
        // Quarters on one running count: December 2023 is 8095 and January 2024 is 8096, so the
        // difference is 1.
        result = (b.Date.year() * 4 + (b.Date.month() - 1) / 3) -
                 (a.Date.year() * 4 + (a.Date.month() - 1) / 3);
        break;
    case Interval::Month:
        result = (b.Date.year() * 12 + b.Date.month()) - (a.Date.year() * 12 + a.Date.month());
        break;
    case Interval::DayOfYear:
    case Interval::Day:
        result = a.Date.daysTo(b.Date);
        break;
    case Interval::Weekday:
        // Full spans of seven days, whatever day the week starts on.
        result = a.Date.daysTo(b.Date) / 7;
        break;
    case Interval::Week: {
        // Both dates go back to the start of their week, so Saturday to the next day is one week
        // when weeks start on Sunday, though "w" gives 0.
        const QDate startA = a.Date.addDays(1 - weekday(a.Date, firstDay));
        const QDate startB = b.Date.addDays(1 - weekday(b.Date, firstDay));
        result = startA.daysTo(startB) / 7;
        break;
    }
    default: {
        const qint64 unit = interval == Interval::Hour     ? 3600
                            : interval == Interval::Minute ? 60
                                                           : 1;
        // Each side is cut to its unit before subtracting, so 10:59 to 11:00 is one hour.
        result = floorDivide(secondsOf(b), unit) - floorDivide(secondsOf(a), unit);
        break;
    }
    }
    return WholeNumber(double(result));
}

// DatePart(interval, date[, firstDay[, firstWeek]])
Value DatePart(Runtime &, const Value *args, int count)
{
    const Interval interval = intervalOf(args[0]);
    const int firstDay = firstDayOf(Optional(args, count, 2));
    const Value *firstWeekArg = Optional(args, count, 3);
    const int firstWeek = firstWeekArg ? ArgumentInRange(*firstWeekArg, 0, 3) : 1;
    if (args[1].IsNull())
        return Value::Null();
    const Moment m = momentOf(args[1]);
    switch (interval) {
    case Interval::Year:
        return Value::Integer(qint16(m.Date.year()));
    case Interval::Quarter:
        return Value::Integer(qint16((m.Date.month() - 1) / 3 + 1));
    case Interval::Month:
        return Value::Integer(qint16(m.Date.month()));
    case Interval::DayOfYear:
        return Value::Integer(qint16(m.Date.dayOfYear()));
    case Interval::Day:
        return Value::Integer(qint16(m.Date.day()));
    case Interval::Weekday:
        return Value::Integer(qint16(weekday(m.Date, firstDay)));
    case Interval::Week:
        // A first week of 0 is treated as 1, the week that holds 1 January.
        return Value::Integer(qint16(weekOfYear(m.Date, firstDay, firstWeek == 0 ? 1 : firstWeek)));
    case Interval::Hour:
        return Value::Integer(qint16(m.Time.hour()));
    case Interval::Minute:
        return Value::Integer(qint16(m.Time.minute()));
    case Interval::Second:
        return Value::Integer(qint16(m.Time.second()));
    }
    return {};
}

} // namespace

float SecondsSinceMidnight()
{
    // The whole-number division drops the last digit of the milliseconds: 1239 becomes 123, then
    // 1.23.
    return float(QTime::currentTime().msecsSinceStartOfDay() / 10) / 100.0f;
}

// Date and Time run Today and TimeOfDay. Where the two counts differ, the function tests count
// itself for the optional arguments.
const Builtin DateBuiltins[] = {
    {"Now", 0, 0, Now},
    {"Date", 0, 0, Today},
    {"Time", 0, 0, TimeOfDay},
    {"DateSerial", 3, 3, DateSerial},
    {"TimeSerial", 3, 3, TimeSerial},
    {"DateValue", 1, 1, DateValue},
    {"TimeValue", 1, 1, TimeValue},
    {"Timer", 0, 0, Timer},
    {"MonthName", 1, 2, MonthName},
    {"WeekdayName", 1, 3, WeekdayName},
    {"Year", 1, 1, datePart<yearOf>},
    {"Month", 1, 1, datePart<monthOf>},
    {"Day", 1, 1, datePart<dayOf>},
    {"Hour", 1, 1, datePart<hourOf>},
    {"Minute", 1, 1, datePart<minuteOf>},
    {"Second", 1, 1, datePart<secondOf>},
    {"Weekday", 1, 2, Weekday},
    {"DateAdd", 3, 3, DateAdd},
    {"DateDiff", 3, 4, DateDiff},
    {"DatePart", 2, 4, DatePart},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
