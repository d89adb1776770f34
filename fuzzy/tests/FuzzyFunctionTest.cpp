#include "fuzzy/FuzzyFunction.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

FuzzyFunction shape(qint32 style, float a, float b, float c = 1E+17f, float d = 1E+17f)
{
    FuzzyFunction f;
    f.FuncStyle = style;
    f.PointA = a;
    f.PointB = b;
    f.PointC = c;
    f.PointD = d;
    return f;
}

const FuzzyFunction Triangle = shape(FuncStyle::Triangle, -2, 0, 2);
const FuzzyFunction Trapezoid = shape(FuncStyle::Trapezoid, -2, -1, 1, 2);
const FuzzyFunction LeftShoulder = shape(FuncStyle::LeftShoulder, -2, 1);
const FuzzyFunction RightShoulder = shape(FuncStyle::RightShoulder, -1, 2);

struct GradeCase
{
    const char *name;
    const FuzzyFunction *function;
    float value;
    float grade;
};

class Confidence : public ::testing::TestWithParam<GradeCase>
{
};

TEST_P(Confidence, GivesTheGradeOfTheValue)
{
    const GradeCase &c = GetParam();
    EXPECT_EQ(c.function->Confidence(c.value), c.grade);
}

// Each interval of each shape, with its bounds on both sides.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Confidence,
    ::testing::Values(
        GradeCase{"TriangleBelow", &Triangle, -2.5f, 0}, GradeCase{"TriangleAtA", &Triangle, -2, 0},
        GradeCase{"TriangleRising", &Triangle, -1, 0.5f}, GradeCase{"TriangleAtB", &Triangle, 0, 1},
        GradeCase{"TriangleFalling", &Triangle, 1, 0.5f}, GradeCase{"TriangleAtC", &Triangle, 2, 0},
        GradeCase{"TriangleAbove", &Triangle, 9, 0}, GradeCase{"TrapezoidAtA", &Trapezoid, -2, 0},
        GradeCase{"TrapezoidRising", &Trapezoid, -1.25f, 0.75f},
        GradeCase{"TrapezoidAtB", &Trapezoid, -1, 1}, GradeCase{"TrapezoidTop", &Trapezoid, 0, 1},
        GradeCase{"TrapezoidAtC", &Trapezoid, 1, 1},
        GradeCase{"TrapezoidFalling", &Trapezoid, 1.75f, 0.25f},
        GradeCase{"TrapezoidAtD", &Trapezoid, 2, 0},
        GradeCase{"LeftShoulderTop", &LeftShoulder, -3, 1},
        GradeCase{"LeftShoulderAtA", &LeftShoulder, -2, 1},
        GradeCase{"LeftShoulderFalling", &LeftShoulder, -0.5f, 0.5f},
        GradeCase{"LeftShoulderAtB", &LeftShoulder, 1, 0},
        GradeCase{"RightShoulderAtA", &RightShoulder, -1, 0},
        GradeCase{"RightShoulderRising", &RightShoulder, 0.5f, 0.5f},
        GradeCase{"RightShoulderAtB", &RightShoulder, 2, 1},
        GradeCase{"RightShoulderTop", &RightShoulder, 3, 1}),
    korvale::testing::CaseName());

TEST(FuzzyFunctionGrade, EdgesAreRoundedLinesSoTheRisingEdgeMayMissOneAtB)
{
    // slope 1/0.3 and intercept -(0.1 x slope), each rounded, give 1 only up to rounding at B.
    const FuzzyFunction f = shape(FuncStyle::Triangle, 0.1f, 0.4f, 0.7f);
    const float slope = float(1.0 / (double(0.4f) - 0.1f));
    const float intercept = -float(double(0.1f) * slope);
    const float expected = float(double(float(double(slope) * 0.4f)) + intercept);
    EXPECT_EQ(f.Confidence(0.4f), expected);
    EXPECT_NEAR(f.Confidence(0.4f), 1, 1e-6);
}

TEST(FuzzyFunctionGrade, EqualPointsNeverDivideByZero)
{
    // A vertical edge has an empty interval.
    const FuzzyFunction spike = shape(FuncStyle::Triangle, 0, 0, 0);
    EXPECT_EQ(spike.Confidence(0), 0);
    EXPECT_EQ(spike.Confidence(0.001f), 0);
    const FuzzyFunction step = shape(FuncStyle::LeftShoulder, 1, 1);
    EXPECT_EQ(step.Confidence(1), 1);
    EXPECT_EQ(step.Confidence(1.001f), 0);
    const FuzzyFunction block = shape(FuncStyle::Trapezoid, -1, -1, 1, 1);
    EXPECT_EQ(block.Confidence(0), 1);
    EXPECT_EQ(block.Confidence(1), 1);
    EXPECT_EQ(block.Confidence(1.5f), 0);
}

