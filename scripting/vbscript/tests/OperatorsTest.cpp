// The operators on Variants: result subtype and value, straight from the runtime's rules.
#include "scripting/vbscript/Operators.h"
#include "platform/Error.h"
#include "scripting/vbscript/Convert.h"

#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::vbscript;

namespace {

const char *typeName(Type type)
{
    static const char *const names[] = {"Empty",  "Null",   "Boolean", "Byte",     "Integer",
                                        "Long",   "Single", "Double",  "Currency", "Date",
                                        "String", "Object", "Array"};
    return names[int(type)];
}

// "<subtype> <text>", or "error <number>".
std::string outcome(Value (*op)(const Value &, const Value &), const Value &a, const Value &b)
{
    try {
        const Value result = op(a, b);
        const QString text = result.IsNull() ? QStringLiteral("Null") : ToString(result);
        return std::string(typeName(result.type())) + " " + text.toStdString();
    } catch (const Error &e) {
        return "error " + std::to_string(e.Number);
    }
}

struct Case
{
    const char *name;
    Value (*op)(const Value &, const Value &);
    Value a;
    Value b;
    const char *expected;
};

Value text(const char *t)
{
    return Value::String(QString::fromLatin1(t));
}

class Operators : public ::testing::TestWithParam<Case>
{
};

const Case cases[] = {
    {"IntegerSumStaysInteger", Add, Value::Integer(2), Value::Integer(3), "Integer 5"},
    {"IntegerOverflowWidensToLong", Add, Value::Integer(32767), Value::Integer(1), "Long 32768"},
    {"LongOverflowWidensToDouble", Add, Value::Long(2147483647), Value::Integer(1),
     "Double 2147483648"},
    {"SingleWithLongIsDouble", Add, Value::Single(1.5f), Value::Long(1), "Double 2.5"},
    {"SingleWithIntegerIsSingle", Add, Value::Single(1.5f), Value::Integer(1), "Single 2.5"},
    {"BooleansAddAsIntegers", Add, Value::Boolean(true), Value::Boolean(true), "Integer -2"},
    {"NumericTextAddsAsDouble", Add, text("1"), Value::Integer(1), "Double 2"},
    {"TextPlusTextJoins", Add, text("1"), text("1"), "String 11"},
    {"EmptyLeavesTheOtherUnchanged", Add, Value(), text("x"), "String x"},
    {"EmptyPlusEmptyIsIntegerZero", Add, Value(), Value(), "Integer 0"},
    {"NullPlusAnythingIsNull", Add, Value::Null(), Value::Integer(1), "Null Null"},
    {"OtherTextIsATypeMismatch", Add, text("x"), Value::Integer(1), "error 13"},
    {"DatePlusDaysIsADate", Add, Value::Date(45000), Value::Integer(1), "Date 3/16/2023"},
    {"DateMinusDateIsDays", Subtract, Value::Date(45001), Value::Date(45000), "Double 1"},
    {"IntegerMinusIntegerWidens", Subtract, Value::Integer(-32768), Value::Integer(1),
     "Long -32769"},
    {"ProductWidens", Multiply, Value::Integer(300), Value::Integer(300), "Long 90000"},
    {"QuotientIsDouble", Divide, Value::Integer(1), Value::Integer(4), "Double 0.25"},
    {"DivisionByZero", Divide, Value::Integer(1), Value::Integer(0), "error 11"},
    {"ZeroByZeroOverflows", Divide, Value::Integer(0), Value::Integer(0), "error 6"},
    {"WholeQuotientTruncates", IntegerDivide, Value::Double(-7.5), Value::Integer(2), "Long -4"},
    {"WholeQuotientBeyondLongOverflows", IntegerDivide, Value::Long(-2147483647 - 1),
     Value::Integer(-1), "error 6"},
    {"WholeQuotientOfRoundedDoublesBeyondLongOverflows", IntegerDivide,
     Value::Double(-2147483648.0), Value::Double(-1), "error 6"},
    {"ModuloRoundsItsOperands", Modulo, Value::Double(6.5), Value::Double(2.5), "Long 0"},
    {"ModuloKeepsTheDividendsSign", Modulo, Value::Integer(-7), Value::Integer(3), "Integer -1"},
    {"PowerIsDouble", Power, Value::Integer(2), Value::Integer(3), "Double 8"},
    {"NegativeBaseNeedsAWholeExponent", Power, Value::Integer(-8), Value::Double(1.0 / 3),
     "error 5"},
    {"ConcatenationMakesText", Concatenate, Value::Integer(1), Value::Double(0.5), "String 10.5"},
    {"ConcatenationSkipsOneNull", Concatenate, Value::Null(), text("a"), "String a"},
    {"ConcatenationOfTwoNullsIsNull", Concatenate, Value::Null(), Value::Null(), "Null Null"},
};

} // namespace

TEST_P(Operators, GiveTheRuntimesSubtypeAndValue)
{
    const Case &c = GetParam();
    EXPECT_EQ(outcome(c.op, c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Operators, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST(Comparisons, FollowTheSubtypes)
{
    EXPECT_EQ(Compare(Value::Integer(10), text("9")), Order::Less);
    EXPECT_EQ(Compare(text("a"), text("B")), Order::Greater);
    EXPECT_EQ(Compare(Value(), Value::Integer(0)), Order::Equal);
    EXPECT_EQ(Compare(Value(), text("")), Order::Equal);
    EXPECT_EQ(Compare(Value::Single(0.5f), Value::Double(0.5)), Order::Equal);
    EXPECT_EQ(Compare(Value::Null(), Value::Null()), Order::Unknown);
    EXPECT_TRUE(Relate(Relation::NotEqual, Value::Null(), Value::Integer(1)).IsNull());
}

TEST(LogicalOperators, KnowWhatNullCanNotChange)
{
    EXPECT_EQ(Logical(Logic::And, Value::Null(), Value::Boolean(false)).type(), Type::Boolean);
    EXPECT_TRUE(Logical(Logic::And, Value::Null(), Value::Boolean(true)).IsNull());
    EXPECT_TRUE(Logical(Logic::Or, Value::Null(), Value::Boolean(true)).AsBoolean());
    EXPECT_TRUE(Logical(Logic::Imp, Value::Boolean(false), Value::Null()).AsBoolean());
    EXPECT_TRUE(Logical(Logic::Imp, Value::Null(), Value::Boolean(false)).IsNull());
    EXPECT_EQ(Logical(Logic::Xor, Value::Integer(6), Value::Long(3)).type(), Type::Long);
    EXPECT_EQ(Not(Value()).AsLong(), -1);
}
