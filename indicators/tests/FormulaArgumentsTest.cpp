#include "indicators/FormulaArguments.h"
#include "platform/Error.h"

#include <functional>
#include <gtest/gtest.h>

using namespace korvale;

TEST(SplitFunctionArguments, SplitsAtTheCommasOutsideNestedCalls)
{
    struct Case
    {
        QString text;
        QStringList arguments; // from element 1 on
    };
    const QList<Case> cases = {
        {"EMA(?.1,10),EMA(?.1,20),0", {"EMA(?.1,10)", "EMA(?.1,20)", "0"}},
        {"SMA(?.1,20,0,0), EMA(?.1,10),0", {"SMA(?.1,20,0,0)", " EMA(?.1,10)", "0"}},
        {"?.1,20,", {"?.1", "20", ""}},
        {"\"a,b\",\"c\"", {"", "b\"", "c"}},
        {"\"quoted\", 14 ", {"quoted", " 14 "}},
        {"\"", {""}},
        {"?", {"?"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        const QStringList split = SplitFunctionArguments(c.text);
        ASSERT_FALSE(split.isEmpty());
        EXPECT_EQ(split.first(), QString()) << c.text.toStdString();
        EXPECT_EQ(split.mid(1), c.arguments) << c.text.toStdString();
    }
}

TEST(FormulaArguments, AMissingElementIsASubscriptError)
{
    const QStringList arguments{QString(), "?.1", "20"};
    EXPECT_EQ(ArgumentAt(arguments, 2), QStringLiteral("20"));
    for (int index : {0, 3}) {
        try {
            ArgumentAt(arguments, index);
            ADD_FAILURE() << index;
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, ErrorNumber::SubscriptOutOfRange);
            EXPECT_EQ(e.Description, QStringLiteral("Subscript out of range"));
        }
    }
}

TEST(FormulaArguments, ConversionsRoundHalfToEvenAndRaiseTheRuntimeErrors)
{
    EXPECT_EQ(IntegerArgument(" 20 "), 20);
    EXPECT_EQ(IntegerArgument("2.5"), 2);
    EXPECT_EQ(IntegerArgument("3.5"), 4);
    EXPECT_EQ(IntegerArgument("-32768"), -32768);
    EXPECT_EQ(LongArgument("40000"), 40000);
    EXPECT_EQ(SingleArgument("2.5"), 2.5f);
    EXPECT_EQ(SingleArgument("0.1"), 0.1f);
    EXPECT_TRUE(BooleanArgument("True"));
    EXPECT_FALSE(BooleanArgument("False"));
    EXPECT_TRUE(BooleanArgument("-1"));
    EXPECT_FALSE(BooleanArgument("0"));

    struct Failure
    {
        std::function<void()> convert;
        long number;
        QString description;
    };
    const QList<Failure> failures = {
        {[] { IntegerArgument("32768"); }, ErrorNumber::Overflow, "Overflow"},
        {[] { IntegerArgument("ten"); }, ErrorNumber::TypeMismatch, "Type mismatch"},
        {[] { IntegerArgument(""); }, ErrorNumber::TypeMismatch, "Type mismatch"},
        {[] { LongArgument("3000000000"); }, ErrorNumber::Overflow, "Overflow"},
        {[] { SingleArgument("1e40"); }, ErrorNumber::Overflow, "Overflow"},
        {[] { BooleanArgument("maybe"); }, ErrorNumber::TypeMismatch, "Type mismatch"},
    };
    for (const Failure &f : failures) {
        try {
            f.convert();
            ADD_FAILURE() << f.description.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, f.number);
            EXPECT_EQ(e.Description, f.description);
        }
    }
}
