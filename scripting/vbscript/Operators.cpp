#include "scripting/vbscript/Operators.h"

#include "platform/VB.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/Currency.h"
#include "scripting/vbscript/Limits.h"
#include "scripting/vbscript/VBErrors.h"

#include <climits>
#include <cmath>
#include <limits>

namespace korvale::vbscript {

namespace {

// The width of an arithmetic operand: Empty and Boolean count as Integer, text as Double.
enum class Rank
{
    Byte,
    Integer,
    Long,
    Single,
    Currency,
    Double,
};

struct Operand
{
    Rank rank = Rank::Integer;
    double number = 0;
    bool date = false;
};

Operand operand(const Value &value)
{
    switch (value.type()) {
    case Type::Empty:
        return {};
    case Type::Byte:
        return {Rank::Byte, double(value.AsLong())};
    case Type::Boolean:
    case Type::Integer:
        return {Rank::Integer, double(value.AsLong())};
    case Type::Long:
        return {Rank::Long, double(value.AsLong())};
    case Type::Single:
        return {Rank::Single, double(value.AsSingle())};
    case Type::Currency:
        return {Rank::Currency, value.Number()};
    case Type::Double:
        return {Rank::Double, value.AsDouble()};
    case Type::Date:
        return {Rank::Double, value.AsDouble(), true};
    case Type::Object:
        return operand(Scalar(value));
    default:
        return {Rank::Double, ToDouble(value)};
    }
}

// A Single with a Long needs a Double to hold both exactly.
Rank wider(Rank a, Rank b)
{
    if ((a == Rank::Single && b == Rank::Long) || (a == Rank::Long && b == Rank::Single))
        return Rank::Double;
    return std::max(a, b);
}

// The result of an operation computed exactly in double, in the narrowest type at or above
// `rank` that holds it.
Value ofRank(Rank rank, double result)
{
    switch (rank) {
    case Rank::Byte:
        if (result >= 0 && result <= 255)
            return Value::Byte(quint8(result));
        [[fallthrough]];
    case Rank::Integer:
        if (result >= -32768.0 && result <= 32767.0)
            return Value::Integer(qint16(result));
        [[fallthrough]];
    case Rank::Long:
        if (result >= -2147483648.0 && result <= 2147483647.0)
            return Value::Long(qint32(result));
        return Value::Double(result);
    case Rank::Single:
        if (!std::isfinite(result) ||
            std::fabs(result) <= double(std::numeric_limits<float>::max()))
            return Value::Single(float(result));
        return Value::Double(result);
    case Rank::Currency:
        return Value::Currency(CurrencyUnits(result));
    default:
        if (std::isinf(result))
            Raise(ErrorNumber::Overflow);
        return Value::Double(result);
    }
}

// Both operands as Currency units when Currency holds them exactly.
std::optional<std::pair<qint64, qint64>> exactCurrency(const Value &a, const Value &b)
{
    const auto x = ExactCurrency(a);
    const auto y = ExactCurrency(b);
    if (!x || !y)
        return std::nullopt;
    return std::make_pair(*x, *y);
}

Value dateResult(double dayNumber)
{
    if (!vb::SplitDayNumber(dayNumber).first.isValid())
        Raise(ErrorNumber::Overflow);
    return Value::Date(dayNumber);
}

// The result of whole operands computed exactly: Integer when both were Integers and it fits,
// else Long when it fits, else Double.
inline Value wholeResult(bool integers, qint64 result)
{
    if (integers && result >= -32768 && result <= 32767)
        return Value::Integer(qint16(result));
    if (result >= INT_MIN && result <= INT_MAX)
        return Value::Long(qint32(result));
    return Value::Double(double(result));
}

inline bool bothIntegers(const Value &a, const Value &b)
{
    return a.type() == Type::Integer && b.type() == Type::Integer;
}

bool bothWhole(const Value &a, const Value &b)
{
    return (a.type() == Type::Integer || a.type() == Type::Long) &&
           (b.type() == Type::Integer || b.type() == Type::Long);
}

bool isInteger(const Value &v)
{
    return v.type() == Type::Empty || v.type() == Type::Boolean || v.type() == Type::Byte ||
           v.type() == Type::Integer;
}

// The whole number an operand of \, Mod and the logical operators stands for.
qint32 wholeOperand(const Value &v)
{
    switch (v.type()) {
    case Type::Empty:
        return 0;
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return v.AsLong();
    case Type::String:
        if (const auto b = vb::ParseBoolean(v.AsString()); b && !NumberOf(v))
            return *b ? -1 : 0;
        return ToLong(v);
    default:
        return ToLong(v);
    }
}

} // namespace

Value Add(const Value &a, const Value &b)
{
    if (bothWhole(a, b))
        return wholeResult(bothIntegers(a, b), qint64(a.AsLong()) + b.AsLong());
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    if (a.IsEmpty())
        return b.IsEmpty() ? Value::Integer(0) : Scalar(b);
    if (b.IsEmpty())
        return Scalar(a);
    if (a.IsString() && b.IsString())
        return Value::String(a.AsString() + b.AsString());
    const Operand x = operand(a);
    const Operand y = operand(b);
    if (x.date || y.date)
        return dateResult(x.number + y.number);
    const Rank rank = wider(x.rank, y.rank);
    if (rank == Rank::Currency)
        if (const auto exact = exactCurrency(a, b))
            return CurrencySum(exact->first, exact->second);
    return ofRank(rank, x.number + y.number);
}

Value Subtract(const Value &a, const Value &b)
{
    if (bothWhole(a, b))
        return wholeResult(bothIntegers(a, b), qint64(a.AsLong()) - b.AsLong());
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    const Operand x = operand(a);
    const Operand y = operand(b);
    if (x.date && y.date)
        return Value::Double(x.number - y.number);
    if (x.date || y.date)
        return dateResult(x.number - y.number);
    const Rank rank = wider(x.rank, y.rank);
    if (rank == Rank::Currency)
        if (const auto exact = exactCurrency(a, b))
            return CurrencyDifference(exact->first, exact->second);
    return ofRank(rank, x.number - y.number);
}

Value Multiply(const Value &a, const Value &b)
{
    if (bothWhole(a, b))
        return wholeResult(bothIntegers(a, b), qint64(a.AsLong()) * b.AsLong());
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    const Operand x = operand(a);
    const Operand y = operand(b);
    const Rank rank = wider(x.rank, y.rank);
    if (rank == Rank::Currency)
        if (const auto exact = exactCurrency(a, b))
            return CurrencyProduct(exact->first, exact->second);
    return ofRank(rank, x.number * y.number);
}

Value Divide(const Value &a, const Value &b)
{
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    const double x = operand(a).number;
    const double y = operand(b).number;
    if (y == 0)
        Raise(x == 0 ? ErrorNumber::Overflow : ErrorNumber::DivisionByZero);
    return ofRank(Rank::Double, x / y);
}

namespace {

qint64 quotient(qint64 a, qint64 b)
{
    return a / b;
}

qint64 remainder(qint64 a, qint64 b)
{
    return a % b;
}

// A result of \ or Mod: it never widens to Double, so one beyond Long overflows.
Value wholeQuotient(bool integers, qint64 result)
{
    if (result < INT_MIN || result > INT_MAX)
        Raise(ErrorNumber::Overflow);
    return wholeResult(integers, result);
}

// \ and Mod: both operands rounded to whole numbers first; Integer when both were Integers.
template <qint64 (*Op)(qint64, qint64)> Value wholeDivision(const Value &a, const Value &b)
{
    if (bothWhole(a, b) && b.AsLong() != 0)
        return wholeQuotient(bothIntegers(a, b), Op(a.AsLong(), b.AsLong()));
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    const Value x = Scalar(a);
    const Value y = Scalar(b);
    const qint64 divisor = wholeOperand(y);
    const qint64 dividend = wholeOperand(x);
    if (divisor == 0)
        Raise(ErrorNumber::DivisionByZero);
    return wholeQuotient(isInteger(x) && isInteger(y), Op(dividend, divisor));
}

} // namespace

Value IntegerDivide(const Value &a, const Value &b)
{
    return wholeDivision<quotient>(a, b);
}

Value Modulo(const Value &a, const Value &b)
{
    return wholeDivision<remainder>(a, b);
}

Value Power(const Value &a, const Value &b)
{
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    const double base = operand(a).number;
    const double exponent = operand(b).number;
    if ((base < 0 && exponent != std::trunc(exponent)) || (base == 0 && exponent < 0))
        Raise(ErrorNumber::InvalidProcedureCall);
    return ofRank(Rank::Double, std::pow(base, exponent));
}

Value Negate(const Value &a)
{
    switch (a.type()) {
    case Type::Null:
        return a;
    case Type::Empty:
        return Value::Integer(0);
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
        return ofRank(Rank::Integer, -double(a.AsLong()));
    case Type::Long:
        return ofRank(Rank::Long, -double(a.AsLong()));
    case Type::Single:
        return Value::Single(-a.AsSingle());
    case Type::Currency:
        return CurrencyDifference(0, a.AsCurrency());
    case Type::Date:
        return dateResult(-a.AsDouble());
    case Type::Object:
        return Negate(Scalar(a));
    default:
        return Value::Double(-ToDouble(a));
    }
}

Value Concatenate(const Value &a, const Value &b)
{
    if (a.IsNull() && b.IsNull())
        return Value::Null();
    const QString left = TextOf(a);
    const QString right = TextOf(b);
    const qint64 length = qint64(left.size()) + right.size();
    MemoryBound::CheckText(length);
    MemoryBound::Reserve(length * qint64(sizeof(QChar)));
    return Value::String(left + right);
}

Order Compare(const Value &a, const Value &b)
{
    if (bothWhole(a, b))
        return a.AsLong() < b.AsLong()   ? Order::Less
               : a.AsLong() > b.AsLong() ? Order::Greater
                                         : Order::Equal;
    if (a.IsNull() || b.IsNull())
        return Order::Unknown;
    if (a.IsObject() || b.IsObject())
        return Compare(Scalar(a), Scalar(b));
    if (a.IsArray() || b.IsArray())
        Raise(ErrorNumber::TypeMismatch);
    const bool aText = a.IsString() || (a.IsEmpty() && b.IsString());
    const bool bText = b.IsString() || (b.IsEmpty() && a.IsString());
    if (aText && bText) {
        const int c = QString::compare(a.IsString() ? a.AsString() : QString(),
                                       b.IsString() ? b.AsString() : QString());
        return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
    }
    if (aText != bText) // a number is below any text
        return aText ? Order::Greater : Order::Less;
    if (a.type() == Type::Currency && b.type() == Type::Currency)
        return a.AsCurrency() < b.AsCurrency()   ? Order::Less
               : a.AsCurrency() > b.AsCurrency() ? Order::Greater
                                                 : Order::Equal;
    double x = a.Number();
    double y = b.Number();
    // A Single meets a Double at the Single's precision: CSng(10.1) = 10.1.
    if (a.type() == Type::Single && b.type() == Type::Double)
        y = double(float(y));
    else if (a.type() == Type::Double && b.type() == Type::Single)
        x = double(float(x));
    return x < y ? Order::Less : x > y ? Order::Greater : Order::Equal;
}

Value Relate(Relation relation, const Value &a, const Value &b)
{
    const Order order = Compare(a, b);
    if (order == Order::Unknown)
        return Value::Null();
    switch (relation) {
    case Relation::Equal:
        return Value::Boolean(order == Order::Equal);
    case Relation::NotEqual:
        return Value::Boolean(order != Order::Equal);
    case Relation::Less:
        return Value::Boolean(order == Order::Less);
    case Relation::LessOrEqual:
        return Value::Boolean(order != Order::Greater);
    case Relation::Greater:
        return Value::Boolean(order == Order::Greater);
    case Relation::GreaterOrEqual:
        return Value::Boolean(order != Order::Less);
    }
    return Value::Null();
}

namespace {

qint32 apply(Logic op, qint32 x, qint32 y)
{
    switch (op) {
    case Logic::And:
        return x & y;
    case Logic::Or:
        return x | y;
    case Logic::Xor:
        return x ^ y;
    case Logic::Eqv:
        return ~(x ^ y);
    case Logic::Imp:
        return ~x | y;
    }
    return 0;
}

// A known operand's value as the result's type: Boolean stays Boolean.
Value like(const Value &known, qint32 result)
{
    if (known.type() == Type::Boolean)
        return Value::Boolean(result != 0);
    return wholeResult(isInteger(known), result);
}

// An operand of the logical operators: an object's value, and a text that names a Boolean
// ("True", "#FALSE#") as that Boolean.
Value logicalOperand(const Value &value)
{
    Value operand = Scalar(value);
    if (operand.IsString())
        if (const auto b = BooleanName(operand.AsString()))
            return Value::Boolean(*b);
    return operand;
}

// With one operand Null, the result is known only where the other operand decides it.
Value withNull(Logic op, const Value &known, bool knownFirst)
{
    if (known.IsNull())
        return Value::Null();
    const qint32 x = wholeOperand(known);
    switch (op) {
    case Logic::And:
        return x == 0 ? like(known, 0) : Value::Null();
    case Logic::Or:
        return x == -1 ? like(known, -1) : Value::Null();
    case Logic::Imp:
        // Null Imp True and False Imp Null are True.
        if ((!knownFirst && x == -1) || (knownFirst && x == 0))
            return like(known, -1);
        return Value::Null();
    default:
        return Value::Null();
    }
}

} // namespace

Value Logical(Logic op, const Value &a, const Value &b)
{
    if (a.type() == Type::Boolean && b.type() == Type::Boolean)
        return Value::Boolean(apply(op, a.AsLong(), b.AsLong()) != 0);
    const Value x = logicalOperand(a);
    const Value y = logicalOperand(b);
    if (x.IsNull())
        return withNull(op, y, false);
    if (y.IsNull())
        return withNull(op, x, true);
    const qint32 result = apply(op, wholeOperand(x), wholeOperand(y));
    if (x.type() == Type::Boolean && y.type() == Type::Boolean)
        return Value::Boolean(result != 0);
    if (x.type() == Type::Byte && y.type() == Type::Byte)
        return Value::Byte(quint8(result));
    return wholeResult(isInteger(x) && isInteger(y), result);
}

Value Not(const Value &a)
{
    const Value x = logicalOperand(a);
    if (x.IsNull())
        return x;
    if (x.type() == Type::Boolean)
        return Value::Boolean(!x.AsBoolean());
    const qint32 result = ~wholeOperand(x);
    if (x.type() == Type::Byte)
        return Value::Byte(quint8(result));
    return wholeResult(isInteger(x), result);
}

bool SameObject(const Value &a, const Value &b)
{
    if (!a.IsObject() || !b.IsObject())
        Raise(ErrorNumber::ObjectRequired);
    return a.AsObject() == b.AsObject();
}

} // namespace korvale::vbscript
