#include "platform/VB.h"
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

// FormatNumber, FormatPercent and FormatDateTime, through the runtime's Format patterns with
// the en_US defaults (two decimals, a leading zero, thousands grouped, a minus sign).
namespace korvale::vbscript {

namespace {

// A tri-state argument (vbTrue, vbFalse, vbUseDefault): its value, or the default.
bool option(const Value *args, int count, int index, bool byDefault)
{
    const Value *value = Optional(args, count, index);
    if (!value || value->IsEmpty())
        return byDefault;
    const qint32 state = ArgumentInRange(*value, -2, 0);
    return state == -2 ? byDefault : state != 0;
}

// FormatNumber(value[, digits[, leadingZero[, parentheses[, grouping]]]]), with `suffix`
// after the number ("%" for FormatPercent).
Value formatted(const Value *args, int count, const QString &suffix)
{
    const double number = ToDouble(args[0]);
    const Value *digitsArg = Optional(args, count, 1);
    qint32 digits = digitsArg && !digitsArg->IsEmpty() ? ArgumentInRange(*digitsArg, -1, 255) : -1;
    if (digits == -1)
        digits = 2;
    const bool leadingZero = option(args, count, 2, true);
    const bool parentheses = option(args, count, 3, false);
    const bool grouping = option(args, count, 4, true);

    QString pattern = grouping ? QStringLiteral("#,##") : QStringLiteral("#");
    pattern += leadingZero ? QLatin1Char('0') : QLatin1Char('#');
    if (digits > 0)
        pattern += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    pattern += suffix;
    if (parentheses)
        pattern += QStringLiteral(";(") + pattern + QLatin1Char(')');
    return Value::String(vb::Format(QVariant(number), pattern));
}

Value FormatNumber(Runtime &, const Value *args, int count)
{
    return formatted(args, count, QString());
}

Value FormatPercent(Runtime &, const Value *args, int count)
{
    return formatted(args, count, QStringLiteral("%"));
}

// FormatDateTime(date[, form]): vbGeneralDate, vbLongDate, vbShortDate, vbLongTime,
// vbShortTime.
Value FormatDateTime(Runtime &, const Value *args, int count)
{
    static const char *const forms[] = {"General Date", "Long Date", "Short Date", "Long Time",
                                        "Short Time"};
    const qint32 form = count > 1 ? ArgumentInRange(args[1], 0, 4) : 0;
    if (args[0].IsNull())
        Raise(ErrorNumber::TypeMismatch);
    return Value::String(vb::Format(QVariant(ToDate(args[0])), QString::fromLatin1(forms[form])));
}

} // namespace

const Builtin FormatBuiltins[] = {
    {"FormatNumber", 1, 5, FormatNumber},
    {"FormatPercent", 1, 5, FormatPercent},
    {"FormatDateTime", 1, 2, FormatDateTime},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
