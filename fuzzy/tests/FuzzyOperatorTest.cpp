#include "fuzzy/FuzzyOperators.h"
#include "platform/Error.h"
#include "platform/TestDialogs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvale;

namespace {

class FuzzyOperatorsTest : public ::testing::Test
{
protected:
    struct Results
    {
        float And, Or, Not;
        double Avg;
    };
    Results all(std::vector<float> values, std::vector<float> weights)
    {
        return {op("FuzzyAND").FuzzyAND(values, weights), op("FuzzyOR").FuzzyOR(values, weights),
                op("FuzzyNOT").FuzzyNOT(values, weights), op("FuzzyAVG").FuzzyAVG(values, weights)};
    }
    const FuzzyOperator &op(const QString &key) { return *operators.Item(key); }

    TestDialogs dialogs;
    FuzzyOperators operators;
};

TEST_F(FuzzyOperatorsTest, CombineWeightedGrades)
{
    Results r = all({0.2f, 0.7f}, {1, 1});
    EXPECT_EQ(r.And, 0.2f);
    EXPECT_EQ(r.Or, 0.7f);
    EXPECT_EQ(r.Not, float(1 - 0.7f));
    EXPECT_EQ(r.Avg, double(float(0.2f + 0.7f)) / 2);
    EXPECT_FLOAT_EQ(float(r.Avg), 0.45f);

    r = all({0.2f, 0.7f}, {1, 0.5f});
    EXPECT_EQ(r.And, 0.2f);
    EXPECT_EQ(r.Or, 0.35f);
    EXPECT_EQ(r.Not, float(double(float(1 - 0.7f)) * 0.5));
    EXPECT_FLOAT_EQ(r.Not, 0.15f);
    EXPECT_FLOAT_EQ(float(r.Avg), 0.275f);

    r = all({0.25f}, {1});
    EXPECT_EQ(r.And, 0.25f);
    EXPECT_EQ(r.Or, 0.25f);
    EXPECT_EQ(r.Not, 0.75f);
    EXPECT_EQ(r.Avg, 0.25);
}

TEST_F(FuzzyOperatorsTest, AZeroWeightSilencesItsInput)
{
    const Results r = all({0.6f, 0.9f}, {0, 1});
    EXPECT_EQ(r.And, 0);
    EXPECT_EQ(r.Not, 0);
    EXPECT_EQ(r.Or, 0.9f);
}

TEST_F(FuzzyOperatorsTest, NoInputRaisesTheRuntimesErrorInsteadOfAValue)
{
    const std::vector<float> none;
    for (const char *key : {"FuzzyAND", "FuzzyOR", "FuzzyNOT"}) {
        try {
            const FuzzyOperator &o = op(key);
            if (o.OperationType == OperationType::And)
                o.FuzzyAND(none, none);
            else if (o.OperationType == OperationType::Or)
                o.FuzzyOR(none, none);
            else
                o.FuzzyNOT(none, none);
            ADD_FAILURE() << key << ": no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, 9) << key;
            EXPECT_EQ(e.Description, QStringLiteral("Subscript out of range"));
        }
    }
    try {
        op("FuzzyAVG").FuzzyAVG(none, none);
        ADD_FAILURE() << "AVG: no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 11);
        EXPECT_EQ(e.Description, QStringLiteral("Division by zero"));
    }
    // Weights missing for some values.
    const std::vector<float> two{0.5f, 0.5f}, one{1};
    EXPECT_THROW(op("FuzzyAND").FuzzyAND(two, one), Error);
    EXPECT_THROW(op("FuzzyAVG").FuzzyAVG(two, one), Error);
}

TEST_F(FuzzyOperatorsTest, TheCollectionHoldsTheFourInOrder)
{
    ASSERT_EQ(operators.Count(), 4);
    QStringList keys, captions;
    QList<qint32> types;
    for (const auto &entry : operators) {
        keys << entry.key;
        captions << entry.value->Caption();
        types << entry.value->OperationType;
        EXPECT_EQ(entry.value->Name(), entry.key);
        EXPECT_EQ(entry.value->Class(), QStringLiteral("KRLA.FuzzyOperator.1"));
        EXPECT_EQ(entry.value->ImageKey(), QStringLiteral("FuzzyOperator"));
        EXPECT_FALSE(entry.value->Description().isEmpty());
    }
    EXPECT_EQ(keys, QStringList({"FuzzyAND", "FuzzyOR", "FuzzyNOT", "FuzzyAVG"}));
    EXPECT_EQ(captions, QStringList({"AND", "OR", "NOT", "AVG"}));
    EXPECT_EQ(types, QList<qint32>({0, 1, 2, 5}));
    EXPECT_EQ(op("FuzzyNOT").Description(),
              QStringLiteral("Calculates value of a fuzzy complement (i.e. 1 - input)."));
    EXPECT_EQ(op("FuzzyAVG").Description(),
              QStringLiteral(
                  "Calculates average of union membership (ie. average value of the inputs)."));
    EXPECT_EQ(operators.Item("FuzzyOR")->Caption(), QStringLiteral("OR"));
    EXPECT_EQ(operators.Item(4), operators.Item("FuzzyAVG"));
    EXPECT_EQ(operators.Caption(), QStringLiteral("Fuzzy Operators"));
    EXPECT_EQ(operators.Class(), QStringLiteral("KRLA.FuzzyOperators.1"));
    EXPECT_EQ(operators.Description(),
              QStringLiteral("Fuzzy logic operators use to combine fuzzy outputs."));

    FuzzyOperator other(QStringLiteral("FuzzyXOR"), 3);
    EXPECT_EQ(other.Caption(), QString());
    EXPECT_EQ(other.Description(), QString());
}

TEST_F(FuzzyOperatorsTest, AMissingKeyIsSilentAndABadPositionIsShown)
{
    EXPECT_EQ(operators.Item("FuzzyXOR"), nullptr);
    EXPECT_TRUE(dialogs.Prompts.isEmpty());
    EXPECT_EQ(operators.Item(5), nullptr);
    ASSERT_EQ(dialogs.Prompts.size(), 1);
    EXPECT_EQ(dialogs.Prompts[0].text, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(dialogs.Prompts[0].title, QStringLiteral("FuzzyOperators"));
}

} // namespace
