#include "platform/VB.h"

#include "platform/Error.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace korvale::vb {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double MsecsPerDay = 86400000.0;
// Beyond this a double holds no fraction, so there is nothing left to round.
constexpr double FirstWholeOnly = 4503599627370496.0; // 2^52

[[noreturn]] void raiseOverflow()
{
    throw Error(ErrorNumber::Overflow);
}

// ---- Rounding ----

double roundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double fraction = value - whole; // exact for any double below 2^52
    if (fraction > 0.5)
        return whole + 1;
    if (fraction < 0.5)
        return whole;
    return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

// Round to no digits, as roundHalfEven does, without its branches on the fraction: the
// default rounding mode (which the program never changes) rounds halves to even. A zero keeps
// roundHalfEven's sign: positive unless the value is -0. A value too large to have a fraction
// (or not finite) stays as it is.
double roundWhole(double value)
{
    if (!(std::fabs(value) < FirstWholeOnly))
        return value;
    const double rounded = std::nearbyint(value);
    return rounded != 0 || value == 0 ? rounded : 0.0;
}

// 10 to the power of `digits` (0 or more). The powers up to 10^22 are exact doubles, read from
// a table; a larger one is rounded as std::pow rounds it.
double powerOfTen(int digits)
{
    static constexpr double Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int Count = int(std::size(Exact));
    return digits < Count ? Exact[digits] : std::pow(10.0, digits);
}

// ---- Decimal text to double ----

// Which number texts a reader accepts beyond a sign, digits, a point and an "E" exponent.
enum class NumberSyntax
{
    Val,  // also a "D" exponent, as in "1D3"
    Text, // also thousands separators between digits of the whole part, as in "1,234"
};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Copies the digits from `pos` to `out`; returns where they end.
qsizetype readDigits(const QString &text, qsizetype pos, bool separators, std::string &out)
{
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            out += char(c.unicode());
            continue;
        }
        const bool separator = separators && c == QLatin1Char(',') && pos > 0 &&
                               isAsciiDigit(text[pos - 1]) && pos + 1 < text.size() &&
                               isAsciiDigit(text[pos + 1]);
        if (!separator)
            break;
    }
    return pos;
}

// An exponent at `pos` ("E-5"), copied to `out` as "e-5"; a mark without digits is not part of
// the number. Returns where the number ends.
qsizetype readExponent(const QString &text, qsizetype pos, NumberSyntax syntax, std::string &out)
{
    if (pos >= text.size())
        return pos;
    const QChar mark = text[pos].toUpper();
    if (mark != QLatin1Char('E') && !(mark == QLatin1Char('D') && syntax == NumberSyntax::Val))
        return pos;
    std::string exponent = "e";
    qsizetype digits = pos + 1;
    if (digits < text.size() &&
        (text[digits] == QLatin1Char('+') || text[digits] == QLatin1Char('-'))) {
        if (text[digits] == QLatin1Char('-'))
            exponent += '-';
        ++digits;
    }
    const qsizetype end = readDigits(text, digits, false, exponent);
    if (end == digits)
        return pos;
    out += exponent;
    return end;
}

struct ScannedNumber
{
    std::string text;  // the number as from_chars reads it: [-]digits[.digits][e[-]digits]
    qsizetype end = 0; // where the number ends in the scanned text
};

// The decimal number at the start of `text`, if it starts with one.
std::optional<ScannedNumber> scanDecimal(const QString &text, NumberSyntax syntax)
{
    ScannedNumber number;
    qsizetype pos = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) {
        if (text[0] == QLatin1Char('-'))
            number.text += '-';
        ++pos;
    }
    pos = readDigits(text, pos, syntax == NumberSyntax::Text, number.text);
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        number.text += '.';
        pos = readDigits(text, pos + 1, false, number.text);
    }
    if (number.text.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    number.end = readExponent(text, pos, syntax, number.text);
    return number;
}

