#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

#include "platform/TestDialogs.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

TEST_F(CalculatorTest, OnBalanceVolumeNetsTheWindowsVolume)
{
    // Closes 10, 11, 11, 9, 9, 10, 11 with volumes 100, 200, 300, 400, then none.
    SetBars({{10, 10, 10, 100},
             {11, 11, 11, 200},
             {11, 11, 11, 300},
             {9, 9, 9, 400, true},
             {9, 9, 9, 0},
             {10, 10, 10, 0},
             {11, 11, 11, 0}});
    SeriesPtr obv = CalcOBV("?", 3);
    EXPECT_EQ(obv->Formula, QStringLiteral("OBV(?,3)"));
    EXPECT_EQ(obv->Name(), QStringLiteral("OBV"));
    // Bar 3: (200 + 300) / 600 (an unchanged close counts as up; bar 1 has no direction).
    // Bar 4 (excluded, still counted): bar 1 leaves without changing the signed sum:
    // (200 + 300 - 400) / 900. Bar 5: bar 2 leaves: -100 / 700. Bar 6: bar 3 leaves:
    // -400 / 400. Bar 7: bar 4 leaves, no volume remains: excluded.
    ExpectPoints(*obv, {X, X, 500 / 600.0f, 100 / 900.0f, -100 / 700.0f, -1, X});
    EXPECT_EQ(obv->Origin(), 0);
    EXPECT_TRUE(obv->Keep);
    // Included values 0.8333, 0.1111, -0.1429, -1.
    EXPECT_NEAR(obv->Mean, (500 / 600.0 + 100 / 900.0 - 100 / 700.0 - 1) / 4, 1e-7);
}

TEST_F(CalculatorTest, OnBalanceVolumeWithoutAViewSaysSo)
{
    Current().SetView(nullptr);
    EXPECT_FALSE(CalcOBV("?", 3));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The current view is empty."});
}

TEST_F(CalculatorTest, PeriodRateOfChangeIsTheChangePerPeriod)
{
    AddSeries("A", {10, 11, 12.1f});
    SeriesPtr prc = CalcPRC("A", 2);
    EXPECT_EQ(prc->Formula, QStringLiteral("PRC(A,2)"));
    EXPECT_EQ(prc->Name(), QStringLiteral("PRC(A)"));
    // ((12.1 - 10) / 10) / 2.
    ExpectPoints(*prc, {X, X, 0.105f});
    // From the first included point (2): ((0-10)/10)/2, ((12-11)/11)/2, base 0 excluded.
    AddSeries("B", {X, 10, 11, 0, 12, 6});
    ExpectPoints(*CalcPRC("B", 2), {X, X, X, -0.5f, 1 / 22.0f, X});
    ExpectPoints(*CalcPRC("A", 3), {X, X, X});
    EXPECT_THROW(CalcPRC("A", 0), Error);
    EXPECT_THROW(CalcPRC("missing", 2), Error);
}

// A long enough series that the changes are worked several bars at a time: every base of 0
// is left out, wherever it falls among them, and the others are divided by the periods.
TEST_F(CalculatorTest, PeriodRateOfChangeLeavesOutEveryBaseOfZero)
{
    AddSeries("C", {0, 4, 0, 8, 2, 6, 10, 0, 5, 3});
    ExpectPoints(*CalcPRC("C", 1), {X, X, -1, X, -0.75f, 2, 4 / 6.0f, -1, X, -0.4f});
    ExpectPoints(*CalcPRC("C", 2), {X, X, X, 0.5f, X, -0.125f, 2, -0.5f, -0.25f, X});
}

TEST_F(CalculatorTest, RelativeStrengthUsesWildersSmoothing)
{
    // Changes +1, -1, +2, 0, -1.
    SetBars(Closes({10, 11, 10, 12, 12, 11}));
    SeriesPtr rsi = CalcRSI("?", 3, false);
    EXPECT_EQ(rsi->Formula, QStringLiteral("RSI(?,3,False)"));
    EXPECT_EQ(rsi->Name(), QStringLiteral("RSI"));
    // Point 3: u = (1/2*2 + 0)/3 = 1/3, d = (0*2 + 1)/3 = 1/3 -> 50.
    // Point 4: u = (2/3 + 2)/3 = 8/9, d = (2/3)/3 = 2/9 -> u/d 4 -> 80.
    // Point 5: no change, both decay by 2/3 -> 80.
    // Point 6: u = 32/81, d = (8/27 + 1)/3 = 35/81 -> 100 - 100/(1 + 32/35) = 47.7612.
    ExpectPoints(*rsi, {X, X, 50, 80, 80, 100 - 100 / (1 + 32 / 35.0f)});
    EXPECT_EQ(rsi->Mean, 50);
    EXPECT_EQ(rsi->StdDeviation, 100.0 / 6);
    EXPECT_EQ(rsi->Origin(), 1);
    EXPECT_FALSE(rsi->Keep);
}

