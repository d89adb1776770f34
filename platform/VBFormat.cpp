#include "platform/VB.h"

#include "platform/Error.h"
#include "platform/VBFormatPrivate.h"

#include <QList>
#include <algorithm>
#include <cmath>

// Format(value, pattern): the runtime's numeric and date patterns, with en_US names and
// separators.
namespace korvale::vb {

namespace format {

// ---- Patterns ----

// The runtime's named formats, as the patterns they stand for in en_US.
QString expandNamedPattern(const QString &pattern)
{
    static const std::pair<const char *, const char *> names[] = {
        {"General Date", "c"},
        {"Long Date", "dddddd"},
        {"Medium Date", "dd-mmm-yy"},
        {"Short Date", "ddddd"},
        {"Long Time", "ttttt"},
        {"Medium Time", "hh:mm AM/PM"},
        {"Short Time", "hh:mm"},
        {"Currency", "$#,##0.00;($#,##0.00)"},
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Scientific", "0.00E+00"},
    };
    for (const auto &[name, expansion] : names)
        if (pattern.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(expansion);
    return pattern;
}

// Quoted text ("abc") or an escaped character (\x) at `pos`: its text, with `pos` moved past.
std::optional<QString> readLiteral(const QString &pattern, qsizetype &pos)
{
    if (pattern[pos] == QLatin1Char('\\')) {
        pos = std::min(pos + 2, pattern.size());
        return pattern.mid(pos - 1, 1);
    }
    if (pattern[pos] != QLatin1Char('"'))
        return std::nullopt;
    const qsizetype close = pattern.indexOf(QLatin1Char('"'), pos + 1);
    const qsizetype end = close < 0 ? pattern.size() : close;
    const QString text = pattern.mid(pos + 1, end - pos - 1);
    pos = std::min(end + 1, pattern.size());
    return text;
}

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

bool hasDigitPlaceholder(const QString &pattern)
{
    for (qsizetype pos = 0; pos < pattern.size();) {
        if (readLiteral(pattern, pos))
            continue;
        if (isDigitPlaceholder(pattern[pos++]))
            return true;
    }
    return false;
}

// ---- Numbers as decimal digits ----

// A number as decimal digits: |value| is 0.<digits> x 10^point, the digits without leading or
// trailing zeros (none at all for zero).
struct Decimal
{
    bool negative = false;
    QString digits;
    int point = 0;
};

// The digits of a number's text as CStr and QString::number write it ("-1.5", "1.2E+20").
std::optional<Decimal> decimalOf(const QString &text)
{
    Decimal number;
    qsizetype pos = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    number.negative = pos == 1;
    qsizetype pointAt = -1;
    for (; pos < text.size(); ++pos) {
        if (text[pos] == QLatin1Char('.'))
            pointAt = number.digits.size();
        else if (text[pos].isDigit())
            number.digits += text[pos];
        else
            break;
    }
    int exponent = 0;
    if (pos < text.size()) {
        bool ok = text[pos] == QLatin1Char('E');
        if (ok)
            exponent = text.mid(pos + 1).toInt(&ok);
        if (!ok)
            return std::nullopt; // "1.#INF" and the like
    }
    number.point = int(pointAt < 0 ? number.digits.size() : pointAt) + exponent;
    while (number.digits.startsWith(QLatin1Char('0'))) {
        number.digits.remove(0, 1);
        --number.point;
    }
    while (number.digits.endsWith(QLatin1Char('0')))
        number.digits.chop(1);
    if (number.digits.isEmpty())
        number.point = 0;
    return number;
}

// Keeps the first `count` digits, rounding the rest half away from zero as Format does.
void keepDigits(Decimal &number, int count)
{
    if (count >= number.digits.size())
        return;
    const bool up = count >= 0 && number.digits[count] >= QLatin1Char('5');
    number.digits.truncate(std::max(count, 0));
    if (up) {
        while (number.digits.endsWith(QLatin1Char('9')))
            number.digits.chop(1);
        if (number.digits.isEmpty()) {
            number.digits = QStringLiteral("1");
            ++number.point;
        } else {
            QChar &last = number.digits[number.digits.size() - 1];
            last = QChar(last.unicode() + 1);
        }
    }
    while (number.digits.endsWith(QLatin1Char('0')))
        number.digits.chop(1);
    if (number.digits.isEmpty())
        number.point = 0;
}

// The digits before the point ("" below 1).
QString wholeDigits(const Decimal &number)
{
    if (number.digits.isEmpty() || number.point <= 0)
        return {};
    return number.digits.left(number.point).leftJustified(number.point, QLatin1Char('0'));
}

// The first `places` digits after the point.
QString fractionDigits(const Decimal &number, int places)
{
    QString digits;
    for (int i = 0; i < places; ++i) {
        const int index = number.point + i;
        digits +=
            index >= 0 && index < number.digits.size() ? number.digits[index] : QLatin1Char('0');
    }
    return digits;
}

// ---- Numeric patterns ----

// A digit placeholder ('0' shows a zero where there is no digit, '#' nothing) or literal text;
// a ',' placeholder marks a comma of the whole part until resolveCommas decides what it is.
struct Piece
{
    QChar placeholder;
    QString text;
};

int placeholderCount(const QList<Piece> &pieces)
{
    return int(std::count_if(pieces.begin(), pieces.end(), [](const Piece &piece) {
        return isDigitPlaceholder(piece.placeholder);
    }));
}

// One section of a numeric pattern, split at its decimal point and exponent mark.
struct NumberPattern
{
    QList<Piece> whole, fraction, exponent;
    bool hasPoint = false;
    bool grouping = false;  // thousands separators in the whole part
    int thousandsScale = 0; // each trailing comma divides by a thousand
    int percents = 0;       // each "%" multiplies by a hundred
    QString exponentMark;   // "E+", "E-", "e+" or "e-"; empty without an exponent

    bool hasPlaceholders() const
    {
        return placeholderCount(whole) + placeholderCount(fraction) > 0;
    }
};

// A comma between digit placeholders of the whole part turns on grouping; one after the last
// of them divides by a thousand; one before any of them is plain text.
void resolveCommas(NumberPattern &pattern)
{
    QList<Piece> pieces;
    bool placeholderBefore = false;
    for (auto it = pattern.whole.begin(); it != pattern.whole.end(); ++it) {
        if (it->placeholder != QLatin1Char(',')) {
            placeholderBefore = placeholderBefore || isDigitPlaceholder(it->placeholder);
            pieces.append(*it);
            continue;
        }
        const bool placeholderAfter = std::any_of(it + 1, pattern.whole.end(), [](const Piece &p) {
            return isDigitPlaceholder(p.placeholder);
        });
        if (placeholderBefore && placeholderAfter)
            pattern.grouping = true;
        else if (placeholderBefore)
            ++pattern.thousandsScale;
        else
            pieces.append({QChar(), QStringLiteral(",")});
    }
    pattern.whole = pieces;
}

NumberPattern parseNumberPattern(const QString &section)
{
    NumberPattern pattern;
    QList<Piece> *part = &pattern.whole;
    for (qsizetype pos = 0; pos < section.size();) {
        if (const auto literal = readLiteral(section, pos)) {
            part->append({QChar(), *literal});
            continue;
        }
        const QChar c = section[pos++];
        const QChar next = pos < section.size() ? section[pos] : QChar();
        if (isDigitPlaceholder(c)) {
            part->append({c, {}});
        } else if (c == QLatin1Char('.') && part == &pattern.whole) {
            pattern.hasPoint = true;
            part = &pattern.fraction;
        } else if (c == QLatin1Char(',') && part == &pattern.whole) {
            part->append({c, {}}); // grouping, scaling or text: decided once the part is known
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) &&
                   (next == QLatin1Char('+') || next == QLatin1Char('-')) &&
                   part != &pattern.exponent) {
            pattern.exponentMark = QString(c) + next;
            ++pos;
            part = &pattern.exponent;
        } else {
            if (c == QLatin1Char('%'))
                ++pattern.percents;
            part->append({QChar(), QString(c)});
        }
    }
    resolveCommas(pattern);
    return pattern;
}

// Writes whole-number digits through the placeholders, aligned on the right; digits beyond the
// placeholders go before the first of them (or at the end when there is none).
QString fillWhole(const QList<Piece> &pieces, const QString &digits, bool grouping)
{
    const int placeholders = placeholderCount(pieces);
    const int length = int(digits.size());
    QString text;
    // `position` counts digits from the right, from 0: a separator follows positions 3, 6, ...
    const auto writeDigit = [&](QChar digit, int position) {
        text += digit;
        if (grouping && position > 0 && position % 3 == 0)
            text += QLatin1Char(',');
    };
    const auto writeExtraDigits = [&] {
        for (int position = length - 1; position >= placeholders; --position)
            writeDigit(digits[length - 1 - position], position);
    };
    int position = placeholders;
    for (const Piece &piece : pieces) {
        if (!isDigitPlaceholder(piece.placeholder)) {
            text += piece.text;
            continue;
        }
        if (position == placeholders)
            writeExtraDigits();
        --position;
        if (position < length)
            writeDigit(digits[length - 1 - position], position);
        else if (piece.placeholder == QLatin1Char('0'))
            writeDigit(QLatin1Char('0'), position);
    }
    if (placeholders == 0)
        writeExtraDigits();
    return text;
}

// Writes fraction digits through the placeholders, left to right; '#' drops trailing zeros.
QString fillFraction(const QList<Piece> &pieces, const QString &digits)
{
    qsizetype significant = digits.size();
    while (significant > 0 && digits[significant - 1] == QLatin1Char('0'))
        --significant;
    QString text;
    qsizetype index = 0;
    for (const Piece &piece : pieces) {
        if (!isDigitPlaceholder(piece.placeholder)) {
            text += piece.text;
            continue;
        }
        if (piece.placeholder == QLatin1Char('0') || index < significant)
            text += digits[index];
        ++index;
    }
    return text;
}

// The digits before and after the point, through the pattern's placeholders.
QString fillMantissa(const Decimal &number, const NumberPattern &pattern)
{
    QString text = fillWhole(pattern.whole, wholeDigits(number), pattern.grouping);
    if (pattern.hasPoint)
        text += QLatin1Char('.');
    const int fractionPlaces = placeholderCount(pattern.fraction);
    return text + fillFraction(pattern.fraction, fractionDigits(number, fractionPlaces));
}

// The mantissa (with as many whole digits as the pattern has placeholders for) and exponent.
QString formatScientific(Decimal number, const NumberPattern &pattern)
{
    const int wholePlaces = placeholderCount(pattern.whole);
    int exponent = 0;
    if (!number.digits.isEmpty()) {
        keepDigits(number, std::max(1, wholePlaces + placeholderCount(pattern.fraction)));
        exponent = number.point - wholePlaces;
        number.point = wholePlaces;
    }
    QString text = fillMantissa(number, pattern) + pattern.exponentMark[0];
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (pattern.exponentMark[1] == QLatin1Char('+'))
        text += QLatin1Char('+');
    const QString exponentDigits = exponent == 0 ? QString() : QString::number(std::abs(exponent));
    return text + fillWhole(pattern.exponent, exponentDigits, false);
}

// One section applied to a number's magnitude (the sign is the caller's).
QString formatNumberSection(Decimal number, const QString &section)
{
    const NumberPattern pattern = parseNumberPattern(section);
    if (!pattern.hasPlaceholders()) { // text alone, such as a zero section "\z\e\r\o"
        QString text;
        for (const Piece &piece : pattern.whole)
            text += piece.text;
        return text;
    }
    if (!number.digits.isEmpty())
        number.point += 2 * pattern.percents - 3 * pattern.thousandsScale;
    if (!pattern.exponentMark.isEmpty())
        return formatScientific(number, pattern);
    keepDigits(number, number.point + placeholderCount(pattern.fraction));
    return fillMantissa(number, pattern);
}

QStringList splitSections(const QString &pattern)
{
    QStringList sections(1);
    for (qsizetype pos = 0; pos < pattern.size();) {
        const qsizetype start = pos;
        if (readLiteral(pattern, pos)) {
            sections.last() += pattern.mid(start, pos - start);
        } else if (pattern[pos++] == QLatin1Char(';')) {
            sections.append(QString());
        } else {
            sections.last() += pattern[start];
        }
    }
    return sections;
}

// Sections "positive;negative;zero": the negative one shows the magnitude with no sign of its
// own; an empty or missing one falls back to the first, where a negative number gets a "-"
// (even when it rounds to zero, as the runtime writes "-0.00" for -0.001).
QString formatNumber(Decimal number, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    if (number.digits.isEmpty() && sections.size() > 2 && !sections[2].isEmpty())
        return formatNumberSection(number, sections[2]);
    if (number.negative && sections.size() > 1 && !sections[1].isEmpty())
        return formatNumberSection(number, sections[1]);
    const QString text = formatNumberSection(number, sections[0]);
    return number.negative ? QLatin1Char('-') + text : text;
}

// ---- Values ----

bool isWholeNumberType(int typeId)
{
    static constexpr int types[] = {QMetaType::Int,   QMetaType::UInt,     QMetaType::Long,
                                    QMetaType::ULong, QMetaType::LongLong, QMetaType::ULongLong,
                                    QMetaType::Short, QMetaType::UShort};
    return std::find(std::begin(types), std::end(types), typeId) != std::end(types);
}

// The number a value stands for: dates as day numbers, True as -1, text read as en_US.
std::optional<double> numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
        return ParseNumber(value.toString());
    case QMetaType::QDate:
        if (value.toDate().isValid())
            return DateToDayNumber(value.toDate());
        return std::nullopt;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            return DateTimeToDayNumber(value.toDateTime());
        return std::nullopt;
    case QMetaType::QTime:
        if (value.toTime().isValid())
            return value.toTime().msecsSinceStartOfDay() / 86400000.0;
        return std::nullopt;
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    default:
        if (isWholeNumberType(value.typeId()))
            return value.toDouble();
        return std::nullopt;
    }
}

// The decimal text a number is formatted from: a Single's 7 digits, all the digits of a whole
// number, 15 digits of anything else (so 1.005 is exactly 1.005 and rounds up).
QString digitsTextOf(const QVariant &value, double number)
{
    if (value.typeId() == QMetaType::Float)
        return CStr(value.toFloat());
    if (isWholeNumberType(value.typeId()))
        return value.toString();
    return CStr(number);
}

// A value that is not a number or a date: text comes back unchanged, anything else empty.
QString unconverted(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString formatAsNumber(const QVariant &value, const QString &pattern)
{
    const auto number = numberOf(value);
    if (!number)
        return unconverted(value);
    const QString text = digitsTextOf(value, *number);
    const auto decimal = decimalOf(text);
    return decimal ? formatNumber(*decimal, pattern) : text;
}

} // namespace format

QString Format(const QVariant &value, const QString &pattern)
{
    const QString expanded = format::expandNamedPattern(pattern);
    if (expanded.isEmpty())
        return CStr(value);
    if (format::isDatePattern(expanded))
        return format::formatAsDate(value, expanded);
    return format::formatAsNumber(value, expanded);
}

} // namespace korvale::vb
