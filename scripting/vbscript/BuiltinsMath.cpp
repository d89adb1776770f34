#include "platform/VB.h"
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/Currency.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

#include <cmath>
#include <cstring>

// Number functions: the result keeps the argument's subtype where the runtime keeps it.
namespace korvale::vbscript {

namespace {

// A number argument: Empty is Integer 0, text a Double, an object its default value.
Value numberArgument(const Value &value)
{
    const Value scalar = Scalar(value);
    switch (scalar.type()) {
    case Type::Empty:
        return Value::Integer(0);
    case Type::Boolean:
        return Value::Integer(qint16(scalar.AsLong()));
    case Type::Null:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
    case Type::Date:
        return scalar;
    default:
        return Value::Double(ToDouble(scalar));
    }
}

// A rounding applied in the number argument's own subtype: whole numbers and Null come back
// as they are.
template <typename Rounding> Value rounded(const Value &argument, Rounding rounding)
{
    const Value number = numberArgument(argument);
    switch (number.type()) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Null:
        return number;
    case Type::Single:
        return Value::Single(float(rounding(number.AsSingle())));
    case Type::Currency:
        return Value::Currency(CurrencyUnits(rounding(number.Number())));
    case Type::Date:
        return Value::Date(rounding(number.AsDouble()));
    default:
        return Value::Double(rounding(number.AsDouble()));
    }
}

template <double (*Whole)(double)> Value wholePart(Runtime &, const Value *args, int)
{
    return rounded(args[0], Whole);
}

Value Abs(Runtime &, const Value *args, int)
{
    const Value number = numberArgument(args[0]);
    switch (number.type()) {
    case Type::Integer:
    case Type::Long:
        return WholeNumber(std::fabs(double(number.AsLong())));
    case Type::Byte:
    case Type::Null:
        return number;
    case Type::Currency:
        return number.AsCurrency() < 0 ? CurrencyDifference(0, number.AsCurrency()) : number;
    case Type::Single:
        return Value::Single(std::fabs(number.AsSingle()));
    default:
        return Value::Double(std::fabs(number.AsDouble()));
    }
}

Value Round(Runtime &, const Value *args, int count)
{
    const qint32 digits = count > 1 ? ArgumentInRange(args[1], 0, 308) : 0;
    if (args[0].type() == Type::Boolean)
        return args[0];
    return rounded(args[0], [digits](double value) { return vb::Round(value, digits); });
}

double argument(const Value &value)
{
    return ToDouble(value);
}

Value Sqr(Runtime &, const Value *args, int)
{
    const double x = argument(args[0]);
    if (x < 0)
        Raise(ErrorNumber::InvalidProcedureCall);
    return Value::Double(std::sqrt(x));
}

Value Exp(Runtime &, const Value *args, int)
{
    const double result = std::exp(argument(args[0]));
    if (std::isinf(result))
        Raise(ErrorNumber::Overflow);
    return Value::Double(result);
}

Value Log(Runtime &, const Value *args, int)
{
    const double x = argument(args[0]);
    if (!(x > 0))
        Raise(ErrorNumber::InvalidProcedureCall);
    return Value::Double(std::log(x));
}

Value Sgn(Runtime &, const Value *args, int)
{
    const double x = argument(args[0]);
    return Value::Integer(qint16(x > 0 ? 1 : x < 0 ? -1 : 0));
}

template <double (*Function)(double)> Value trigonometric(Runtime &, const Value *args, int)
{
    return Value::Double(Function(argument(args[0])));
}

// RGB(red, green, blue): the colour number 0x00BBGGRR; a part above 255 counts as 255.
Value RGB(Runtime &, const Value *args, int)
{
    qint32 colour = 0;
    for (int i = 2; i >= 0; --i)
        colour = colour * 256 + std::min(ArgumentInRange(args[i], 0, 32767), 255);
    return Value::Long(colour);
}

// The runtime's generator: a 24-bit linear congruential sequence, whose state is the number
// last given in 1/2^24.
float lastRandom(const Runtime &rt)
{
    return float(rt.RndSeed) / 16777216.0f;
}

float nextRandom(Runtime &rt)
{
    rt.RndSeed = (rt.RndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return lastRandom(rt);
}

// Rnd([n]): the next number in [0, 1); n = 0 repeats the last one (before any, that of the
// starting state); a negative n starts the same sequence again for the same n, from the bits
// of n as a Single.
Value Rnd(Runtime &rt, const Value *args, int count)
{
    if (count == 0)
        return Value::Single(nextRandom(rt));
    const float n = ToSingle(args[0]);
    if (n == 0)
        return Value::Single(lastRandom(rt));
    if (n < 0) {
        quint32 bits = 0;
        std::memcpy(&bits, &n, sizeof bits);
        rt.RndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    return Value::Single(nextRandom(rt));
}

// Randomize [n]: the state's bits 8 to 23 become the two halves of the upper 32 bits of the
// number as a Double, joined by exclusive or; without a number, Timer's value is the number.
Value Randomize(Runtime &rt, const Value *args, int count)
{
    const double seed = count > 0 ? ToDouble(args[0]) : double(SecondsSinceMidnight());
    quint64 bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const quint32 high = quint32(bits >> 32);
    const quint32 mixed = ((high >> 16) ^ high) & 0xFFFFu;
    rt.RndSeed = (rt.RndSeed & 0xFF0000FFu) | (mixed << 8);
    return {};
}

} // namespace

const Builtin MathBuiltins[] = {
    {"Abs", 1, 1, Abs},
    {"Int", 1, 1, wholePart<std::floor>},
    {"Fix", 1, 1, wholePart<std::trunc>},
    {"Round", 1, 2, Round},
    {"Sqr", 1, 1, Sqr},
    {"Exp", 1, 1, Exp},
    {"Log", 1, 1, Log},
    {"Sgn", 1, 1, Sgn},
    {"Sin", 1, 1, trigonometric<std::sin>},
    {"Cos", 1, 1, trigonometric<std::cos>},
    {"Tan", 1, 1, trigonometric<std::tan>},
    {"Atn", 1, 1, trigonometric<std::atan>},
    {"RGB", 3, 3, RGB},
    {"Rnd", 0, 1, Rnd},
    {"Randomize", 0, 1, Randomize, CallForm::Statement},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
