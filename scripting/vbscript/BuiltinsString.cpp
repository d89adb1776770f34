#include "platform/CodePage1252.h"
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/Limits.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

#include <algorithm>
#include <limits>

// Text functions. Positions count from 1; a Null text gives Null where the runtime does.
namespace korvale::vbscript {

namespace {

constexpr qint32 MaxLong = std::numeric_limits<qint32>::max();
// Long texts are worked on in pieces of this many characters, with a look for a stop request
// between two.
constexpr qsizetype Piece = qsizetype(1) << 20;

// The end of the piece of text that starts at `start`: a pair of surrogates stays together.
qsizetype pieceEnd(QStringView text, qsizetype start)
{
    qsizetype end = std::min(text.size(), start + Piece);
    if (end < text.size() && text[end - 1].isHighSurrogate())
        ++end;
    return end;
}

// The first occurrence of `sought` at or after `from`, or -1; searched a piece at a time.
qsizetype find(Runtime &rt, QStringView text, QStringView sought, qsizetype from,
               Qt::CaseSensitivity mode)
{
    for (;;) {
        const qsizetype end = std::min(text.size(), from + Piece + sought.size() - 1);
        const qsizetype at = text.first(end).indexOf(sought, from, mode);
        if (at >= 0 || end == text.size())
            return at;
        from += Piece;
        rt.Interruptible();
    }
}

// The last occurrence of `sought` that starts at or before `last`, or -1; searched a piece at a
// time from the end.
qsizetype findLast(Runtime &rt, QStringView text, QStringView sought, qsizetype last,
                   Qt::CaseSensitivity mode)
{
    for (;;) {
        const qsizetype start = std::max<qsizetype>(0, last - Piece);
        const QStringView window = text.mid(start, last - start + sought.size());
        const qsizetype at = window.lastIndexOf(sought, last - start, mode);
        if (at >= 0)
            return start + at;
        if (start == 0)
            return -1;
        last = start - 1;
        rt.Interruptible();
    }
}

// A text changed a piece at a time by `change` (QString of a QStringView).
template <typename Change> QString piecewise(Runtime &rt, const QString &text, Change &&change)
{
    if (text.size() <= Piece)
        return change(QStringView(text));
    QString result;
    result.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = pieceEnd(text, start);
        result += change(QStringView(text).mid(start, end - start));
        start = end;
        rt.Interruptible();
    }
    return result;
}

// Chr and Asc use the codes of the Windows code page.
QChar characterOf(qint32 code)
{
    return CodePage1252Character(quint8(code));
}

qint32 codeOf(QChar c)
{
    return CodePage1252Byte(c).value_or(quint8('?'));
}

Qt::CaseSensitivity compareMode(const Value *compare)
{
    if (!compare)
        return Qt::CaseSensitive;
    return ArgumentInRange(*compare, 0, 1) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// A list of texts as an array counting from 0.
Value textArray(const QStringList &texts)
{
    auto array = NewArray({qint32(texts.size()) - 1});
    for (qsizetype i = 0; i < texts.size(); ++i)
        array->Items[std::size_t(i)] = Value::String(texts[i]);
    return Value::Array(std::move(array));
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
Value InStr(Runtime &rt, const Value *args, int count)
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
    const QString needle = ToString(sought);
    if (needle.isEmpty())
        return Value::Long(start);
    return Value::Long(qint32(find(rt, haystack, needle, start - 1, mode) + 1));
}

// InStrRev(text, sought[, start[, compare]]): the last occurrence that starts at or before
// start (-1: the end).
Value InStrRev(Runtime &rt, const Value *args, int count)
{
    const Value *startArg = Optional(args, count, 2);
    const qint32 start = startArg ? ToLong(*startArg) : -1;
    if (start == 0 || start < -1)
        Raise(ErrorNumber::InvalidProcedureCall);
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 3));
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
    return Value::Long(qint32(findLast(rt, text, sought, from, mode) + 1));
}

// Replace(text, find, with[, start[, count[, compare]]]): the text from start on, with up to
// count replacements (-1: all).
Value Replace(Runtime &rt, const Value *args, int count)
{
    const Value *startArg = Optional(args, count, 3);
    const Value *countArg = Optional(args, count, 4);
    const qint32 start = startArg ? ArgumentInRange(*startArg, 1, MaxLong) : 1;
    qint32 remaining = countArg ? ArgumentInRange(*countArg, -1, MaxLong) : -1;
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 5));
    const QString text = ToString(args[0]).mid(start - 1);
    const QString sought = ToString(args[1]);
    const QString with = ToString(args[2]);
    if (sought.isEmpty())
        return Value::String(text);
    QString result;
    qsizetype pos = 0;
    for (int passes = 1; remaining != 0; ++passes) {
        const qsizetype at = find(rt, text, sought, pos, mode);
        if (at < 0)
            break;
        MemoryBound::CheckText(qint64(result.size()) + (at - pos) + with.size());
        result += QStringView(text).mid(pos, at - pos);
        result += with;
        pos = at + sought.size();
        if (remaining > 0)
            --remaining;
        if (passes % 65536 == 0)
            rt.Interruptible();
    }
    MemoryBound::CheckText(qint64(result.size()) + (text.size() - pos));
    result += QStringView(text).mid(pos);
    return Value::String(result);
}