TEST_F(CalculatorTest, RelativeStrengthNormalizedHasItsOwnDeviation)
{
    SetBars(Closes({10, 11, 10, 12, 12, 11}));
    SeriesPtr plain = CalcRSI("?", 3, false);
    SeriesPtr normalized = CalcRSI("?", 3, true);
    EXPECT_EQ(normalized->Formula, QStringLiteral("RSI(?,3,True)"));
    EXPECT_EQ(Values(*normalized), Values(*plain));
    EXPECT_EQ(normalized->Mean, 50);
    // Sample deviation of 50, 80, 80, 47.7612.
    const double v[] = {50, 80, 80, 100 - 100 / (1 + 32 / 35.0)};
    const double mean = (v[0] + v[1] + v[2] + v[3]) / 4;
    double squares = 0;
    for (double x : v)
        squares += (x - mean) * (x - mean);
    EXPECT_NEAR(normalized->StdDeviation, std::sqrt(squares / 3), 1e-4);
}

struct StrengthCase
{
    const char *name;
    int periods;
    std::vector<float> closes, expected;
};

class StrengthTable : public CalculatorTest, public ::testing::WithParamInterface<StrengthCase>
{
};

TEST_P(StrengthTable, Values)
{
    SetBars(Closes(GetParam().closes));
    ExpectPoints(*CalcRSI("?", GetParam().periods, false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrengthTable,
                         ::testing::Values(
                             // Rising closes: nothing goes down -> 100 from point P on.
                             StrengthCase{
                                 "RisingCloses", 3, {1, 2, 3, 4, 5}, {X, X, 100, 100, 100}},
                             // Falling closes: u stays 0 -> 0.
                             StrengthCase{"FallingCloses", 3, {5, 4, 3, 2, 1}, {X, X, 0, 0, 0}},
                             // Periods 1: each bar alone; 100 unless the close fell.
                             StrengthCase{"OnePeriod", 1, {10, 11, 10, 10}, {100, 100, 0, 100}}),
                         CaseName());

TEST_F(CalculatorTest, RelativeVolatilityIndexesTheDeviationsOfHighsAndLows)
{
    SetBars({{10, 8, 9}, {12, 9, 10}, {11, 10, 10}, {13, 9, 10}});
    SeriesPtr rvi = CalcRVI("?", 2, 14);
    EXPECT_EQ(rvi->Formula, QStringLiteral("RVI(?,2,14)"));
    EXPECT_EQ(rvi->Name(), QStringLiteral("RVI"));
    // Highs 10, 12, 11, 13. Deviations: bar 2 sqrt((144*2-144)/2) = 8.4853 (bar 1 never
    // counts, the formula takes i); bar 3 sqrt((265*3-529)/6) = 6.6583; bar 4 over 11, 13:
    // sqrt(2). Wilder over 2: bar 2 up -> 100; bar 3 down: a 2.1213, b 3.3292 -> 38.9198;
    // bar 4 up: a 1.7678, b 1.6646 -> 51.5031.
    // Lows 8, 9, 10, 9: 6.3640, 5.5076, sqrt(0.5); up, up, down -> 100, 100, 86.0031.
    ExpectPoints(*rvi, {X, 100, 69.459925f, 68.753113f});
    EXPECT_EQ(rvi->StdDeviation, 100.0 / 6);
    EXPECT_EQ(rvi->Origin(), 1);
    EXPECT_NEAR(rvi->Mean, (100 + 69.459925 + 68.753113) / 3, 1e-5);
    // The smoothing periods only name the series.
    EXPECT_EQ(Values(*CalcRVI("?", 2, 5)), Values(*rvi));
}

TEST_F(CalculatorTest, RelativeVolatilityNeedsTwoPeriods)
{
    SetBars({{10, 8, 9}, {12, 9, 10}, {11, 10, 10}});
    EXPECT_THROW(CalcRVI("?", 1, 14), Error);
    EXPECT_THROW(CalcRVI("?", 0, 14), Error);
}

TEST_F(CalculatorTest, RelativeVolatilityOfSteadilyRisingBarsIsAHundred)
{
    SetBars({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {13, 11, 12}, {14, 12, 13}});
    ExpectPoints(*CalcRVI("?", 3, 3), {X, X, 100, 100, 100});
}

TEST_F(CalculatorTest, MomentumFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcOBV("?", 20), n, 19);
    ExpectSound(*CalcPRC("CLOSE", 10), n, 10);
    ExpectSound(*CalcRSI("?", 14, false), n, 13);
    ExpectSound(*CalcRVI("?", 10, 14), n, 9);
}

} // namespace
