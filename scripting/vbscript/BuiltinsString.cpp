#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

#include <limits>

// Text functions. Positions count from 1; a Null text gives Null where the runtime does.
namespace korvale::vbscript {

namespace {

constexpr qint32 MaxLong = std::numeric_limits<qint32>::max();
// Longer texts than this are refused with Out of memory.
constexpr qint32 MaxTextLength = 1 << 28;

// The characters 128 to 159 of the Windows code page, whose codes Chr and Asc use.
constexpr char16_t CodePage1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar characterOf(qint32 code)
{
    return code >= 128 && code < 160 ? QChar(CodePage1252[code - 128]) : QChar(char16_t(code));
}

qint32 codeOf(QChar c)
{
    if (c.unicode() < 128 || (c.unicode() >= 160 && c.unicode() < 256))
        return c.unicode();
    for (qint32 i = 0; i < 32; ++i)
        if (CodePage1252[i] == c.unicode())
            return 128 + i;
    return '?';
}

Qt::CaseSensitivity compareMode(const Value *compare)
{
    if (!compare)
        return Qt::CaseSensitive;
    return ArgumentInRange(*compare, 0, 1) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

qint32 length(const Value &value)
{
    return qint32(value.IsString() ? value.AsString().size() : ToString(value).size());
}

Value Len(Runtime &, const Value *args, int)
{
    return args[0].IsNull() ? Value::Null() : Value::Long(length(args[0]));
}

Value Left(Runtime &, const Value *args, int)
{
    const qint32 count = ArgumentInRange(args[1], 0, MaxLong);
    return args[0].IsNull() ? Value::Null() : Value::String(ToString(args[0]).left(count));
}

Value Right(Runtime &, const Value *args, int)
{
    const qint32 count = ArgumentInRange(args[1], 0, MaxLong);
    return args[0].IsNull() ? Value::Null() : Value::String(ToString(args[0]).right(count));
}

Value Mid(Runtime &, const Value *args, int count)
{
    const qint32 start = ArgumentInRange(args[1], 1, MaxLong);
    const qint32 length = count > 2 ? ArgumentInRange(args[2], 0, MaxLong) : -1;
    if (args[0].IsNull())
        return Value::Null();
    return Value::String(ToString(args[0]).mid(start - 1, length));
}

// InStr([start,] text, sought[, compare])
Value InStr(Runtime &, const Value *args, int count)
{
    const bool withStart = count > 2;
    const qint32 start = withStart ? ArgumentInRange(args[0], 1, MaxLong) : 1;
    const Value &text = args[withStart ? 1 : 0];
    const Value &sought = args[withStart ? 2 : 1];
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 3));
    if (text.IsNull() || sought.IsNull())
        return Value::Null();
    const QString haystack = ToString(text);
    if (start > haystack.size())
        return Value::Long(0);
    return Value::Long(qint32(haystack.indexOf(ToString(sought), start - 1, mode) + 1));
}

// InStrRev(text, sought[, start[, compare]]): the last occurrence that starts at or before
// start (-1: the end).
Value InStrRev(Runtime &, const Value *args, int count)
{
    const Value *startArg = Optional(args, count, 2);
    const qint32 start = startArg ? ToLong(*startArg) : -1;
    if (start == 0 || start < -1)
        Raise(ErrorNumber::InvalidProcedureCall);
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 3));
    if (args[0].IsNull() || args[1].IsNull())
        return Value::Null();
    const QString text = ToString(args[0]);
    const QString sought = ToString(args[1]);
    if (start > text.size())
        return Value::Long(0);
    const qsizetype last = start == -1 ? text.size() : start;
    if (sought.isEmpty())
        return Value::Long(qint32(last));
    const qsizetype from = last - sought.size();
    if (from < 0)
        return Value::Long(0);
    return Value::Long(qint32(text.lastIndexOf(sought, from, mode) + 1));
}

// Replace(text, find, with[, start[, count[, compare]]]): the text from start on, with up to
// count replacements (-1: all).
Value Replace(Runtime &, const Value *args, int count)
{
    const Value *startArg = Optional(args, count, 3);
    const Value *countArg = Optional(args, count, 4);
    const qint32 start = startArg ? ArgumentInRange(*startArg, 1, MaxLong) : 1;
    qint32 remaining = countArg ? ArgumentInRange(*countArg, -1, MaxLong) : -1;
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 5));
    const QString text = ToString(args[0]).mid(start - 1);
    const QString find = ToString(args[1]);
    const QString with = ToString(args[2]);
    if (find.isEmpty())
        return Value::String(text);
    QString result;
    qsizetype pos = 0;
    while (remaining != 0) {
        const qsizetype at = text.indexOf(find, pos, mode);
        if (at < 0)
            break;
        result += QStringView(text).mid(pos, at - pos);
        result += with;
        pos = at + find.size();
        if (remaining > 0)
            --remaining;
    }
    result += QStringView(text).mid(pos);
    return Value::String(result);
}