// Whether a decimal text that a double cannot hold is too large for one (else too small).
bool isTooLarge(std::string_view text)
{
    const auto mark = std::min(text.find('e'), text.size());
    const auto mantissa = text.substr(0, mark);
    const auto exponentText = text.substr(std::min(mark + 1, text.size()));
    long long exponent = 0;
    if (!exponentText.empty() &&
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent)
                .ec != std::errc())
        return !exponentText.starts_with('-'); // more exponent digits than any count holds
    // The power of ten just above the first significant digit: 3 for "123.4", -1 for "0.05".
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false; // zero, whatever its exponent
    const long long magnitude =
        first < point ? (long long)(point - first) : -(long long)(first - point - 1);
    // The sum saturates: an exponent near the limits of a count is beyond any double anyway.
    long long power = 0;
    if (__builtin_add_overflow(magnitude, exponent, &power))
        return exponent > 0;
    return power > 0;
}

// The double nearest to a scanned number; too small a number is 0, too large none.
std::optional<double> toDouble(const std::string &text)
{
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
        return value;
    if (isTooLarge(text))
        return std::nullopt;
    return 0.0;
}

// The number a whole text holds between blanks, as CDbl reads it.
std::optional<ScannedNumber> scanWholeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    auto number = scanDecimal(trimmed, NumberSyntax::Text);
    if (!number || number->end != trimmed.size())
        return std::nullopt;
    return number;
}

// ---- Val's "&H" and "&O" numbers ----

int radixDigit(QChar c, int radix)
{
    const char16_t u = c.toUpper().unicode();
    const int digit = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : 99;
    return digit < radix ? digit : -1;
}

// "&H1F", "&O17": up to 16 bits read as an Integer and more as a Long, both signed (so
// "&HFFFF" is -1), unless a trailing "&" asks for a Long; beyond 32 bits is an overflow.
double radixValue(const QString &text)
{
    const QChar kind = text.size() > 1 ? text[1].toUpper() : QChar();
    const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (radix == 0)
        return 0;
    quint64 value = 0;
    qsizetype pos = 2;
    for (int digit; pos < text.size() && (digit = radixDigit(text[pos], radix)) >= 0; ++pos) {
        value = value * radix + quint64(digit);
        if (value > 0xFFFFFFFFu)
            raiseOverflow();
    }
    const bool asLong = pos < text.size() && text[pos] == QLatin1Char('&');
    if (value <= 0xFFFFu && !asLong)
        return qint16(quint16(value));
    return qint32(quint32(value));
}

// ---- Dates ----

// The runtime's years 0-29 are 2000-2029 and 30-99 are 1930-1999 when written with two digits.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

QDate dateInRange(int year, int month, int day)
{
    if (year < 100 || year > 9999)
        return {};
    return QDate(year, month, day);
}

// The month (1 to 12) an English word names, in full or by its first three letters, in any
// letter case; 0 for any other word.
int monthNumber(const QString &word)
{
    const QLocale english = QLocale::c();
    for (int month = 1; month <= 12; ++month)
        for (const auto length : {QLocale::LongFormat, QLocale::ShortFormat})
            if (word.compare(english.monthName(month, length), Qt::CaseInsensitive) == 0)
                return month;
    return 0;
}

