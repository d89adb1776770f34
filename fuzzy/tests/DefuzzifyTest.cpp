#include "fuzzy/FuzzySet.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvale;

namespace {

// "High" = right shoulder (-1, 2) standing before "Low" = left shoulder (-2, 1), as the set
// reads back from the database (PointA + PointB descending).
class Defuzzify : public ::testing::Test
{
protected:
    Defuzzify()
    {
        set.CreateFunction(FuncStyle::RightShoulder, "High");
        set.CreateFunction(FuncStyle::LeftShoulder, "Low");
    }

    float run(qint32 method, const QStringList &names, std::vector<float> memberships,
              std::vector<float> weights)
    {
        set.DefuzzMethod = method;
        return set.Defuzzify(names, memberships, weights);
    }

    FuzzySet set;
};

TEST_F(Defuzzify, TheStrongestPredicateWinsAndGivesItsCentroid)
{
    for (qint32 method : {DefuzzMethod::MaxMean, DefuzzMethod::Centroid}) {
        EXPECT_EQ(run(method, {"Low", "High"}, {500, 0}, {1, 1}), -1.3461539f) << method;
        EXPECT_EQ(set.MaxFunction, QStringLiteral("Low"));
        EXPECT_EQ(set.MaxMembership, 500);
    }
}

TEST_F(Defuzzify, WeightsScaleTheStrengthAndTheCentroid)
{
    EXPECT_EQ(run(DefuzzMethod::MaxMean, {"Low", "High"}, {500, 0}, {2, 2}), -1.6f);
    EXPECT_EQ(set.MaxMembership, 1000);
    // The weight sum is 4 while two inputs count: half the result with weights 1.
    EXPECT_EQ(run(DefuzzMethod::Centroid, {"Low", "High"}, {500, 0}, {2, 2}), -0.6730769f);
    EXPECT_EQ(set.MaxMembership, 1000);
}

TEST_F(Defuzzify, NoStrengthMeansNoWinnerAndZero)
{
    run(DefuzzMethod::MaxMean, {"Low"}, {700}, {1});
    for (qint32 method : {DefuzzMethod::MaxMean, DefuzzMethod::Centroid}) {
        EXPECT_EQ(run(method, {"Low", "High"}, {0, 0}, {1, 1}), 0);
        EXPECT_EQ(set.MaxFunction, QString());
        EXPECT_EQ(set.MaxMembership, 700); // left as the last winner set it
    }
    EXPECT_EQ(run(DefuzzMethod::MaxMean, {}, {}, {}), 0);
    EXPECT_EQ(run(DefuzzMethod::Centroid, {"low", "Buy"}, {900, 900}, {1, 1}), 0);
    EXPECT_EQ(set.MaxFunction, QString()); // predicates compare with their letter case
}

TEST_F(Defuzzify, EqualStrengthsKeepTheFirstFunction)
{
    run(DefuzzMethod::MaxMean, {"Low", "High"}, {500, 500}, {1, 1});
    EXPECT_EQ(set.MaxFunction, QStringLiteral("High"));
}

TEST_F(Defuzzify, ThePredicateNamedTwiceTakesItsLastStrengthButCountsTwice)
{
    // Strength 600 from the second entry; Centroid takes both clipped shapes, k = 2.
    const float result = run(DefuzzMethod::Centroid, {"Low", "Low"}, {300, 600}, {1, 1});
    EXPECT_EQ(set.MaxFunction, QStringLiteral("Low"));
    EXPECT_EQ(set.MaxMembership, 600);
    // Clipped at 300: areas 135 + 930 with centroids 0.4 and -1.45; at 600: 540 + 1320 with
    // -0.2 and -1.9. Moments -1294.5 and -2616 over areas 1065 and 1860.
    EXPECT_FLOAT_EQ(result, -3910.5f / 2925);
}

TEST_F(Defuzzify, AFlatTriangleAtFullMembershipGivesItsCentre)
{
    FuzzySet flat;
    flat.CreateFunction(FuncStyle::Triangle, "Flat");
    for (qint32 method : {DefuzzMethod::MaxMean, DefuzzMethod::Centroid}) {
        flat.DefuzzMethod = method;
        const float membership[] = {1000}, weight[] = {1};
        EXPECT_EQ(flat.Defuzzify({"Flat"}, membership, weight), 0);
        EXPECT_EQ(flat.MaxMembership, 1000);
    }
}

TEST_F(Defuzzify, MissingEntriesAndCancellingWeightsRaiseErrors)
{
    try {
        run(DefuzzMethod::MaxMean, {"Low", "High"}, {500, 0}, {1});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 9);
        EXPECT_EQ(e.Description, QStringLiteral("Subscript out of range"));
    }
    EXPECT_THROW(run(DefuzzMethod::MaxMean, {"Low"}, {}, {1}), Error);
    try {
        run(DefuzzMethod::Centroid, {"Low", "High"}, {500, 400}, {1, -1});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 11);
        EXPECT_EQ(e.Description, QStringLiteral("Division by zero"));
    }
    EXPECT_EQ(set.MaxFunction, QStringLiteral("Low")); // set before the error
}

TEST_F(Defuzzify, InputsMatchedOnceServeEveryLaterEvaluation)
{
    // "low" names no function; "Low" is named twice, the second time with the strength.
    const QStringList names{"Low", "High", "low", "Low"};
    const FuzzySet::MatchedInputs inputs = set.MatchInputs(names);
    EXPECT_EQ(inputs.StrengthOf, (std::vector<int>{1, 3}));
    ASSERT_EQ(inputs.ShapeOf.size(), 4u);
    EXPECT_EQ(inputs.ShapeOf[0].get(), set.Functions.Item("Low").get());
    EXPECT_EQ(inputs.ShapeOf[1].get(), set.Functions.Item("High").get());
    EXPECT_EQ(inputs.ShapeOf[2], nullptr);
    EXPECT_EQ(inputs.ShapeOf[3].get(), set.Functions.Item("Low").get());
    struct Case
    {
        qint32 method;
        std::vector<float> memberships;
        float result;
        const char *winner;
    };
    const Case cases[] = {{DefuzzMethod::MaxMean, {900, 200, 1000, 500}, -1.3461539f, "Low"},
                          {DefuzzMethod::MaxMean, {900, 700, 1000, 500}, 1.46271193f, "High"},
                          {DefuzzMethod::Centroid, {300, 0, 1000, 600}, -1.3369231f, "Low"},
                          {DefuzzMethod::Centroid, {0, 0, 1000, 0}, 0, ""}};
    const std::vector<float> weights{1, 1, 1, 1};
    for (const Case &c : cases) {
        set.DefuzzMethod = c.method;
        EXPECT_EQ(set.Defuzzify(inputs, c.memberships, weights), c.result) << c.result;
        EXPECT_EQ(set.MaxFunction, QString::fromLatin1(c.winner));
        EXPECT_EQ(set.Defuzzify(names, c.memberships, weights), c.result);
    }
}

} // namespace