Value Split(Runtime &rt, const Value *args, int count)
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
            const qsizetype at = find(rt, text, delimiter, pos, mode);
            if (at < 0)
                break;
            if (parts.size() >= MaxArrayElements)
                Raise(ErrorNumber::OutOfMemory);
            parts << text.mid(pos, at - pos);
            if (parts.size() % 65536 == 0)
                rt.Interruptible();
            pos = at + delimiter.size();
        }
        parts << text.mid(pos);
    }
    return textArray(parts);
}

// Join(list[, delimiter]): the texts of a list's items; an object stands for the list its
// default member gives. An item that is Null has no text: a Type mismatch.
Value Join(Runtime &, const Value *args, int count)
{
    const Value list = Scalar(args[0]);
    if (!list.IsArray() || list.AsArray()->Upper.size() != 1)
        Raise(ErrorNumber::TypeMismatch);
    const Value *delimiterArg = Optional(args, count, 1);
    const QString delimiter = delimiterArg ? ToString(*delimiterArg) : QStringLiteral(" ");
    QStringList parts;
    qint64 length = 0;
    for (const Value &item : list.AsArray()->Items) {
        if (item.IsNull())
            Raise(ErrorNumber::TypeMismatch);
        parts << ToString(item);
        length += parts.back().size() + delimiter.size();
        MemoryBound::CheckText(length - delimiter.size());
    }
    MemoryBound::Reserve(length * qint64(sizeof(QChar)));
    return Value::String(parts.join(delimiter));
}

// Filter: the texts of a list that hold the sought text, or with include False those that don't.
Value Filter(Runtime &rt, const Value *args, int count)
{
    if (!args[0].IsArray() || args[0].AsArray()->Upper.size() != 1)
        Raise(ErrorNumber::TypeMismatch);
    const QString sought = ToString(args[1]);
    const Value *includeArg = Optional(args, count, 2);
    const bool include = !includeArg || ToBoolean(*includeArg);
    const Qt::CaseSensitivity mode = compareMode(Optional(args, count, 3));
    QStringList kept;
    for (const Value &item : args[0].AsArray()->Items) {
        QString text = TextOf(item);
        if ((find(rt, text, sought, 0, mode) >= 0) == include)
            kept << std::move(text);
    }
    return textArray(kept);
}

template <QString (*Change)(const QString &)> Value changed(Runtime &, const Value *args, int)
{
    return args[0].IsNull() ? Value::Null() : Value::String(Change(ToString(args[0])));
}

template <QString (*Change)(QStringView)>
Value changedPiecewise(Runtime &rt, const Value *args, int)
{
    if (args[0].IsNull())
        return Value::Null();
    return Value::String(piecewise(rt, ToString(args[0]), Change));
}

QString upper(QStringView text)
{
    return text.toString().toUpper();
}

QString lower(QStringView text)
{
    return text.toString().toLower();
}

// StrReverse: the characters in the opposite order, a pair of surrogates kept as a pair.
Value StrReverse(Runtime &rt, const Value *args, int)
{
    const QString text = ToString(args[0]);
    QString result(text.size(), Qt::Uninitialized);
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        if (text[i].isHighSurrogate() && i < last && text[i + 1].isLowSurrogate()) {
            result[last - i - 1] = text[i];
            result[last - i] = text[i + 1];
            ++i;
        } else {
            result[last - i] = text[i];
        }
        if (i % Piece == 0)
            rt.Interruptible();
    }
    return Value::String(result);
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
    MemoryBound::CheckText(count);
    MemoryBound::Reserve(qint64(count) * qint64(sizeof(QChar)));
    return count;
}

// A text of one character repeated, filled a piece at a time.
QString repeated(Runtime &rt, qint32 count, QChar character)
{
    QString text(count, Qt::Uninitialized);
    for (qsizetype start = 0; start < count; start += Piece) {
        const qsizetype end = std::min<qsizetype>(count, start + Piece);
        std::fill(text.begin() + start, text.begin() + end, character);
        if (end < count)
            rt.Interruptible();
    }
    return text;
}

Value Space(Runtime &rt, const Value *args, int)
{
    return Value::String(repeated(rt, repeatCount(args[0]), QLatin1Char(' ')));
}

// String(count, character): the character as a code or as the first letter of a text.
Value String(Runtime &rt, const Value *args, int)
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
    return Value::String(repeated(rt, count, character));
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

// ChrW and AscW: the character of a UTF-16 code, the codes above 32767 also written as negative
// Integers, and back.
Value ChrW(Runtime &, const Value *args, int)
{
    return Value::String(QString(QChar(char16_t(ArgumentInRange(args[0], -32768, 65535)))));
}

Value AscW(Runtime &, const Value *args, int)
{
    const QString text = ToString(args[0]);
    if (text.isEmpty())
        Raise(ErrorNumber::InvalidProcedureCall);
    return Value::Integer(qint16(text[0].unicode()));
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
    {"Filter", 2, 4, Filter},
    {"UCase", 1, 1, changedPiecewise<upper>},
    {"LCase", 1, 1, changedPiecewise<lower>},
    {"StrReverse", 1, 1, StrReverse},
    {"Trim", 1, 1, changed<trimBoth>},
    {"LTrim", 1, 1, changed<trimLeft>},
    {"RTrim", 1, 1, changed<trimRight>},
    {"Space", 1, 1, Space},
    {"String", 2, 2, String},
    {"StrComp", 2, 3, StrComp},
    {"Chr", 1, 1, Chr},
    {"Asc", 1, 1, Asc},
    {"ChrW", 1, 1, ChrW},
    {"AscW", 1, 1, AscW},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
