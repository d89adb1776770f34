/*
 * Gathers the built-in functions and the named constants of VBScript into two hash tables keyed by
 * lower-case name, which callers reach through FindBuiltin and FindConstant. Each table is built
 * on its first lookup and not changed afterwards, so the pointers handed out stay valid. While the
 * function table is built, the rules about Null are written into its entries, and Builtin::Call
 * applies an entry's rule before it enters the function. Both lookups expect a name the caller has
 * already put in lower case.
 */
#include "scripting/vbscript/Builtins.h"

#include "platform/Check.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

#include <QHash>
#include <bit>
#include <initializer_list>

namespace korvale::vbscript {

namespace {

// Packs zero-based argument positions into a bit mask: arguments({0, 3}) gives 1 | 8 = 9. A
// position must lie in 0 to 31, as the shift is done on a 32-bit value.
constexpr quint32 arguments(std::initializer_list<int> positions)
{
    quint32 bits = 0;
    for (const int position : positions)
        bits |= 1u << position;
    return bits;
}

// The rule's values are given in order: positions that raise Invalid use of Null, positions that
// raise Type mismatch, and the least argument count from which the rule applies at all.
struct NullRefusal
{
    // Looked up in lower case, so only the spelling has to match the built-in's name, not the
    // case.
    const char *Name;
    NullRule Rule;
};

// The arguments that refuse Null, by built-in: parameters of a type without Null (a text, a
// number, a Boolean), which the runtime converts before the function runs. An argument not
// listed takes Null as its function says: Len(Null), Mid(Null, 1) and InStr with a Null text
// give Null.
const NullRefusal nullRefusals[] = {
    {"Left", {arguments({1})}},
    {"Right", {arguments({1})}},
    {"Mid", {arguments({1, 2})}},
    // InStr([start,] text, sought[, compare])
    {"InStr", {arguments({0, 3}), 0, 3}},
    {"InStrRev", {arguments({0, 1, 2, 3})}},
    {"Replace", {arguments({0, 1, 2, 3, 4, 5})}},
    {"Split", {arguments({0, 1, 2, 3})}},
    {"Join", {arguments({0, 1})}},
    {"Filter", {arguments({0, 1, 2, 3})}},
    {"StrComp", {arguments({2})}},
    {"StrReverse", {arguments({0})}},
    {"Space", {arguments({0})}},
    {"String", {arguments({0})}},
    {"Chr", {arguments({0})}},
    {"ChrW", {arguments({0})}},
    {"Asc", {arguments({0})}},
    {"AscW", {arguments({0})}},
    {"Sqr", {arguments({0})}},
    {"Exp", {arguments({0})}},
    {"Log", {arguments({0})}},
    {"Sin", {arguments({0})}},
    {"Cos", {arguments({0})}},
    {"Tan", {arguments({0})}},
    {"Atn", {arguments({0})}},
    {"Round", {arguments({1})}},
    {"RGB", {arguments({0, 1, 2})}},
    {"Rnd", {arguments({0})}},
    {"CStr", {arguments({0})}},
    {"CInt", {arguments({0})}},
    {"CLng", {arguments({0})}},
    {"CSng", {arguments({0})}},
    {"CDbl", {arguments({0})}},
    {"CBool", {arguments({0})}},
    {"CDate", {arguments({0})}},
    {"CByte", {arguments({0})}},
    {"CCur", {arguments({0})}},
    {"DateSerial", {arguments({0, 1, 2})}},
    {"TimeSerial", {arguments({0, 1, 2})}},
    {"MonthName", {arguments({0, 1})}},
    {"WeekdayName", {arguments({0, 1, 2})}},
    {"Weekday", {arguments({1})}},
    {"DateAdd", {arguments({0, 1})}},
    {"DateDiff", {arguments({0, 3})}},
    {"DatePart", {arguments({0, 2, 3})}},
    // No amount and no date: a Type mismatch.
    {"FormatNumber", {arguments({1, 2, 3, 4}), arguments({0})}},
    {"FormatPercent", {arguments({1, 2, 3, 4}), arguments({0})}},
    {"FormatCurrency", {0, arguments({0})}},
    {"FormatDateTime", {0, arguments({0})}},
    {"UBound", {arguments({1})}},
    {"LBound", {arguments({1})}},
};

QHash<QString, Builtin> builtinTable()
{
    // Holds copies of the entries, so the rules added below leave the family arrays as they were.
    QHash<QString, Builtin> table;
    // A null Name ends each family; an array without that last entry would be read past its end.
    // If two families had the same name, the later one would replace the earlier.
    for (const Builtin *family :
         {StringBuiltins, MathBuiltins, ConversionBuiltins, DateBuiltins, FormatBuiltins,
          ArrayBuiltins, DialogBuiltins, EngineBuiltins, RefusedBuiltins})
        for (const Builtin *builtin = family; builtin->Name; ++builtin)
            table.insert(QString::fromLatin1(builtin->Name).toLower(), *builtin);
    // Has to follow the loop above, since a rule is attached to an entry that is already in the
    // table.
    for (const auto &[name, rule] : nullRefusals) {
        const auto it = table.find(QString::fromLatin1(name).toLower());
        // A row whose name matches no built-in fails the check here, and its rule is not written
        // through the end iterator.
        if (KORVALE_CHECK_X(it != table.end(), name))
            it->Nulls = rule;
    }
    return table;
}

// The arrays are split by the type a constant gets, which the size of its number does not tell:
// vbRed, 255, is a Long, while vbSystemModal, 4096, is an Integer.
QHash<QString, Value> constantTable()
{
    // Integers, as the language has most of its constants.
    const std::pair<const char *, qint16> integers[] = {
        // Tri-state and comparison arguments
        {"vbTrue", -1},
        {"vbFalse", 0},
        {"vbUseDefault", -2},
        {"vbBinaryCompare", 0},
        {"vbTextCompare", 1},
        {"vbDatabaseCompare", 2},
        // MsgBox buttons, icons and answers
        {"vbOKOnly", 0},
        {"vbOKCancel", 1},
        {"vbAbortRetryIgnore", 2},
        {"vbYesNoCancel", 3},
        {"vbYesNo", 4},
        {"vbRetryCancel", 5},
        {"vbCritical", 16},
        {"vbQuestion", 32},
        {"vbExclamation", 48},
        {"vbInformation", 64},
        {"vbDefaultButton1", 0},
        {"vbDefaultButton2", 256},
        {"vbDefaultButton3", 512},
        {"vbDefaultButton4", 768},
        {"vbApplicationModal", 0},
        {"vbSystemModal", 4096},
        {"vbOK", 1},
        {"vbCancel", 2},
        {"vbAbort", 3},
        {"vbRetry", 4},
        {"vbIgnore", 5},
        {"vbYes", 6},
        {"vbNo", 7},
        // VarType
        {"vbEmpty", 0},
        {"vbNull", 1},
        {"vbInteger", 2},
        {"vbLong", 3},
        {"vbSingle", 4},
        {"vbDouble", 5},
        {"vbCurrency", 6},
        {"vbDate", 7},
        {"vbString", 8},
        {"vbObject", 9},
        {"vbError", 10},
        {"vbBoolean", 11},
        {"vbVariant", 12},
        {"vbDataObject", 13},
        {"vbDecimal", 14},
        {"vbByte", 17},
        {"vbArray", 8192},
        // Dates
        {"vbUseSystemDayOfWeek", 0},
        {"vbSunday", 1},
        {"vbMonday", 2},
        {"vbTuesday", 3},
        {"vbWednesday", 4},
        {"vbThursday", 5},
        {"vbFriday", 6},
        {"vbSaturday", 7},
        {"vbUseSystem", 0},
        {"vbFirstJan1", 1},
        {"vbFirstFourDays", 2},
        {"vbFirstFullWeek", 3},
        {"vbGeneralDate", 0},
        {"vbLongDate", 1},
        {"vbShortDate", 2},
        {"vbLongTime", 3},
        {"vbShortTime", 4},
    };
    // Longs, even where the value would fit an Integer.
    const std::pair<const char *, qint32> longs[] = {
        // MsgBox options
        {"vbMsgBoxHelpButton", 16384},
        {"vbMsgBoxSetForeground", 65536},
        {"vbMsgBoxRight", 524288},
        {"vbMsgBoxRtlReading", 1048576},
        // Colours, 0x00BBGGRR
        {"vbBlack", 0x000000},
        {"vbRed", 0x0000FF},
        {"vbGreen", 0x00FF00},
        {"vbYellow", 0x00FFFF},
        {"vbBlue", 0xFF0000},
        {"vbMagenta", 0xFF00FF},
        {"vbCyan", 0xFFFF00},
        {"vbWhite", 0xFFFFFF},
        {"vbObjectError", qint32(0x80040000)},
    };
    const std::pair<const char *, const char *> texts[] = {
        {"vbCr", "\r"},        {"vbLf", "\n"},       {"vbCrLf", "\r\n"},
        {"vbNewLine", "\r\n"}, {"vbTab", "\t"},      {"vbNullString", ""},
        {"vbBack", "\b"},      {"vbFormFeed", "\f"}, {"vbVerticalTab", "\v"},
    };
    QHash<QString, Value> table;
    for (const auto &[name, number] : integers)
        table.insert(QString::fromLatin1(name).toLower(), Value::Integer(number));
    // vbObjectError comes out negative: 0x80040000 read as a signed 32-bit number is -2147221504.
    for (const auto &[name, number] : longs)
        table.insert(QString::fromLatin1(name).toLower(), Value::Long(number));
    for (const auto &[name, text] : texts)
        table.insert(QString::fromLatin1(name).toLower(), Value::String(QString::fromLatin1(text)));
    // Added apart from the others because fromLatin1 stops at the first zero character of a C
    // string, so the texts array could not carry this one. The key is written in lower case by
    // hand.
    table.insert(QStringLiteral("vbnullchar"), Value::String(QString(QChar(0))));
    return table;
}

} // namespace

const Builtin *FindBuiltin(const QString &lower)
{
    // A local static is built once, even if several threads make the first call together.
    static const QHash<QString, Builtin> table = builtinTable();
    const auto it = table.constFind(lower);
    return it == table.cend() ? nullptr : &*it;
}

// Raises for a refused Null before the function sees any argument. InStr's rule starts at three
// arguments: InStr(Null, "a") reaches the function, while InStr(Null, "abc", "a") raises Invalid
// use of Null, because position 0 is then the start.
Value Builtin::Call(Runtime &rt, const Value *args, int count) const
{
    // Takes the set bits from the lowest up, bits & (bits - 1) clearing the one just done, so the
    // leftmost refused Null decides the error. FormatNumber(Null, Null) therefore reports Type
    // mismatch, for position 0, and not Invalid use of Null, for position 1.
    if (count >= Nulls.FromCount)
        for (quint32 bits = Nulls.Arguments | Nulls.Mismatches; bits; bits &= bits - 1) {
            // A position at or beyond count belongs to an optional argument that was left out, and
            // args must not be read there.
            const int position = std::countr_zero(bits);
            if (position < count && args[position].IsNull())
                Raise((Nulls.Mismatches >> position) & 1 ? ErrorNumber::TypeMismatch
                                                         : ErrorNumber::InvalidUseOfNull);
        }
    return Function(rt, args, count);
}

const Value *FindConstant(const QString &lower)
{
    static const QHash<QString, Value> table = constantTable();
    const auto it = table.constFind(lower);
    return it == table.cend() ? nullptr : &*it;
}

// Both limits are allowed values: with 0 and 255, 255 is returned and 256 raises Invalid procedure
// call. The limits are compared after the conversion to a Long, not with the value as the script
// gave it.
qint32 ArgumentInRange(const Value &value, qint32 min, qint32 max)
{
    const qint32 number = ToLong(value);
    if (number < min || number > max)
        Raise(ErrorNumber::InvalidProcedureCall);
    return number;
}

} // namespace korvale::vbscript