// Whether an English word names the day of the week of `date`, in full or by its first
// three letters, in any letter case.
bool namesWeekday(const QString &word, const QDate &date)
{
    const QLocale english = QLocale::c();
    for (const auto length : {QLocale::LongFormat, QLocale::ShortFormat})
        if (word.compare(english.dayName(date.dayOfWeek(), length), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isWord(const QString &token)
{
    return !token.isEmpty() && token[0].isLetter();
}

// A date with the month by name: "Jan 5, 2024", "January 5 2024", "Jan-05-2024" (month first),
// "5 January 2024", "5-Jan-24" (day first), the year optional (then the current one), after an
// optional day of the week that agrees with the date ("Friday, January 5, 2024").
QDate namedMonthDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(?:([A-Za-z]+),\s*)?([A-Za-z]+|[0-9]{1,2})(\s+|-)([A-Za-z]+|[0-9]{1,2}))"
                       R"((?:(\s*,\s*|\s+|-)([0-9]{1,4}))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const QString first = match.captured(2);
    const QString second = match.captured(4);
    const bool monthFirst = isWord(first);
    if (monthFirst == isWord(second))
        return {}; // two month names or none
    const bool hyphens = match.captured(3) == QLatin1String("-");
    const QString yearSeparator = match.captured(5);
    if (match.hasCaptured(6) && (hyphens != (yearSeparator == QLatin1String("-")) ||
                                 (!monthFirst && yearSeparator.contains(QLatin1Char(',')))))
        return {};
    const int month = monthNumber(monthFirst ? first : second);
    const int day = (monthFirst ? second : first).toInt();
    const int year =
        match.hasCaptured(6) ? fullYear(match.captured(6)) : QDate::currentDate().year();
    const QDate date = month == 0 ? QDate() : dateInRange(year, month, day);
    if (match.hasCaptured(1) && date.isValid() && !namesWeekday(match.captured(1), date))
        return {};
    return date;
}

// "M/d/y" or "y-M-d" (either separator, the same one twice), or a date with the month by name.
QDate datePart(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^([0-9]{1,4})([/-])([0-9]{1,2})\2([0-9]{1,4})$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return namedMonthDate(text);
    const QString first = match.captured(1);
    const QString second = match.captured(3);
    const QString third = match.captured(4);
    if (first.size() >= 3)
        return third.size() <= 2 ? dateInRange(first.toInt(), second.toInt(), third.toInt())
                                 : QDate();
    return dateInRange(fullYear(third), first.toInt(), second.toInt());
}

// Captures 2-5: "h:mm", "h:mm:ss", with an optional AM or PM.
QTime timePart(const QRegularExpressionMatch &match)
{
    int hour = match.captured(2).toInt();
    const QString half = match.captured(5).toUpper();
    if (!half.isEmpty()) {
        if (hour > 12)
            return {};
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(hour, match.captured(3).toInt(), match.captured(4).toInt());
}

// ---- Number text ----

// "1.234568e+06" from to_chars as its digits without trailing zeros and the power of ten of
// the first one.
std::pair<QString, int> scientificDigits(std::string_view text)
{
    const auto mark = text.find('e');
    QString digits;
    for (char c : text.substr(0, mark))
        if (c != '.')
            digits += QLatin1Char(c);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    auto exponentText = text.substr(mark + 1);
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    return {digits, exponent};
}

QString plainText(const QString &digits, int exponent)
{
    if (exponent < 0)
        return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const QString whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
    const QString fraction = digits.mid(exponent + 1);
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

QString scientificText(const QString &digits, int exponent)
{
    QString text = digits.left(1);
    if (digits.size() > 1)
        text += QLatin1Char('.') + digits.mid(1);
    text += exponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
    return text + QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
}

// The runtime's text of a number held with `precision` significant digits: rounded to them,
// without trailing zeros, in E notation from 10^precision up and below 10^-4.
QString numberText(double value, int precision)
{
    if (std::isnan(value))
        return std::signbit(value) ? QStringLiteral("-1.#IND") : QStringLiteral("1.#QNAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
    if (value == 0)
        return QStringLiteral("0");
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, precision - 1);
    const auto [digits, exponent] = scientificDigits(std::string_view(buffer, written.ptr));
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= precision || exponent < -4)
        return sign + scientificText(digits, exponent);
    return sign + plainText(digits, exponent);
}

} // namespace

// ---- Day numbers ----

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

double DateToDayNumber(const QDate &date)
{
    return double(ZeroDate().daysTo(date));
}

double DateTimeToDayNumber(const QDateTime &dateTime)
{
    const double days = DateToDayNumber(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MsecsPerDay;
    // Before day 0 the time still runs forward from midnight, so it moves the number down.
    return days < 0 ? days - fraction : days + fraction;
}

std::pair<QDate, QTime> SplitDayNumber(double dayNumber)
{
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e8)
        return {};
    double whole = std::trunc(dayNumber);
    qint64 seconds = qRound64(std::fabs(dayNumber - whole) * SecondsPerDay);
    if (seconds == qint64(SecondsPerDay)) { // rounds up to the next midnight
        whole += dayNumber < 0 ? -1 : 1;
        seconds = 0;
    }
    const QDate date = ZeroDate().addDays(qint64(whole));
    if (date < QDate(100, 1, 1) || date > QDate(9999, 12, 31))
        return {};
    return {date, QTime::fromMSecsSinceStartOfDay(int(seconds * 1000))};
}

QDate DayNumberToDate(double dayNumber)
{
    return SplitDayNumber(std::trunc(dayNumber)).first;
}

QDateTime DayNumberToDateTime(double dayNumber)
{
    const auto [date, time] = SplitDayNumber(dayNumber);
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

// ---- Rounding and conversions ----

double Round(double value, int digits)
{
    if (digits < 0)
        throw Error(ErrorNumber::InvalidProcedureCall);
    // The runtime scales the binary value and rounds the product, so 2.345 (just below the
    // half) still rounds as a half: 2.345 * 100 is exactly 234.5 as a double.
    if (digits == 0)
        return roundWhole(value);
    const double scale = powerOfTen(digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= FirstWholeOnly)
        return value;
    return roundHalfEven(scaled) / scale;
}

qint16 CInt(double value)
{
    const double rounded = roundWhole(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) // NaN fails too
        raiseOverflow();
    return qint16(rounded);
}

qint32 CLng(double value)
{
    const double rounded = roundWhole(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        raiseOverflow();
    return qint32(rounded);
}

double Val(const QString &text)
{
    // Blanks, tabs and line feeds do not count anywhere: Val("1 2 3") is 123.
    QString compact;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            compact += c;
    if (compact.startsWith(QLatin1Char('&')))
        return radixValue(compact);
    const auto number = scanDecimal(compact, NumberSyntax::Val);
    if (!number)
        return 0;
    const auto value = toDouble(number->text);
    if (!value)
        raiseOverflow();
    return *value;
}

std::optional<double> ParseNumber(const QString &text)
{
    const auto number = scanWholeText(text);
    if (!number)
        return std::nullopt;
    return toDouble(number->text);
}

long NumberTextError(const QString &text)
{
    const auto number = scanWholeText(text);
    return number && !toDouble(number->text) ? ErrorNumber::Overflow : ErrorNumber::TypeMismatch;
}

std::optional<bool> ParseBoolean(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = ParseNumber(trimmed))
        return *number != 0;
    return std::nullopt;
}

std::optional<QDateTime> ParseDate(const QString &text)
{
    // A date, a time after it, or a time alone (a time of day 0).
    static const QRegularExpression form(QStringLiteral(
        R"(^(.*?)(?:(?:^|\s+)([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?\s*([AaPp][Mm])?)?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = form.match(trimmed);
    if (trimmed.isEmpty() || !match.hasMatch())
        return std::nullopt;
    const QString dateText = match.captured(1);
    const QDate date = dateText.isEmpty() ? ZeroDate() : datePart(dateText);
    const QTime time = match.hasCaptured(2) ? timePart(match) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// ---- Text forms ----

QString CStr(float value)
{
    return numberText(value, 7);
}

QString CStr(double value)
{
    return numberText(value, 15);
}

QString CStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The general date form: the date, the time, or both, whichever is not zero (day 0 with no
// time is "12:00:00 AM", as the runtime writes it); empty for an invalid date.
QString CStr(const QDateTime &value)
{
    return Format(value, QStringLiteral("General Date"));
}

QString CStr(const QDate &value)
{
    return Format(value, QStringLiteral("General Date"));
}

QString ShownDate(const QDate &date)
{
    return date.isValid() ? CStr(date) : QString();
}

QString ShownDate(const QDateTime &date)
{
    return date.isValid() ? CStr(date) : QString();
}

QString CStr(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
        return CStr(value.toFloat());
    case QMetaType::Double:
        return CStr(value.toDouble());
    case QMetaType::Bool:
        return CStr(value.toBool());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return Format(value, QStringLiteral("General Date"));
    default:
        return value.toString(); // whole numbers and text; empty for an empty variant
    }
}

} // namespace korvale::vb