Value Split(Runtime &, const Value *args, int count)
{
    const Value *delimiterArg = Optional(args, count, 1);
    const Value *countArg = Optional(args, count, 2);
    const QString delimiter = delimiterArg ? ToString(*delimiterArg) : QStringLiteral(" ");
    const qint32 limit = countArg ? ArgumentInRange(*countArg, -1, MaxLong) : -1;
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 3));
    const QString text = ToString(args[0]);
    QStringList parts;
    if (!text.isEmpty() && limit != 0) {
        qsizetype pos = 0;
        while (!delimiter.isEmpty() && (limit < 0 || parts.size() + 1 < limit)) {
            const qsizetype at = text.indexOf(delimiter, pos, mode);
            if (at < 0)
                break;
            parts << text.mid(pos, at - pos);
            pos = at + delimiter.size();
        }
        parts << text.mid(pos);
    }
    auto array = NewArray({qint32(parts.size()) - 1});
    for (qsizetype i = 0; i < parts.size(); ++i)
        array->Items[std::size_t(i)] = Value::String(parts[i]);
    return Value::Array(std::move(array));
}

Value Join(Runtime &, const Value *args, int count)
{
    if (args[0].IsNull())
        Raise(ErrorNumber::InvalidUseOfNull);
    if (!args[0].IsArray() || args[0].AsArray()->Upper.size() != 1)
        Raise(ErrorNumber::TypeMismatch);
    const Value *delimiterArg = Optional(args, count, 1);
    const QString delimiter = delimiterArg ? ToString(*delimiterArg) : QStringLiteral(" ");
    QStringList parts;
    for (const Value &item : args[0].AsArray()->Items)
        parts << TextOf(item);
    return Value::String(parts.join(delimiter));
}

template <QString (*Change)(const QString &)> Value changed(Runtime &, const Value *args, int)
{
    return args[0].IsNull() ? Value::Null() : Value::String(Change(ToString(args[0])));
}

QString upper(const QString &text)
{
    return text.toUpper();
}

QString lower(const QString &text)
{
    return text.toLower();
}

qsizetype firstNonBlank(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    return start;
}

qsizetype pastLastNonBlank(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return end;
}

QString trimBoth(const QString &text)
{
    const qsizetype start = firstNonBlank(text);
    return text.mid(start, std::max<qsizetype>(0, pastLastNonBlank(text) - start));
}

QString trimLeft(const QString &text)
{
    return text.mid(firstNonBlank(text));
}

QString trimRight(const QString &text)
{
    return text.left(pastLastNonBlank(text));
}

qint32 repeatCount(const Value &value)
{
    const qint32 count = ArgumentInRange(value, 0, MaxLong);
    if (count > MaxTextLength)
        Raise(ErrorNumber::OutOfMemory);
    return count;
}

Value Space(Runtime &, const Value *args, int)
{
    return Value::String(QString(repeatCount(args[0]), QLatin1Char(' ')));
}

// String(count, character): the character as a code or as the first letter of a text.
Value String(Runtime &, const Value *args, int)
{
    const qint32 count = repeatCount(args[0]);
    if (args[1].IsNull())
        return Value::Null();
    QChar character;
    if (args[1].IsString()) {
        if (args[1].AsString().isEmpty())
            Raise(ErrorNumber::InvalidProcedureCall);
        character = args[1].AsString()[0];
    } else {
        character = characterOf(ToLong(args[1]) & 0xFF);
    }
    return Value::String(QString(count, character));
}

Value StrComp(Runtime &, const Value *args, int count)
{
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 2));
    if (args[0].IsNull() || args[1].IsNull())
        return Value::Null();
    const int order = QString::compare(ToString(args[0]), ToString(args[1]), mode);
    return Value::Integer(qint16(order < 0 ? -1 : order > 0 ? 1 : 0));
}

Value Chr(Runtime &, const Value *args, int)
{
    return Value::String(QString(characterOf(ArgumentInRange(args[0], 0, 255))));
}

Value Asc(Runtime &, const Value *args, int)
{
    const QString text = ToString(args[0]);
    if (text.isEmpty())
        Raise(ErrorNumber::InvalidProcedureCall);
    return Value::Integer(qint16(codeOf(text[0])));
}

} // namespace

const Builtin StringBuiltins[] = {
    {"Len", 1, 1, Len},
    {"Left", 2, 2, Left},
    {"Right", 2, 2, Right},
    {"Mid", 2, 3, Mid},
    {"InStr", 2, 4, InStr},
    {"InStrRev", 2, 4, InStrRev},
    {"Replace", 3, 6, Replace},
    {"Split", 1, 4, Split},
    {"Join", 1, 2, Join},
    {"UCase", 1, 1, changed<upper>},
    {"LCase", 1, 1, changed<lower>},
    {"Trim", 1, 1, changed<trimBoth>},
    {"LTrim", 1, 1, changed<trimLeft>},
    {"RTrim", 1, 1, changed<trimRight>},
    {"Space", 1, 1, Space},
    {"String", 2, 2, String},
    {"StrComp", 2, 3, StrComp},
    {"Chr", 1, 1, Chr},
    {"Asc", 1, 1, Asc},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
