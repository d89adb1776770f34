#include "scripting/vbscript/Currency.h"

#include "scripting/vbscript/VBErrors.h"

#include <cmath>
#include <limits>

namespace korvale::vbscript {

namespace {

constexpr qint64 MinUnits = std::numeric_limits<qint64>::min();
constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();

[[noreturn]] void overflow()
{
    Raise(ErrorNumber::Overflow);
}

} // namespace

qint64 CurrencyUnits(double value)
{
    // nearbyint rounds half to even in the default rounding mode.
    const double units = std::nearbyint(value * double(CurrencyScale));
    if (!(units >= double(MinUnits) && units < double(MaxUnits)))
        overflow();
    return qint64(units);
}

std::optional<qint64> ExactCurrency(const Value &value)
{
    switch (value.type()) {
    case Type::Empty:
        return 0;
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return qint64(value.AsLong()) * CurrencyScale;
    case Type::Currency:
        return value.AsCurrency();
    default:
        return std::nullopt;
    }
}

Value CurrencySum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        overflow();
    return Value::Currency(sum);
}

Value CurrencyDifference(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        overflow();
    return Value::Currency(difference);
}

Value CurrencyProduct(qint64 a, qint64 b)
{
    const __int128 product = __int128(a) * b;
    __int128 quotient = product / CurrencyScale;
    const __int128 remainder = product % CurrencyScale;
    // Half to even, away from zero past the half.
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > CurrencyScale || (twice == CurrencyScale && quotient % 2 != 0))
        quotient += product < 0 ? -1 : 1;
    if (quotient < MinUnits || quotient > MaxUnits)
        overflow();
    return Value::Currency(qint64(quotient));
}

QString CurrencyText(qint64 units)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    QString text = QString::number(magnitude / CurrencyScale);
    const quint64 fraction = magnitude % CurrencyScale;
    if (fraction != 0) {
        QString decimals = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace korvale::vbscript