TEST(FuzzyFunctionGrade, AnUnknownStyleGivesNothing)
{
    for (qint32 style : {0, 5, -1}) {
        const FuzzyFunction f = shape(style, -2, 0, 2, 3);
        EXPECT_EQ(f.Confidence(0), 0);
        const MassMomentResult r = f.MassMoment(1000);
        EXPECT_EQ(r.Area, 0);
        EXPECT_EQ(r.Centroid, 0);
    }
}

struct MassCase
{
    const char *name;
    const FuzzyFunction *function;
    float membership;
    float area;
    float centroid;
};

class MassMoment : public ::testing::TestWithParam<MassCase>
{
};

TEST_P(MassMoment, GivesTheAreaAndCentroidOfTheClippedShape)
{
    const MassCase &c = GetParam();
    const MassMomentResult r = c.function->MassMoment(c.membership);
    EXPECT_EQ(r.Area, c.area);
    EXPECT_EQ(r.Centroid, c.centroid);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MassMoment,
    ::testing::Values(MassCase{"TriangleFull", &Triangle, 1000, 2000, 0},
                      MassCase{"TriangleHalf", &Triangle, 500, 1500, 0},
                      MassCase{"TrapezoidFull", &Trapezoid, 1000, 3000, 0},
                      MassCase{"TrapezoidHalf", &Trapezoid, 500, 1750, 0},
                      MassCase{"LeftShoulderHalf", &LeftShoulder, 500, 1625, -1.3461539f},
                      MassCase{"LeftShoulderFull", &LeftShoulder, 1000, 2500, -1.6f},
                      MassCase{"RightShoulderHalf", &RightShoulder, 500, 1625, 1.3461539f},
                      MassCase{"TriangleNone", &Triangle, 0, 0, 0},
                      MassCase{"TrapezoidNone", &Trapezoid, 0, 0, 0},
                      MassCase{"LeftShoulderNone", &LeftShoulder, 0, 0, 0},
                      MassCase{"RightShoulderNone", &RightShoulder, 0, 0, 0}),
    korvale::testing::CaseName());

TEST(FuzzyFunctionMass, AnOffCentreTriangleWeighsItsPieces)
{
    // Triangle (0, 1, 4) at 500: rising piece 0..0.5 (area 125, centroid 1/3), plateau
    // 0.5..2.5 (area 1000, centroid 1.5), falling piece 2.5..4 (area 375, centroid 3).
    const FuzzyFunction f = shape(FuncStyle::Triangle, 0, 1, 4);
    const MassMomentResult r = f.MassMoment(500);
    EXPECT_EQ(r.Area, 1500);
    const double moment = double(float(1.0 / 3)) * 125 + 1.5 * 1000 + 3.0 * 375;
    EXPECT_EQ(r.Centroid, float(moment / 1500));
}

TEST(FuzzyFunctionMass, AVerticalEdgeAddsNothingButBoundsThePlateau)
{
    // A right shoulder rising straight up at 1: the plateau alone, from 1 to 3.
    const MassMomentResult step = shape(FuncStyle::RightShoulder, 1, 1).MassMoment(1000);
    EXPECT_EQ(step.Area, 2000);
    EXPECT_EQ(step.Centroid, 2);
    // A rectangle -1..1 as a trapezoid with vertical sides.
    const MassMomentResult box = shape(FuncStyle::Trapezoid, -1, -1, 1, 1).MassMoment(500);
    EXPECT_EQ(box.Area, 1000);
    EXPECT_EQ(box.Centroid, 0);
}

TEST(FuzzyFunctionMass, AShoulderPlateauAlwaysReachesTheAxisEnd)
{
    // A cut point beyond +3 gives the left shoulder's plateau more than the axis.
    const MassMomentResult r = shape(FuncStyle::LeftShoulder, 4, 5).MassMoment(1000);
    EXPECT_EQ(r.Area, 7000 + 500);
    EXPECT_FLOAT_EQ(r.Centroid, float((7000 * 0.5 + 500 * (4 + 1 / 3.0)) / 7500));
    // and a right shoulder's plateau to the left of -3 ... a negative area.
    const MassMomentResult beyond = shape(FuncStyle::RightShoulder, 4, 4).MassMoment(1000);
    EXPECT_EQ(beyond.Area, -1000);
    EXPECT_EQ(beyond.Centroid, 3.5f);
}

} // namespace
