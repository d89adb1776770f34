#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

#include <cmath>

using namespace korvale;
using namespace korvale::testing;

namespace {

// First two points excluded, point 6 excluded inside the data (stored 0).
const std::vector<float> Gapped = {X, X, 3, 6, 9, X, 12};

struct AverageCase
{
    const char *name;
    int offsetType;
    float amount;
    const char *formula;
    std::vector<float> expected;
};

class SimpleAverageTable : public CalculatorTest, public ::testing::WithParamInterface<AverageCase>
{
};

TEST_P(SimpleAverageTable, AveragesFromTheFirstIncludedPoint)
{
    SeriesPtr source = AddSeries("SRC", Gapped);
    source->Mean = 3;
    source->StdDeviation = 2;
    source->SetOrigin(1);
    const AverageCase &c = GetParam();
    SeriesPtr sma = CalcSMA("SRC", 3, c.offsetType, c.amount);
    ASSERT_TRUE(sma);
    EXPECT_EQ(sma->Formula, QString::fromLatin1(c.formula));
    EXPECT_EQ(sma->Name(), QStringLiteral("SMA(SRC)"));
    ExpectPoints(*sma, c.expected);
    // An average keeps the scale of what it smooths.
    EXPECT_EQ(sma->Mean, 3);
    EXPECT_EQ(sma->StdDeviation, 2);
    EXPECT_EQ(sma->Origin(), 1);
    EXPECT_FALSE(sma->Keep);
}

// Windows 3-5: 3, 6, 9 (mean 6, deviation 3); 4-6: 6, 9, 0 (mean 5, variance (1+16+25)/2 =
// 21); 5-7: 9, 0, 12 (mean 7, variance (4+49+25)/2 = 39).
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleAverageTable,
    ::testing::Values(
        AverageCase{"NoOffset", 0, 0, "SMA(SRC,3,0,0)", {X, X, X, X, 6, 5, 7}},
        AverageCase{"PercentOffset", 1, 10, "SMA(SRC,3,1,10)", {X, X, X, X, 6.6f, 5.5f, 7.7f}},
        AverageCase{"DeviationsAbove",
                    2,
                    2,
                    "SMA(SRC,3,2,2)",
                    {X, X, X, X, 12, 5 + 2 * std::sqrt(21.0f), 7 + 2 * std::sqrt(39.0f)}},
        AverageCase{"DeviationsBelow",
                    2,
                    -2,
                    "SMA(SRC,3,2,-2)",
                    {X, X, X, X, 0, 5 - 2 * std::sqrt(21.0f), 7 - 2 * std::sqrt(39.0f)}},
        AverageCase{"FractionalDeviations",
                    2,
                    2.5f,
                    "SMA(SRC,3,2,2.5)",
                    {X, X, X, X, 13.5f, 5 + 2.5f * std::sqrt(21.0f), 7 + 2.5f * std::sqrt(39.0f)}},
        AverageCase{"UnknownOffsetType", 7, 1, "SMA(SRC,3,7,1)", {X, X, X, X, 0, 0, 0}}),
    CaseName());

TEST_F(CalculatorTest, SimpleAverageEdges)
{
    AddSeries("ONE", {X, 2, 3, X, 5});
    // One period: the source from its first included point on, stored values included.
    ExpectPoints(*CalcSMA("ONE", 1, 0, 0), {X, 2, 3, 0, 5});
    AddSeries("THREE", {1, 2, 3});
    ExpectPoints(*CalcSMA("THREE", 3, 0, 0), {X, X, 2});
    EXPECT_FALSE(CalcSMA("THREE", 4, 0, 0));
    AddSeries("NONE", {X, X});
    ExpectPoints(*CalcSMA("NONE", 2, 2, 2), {X, X});
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(CalculatorTest, SimpleAverageThatCantBeFormedShowsTheError)
{
    AddSeries("THREE", {1, 2, 3});
    struct Case
    {
        int periods, offsetType;
        const char *source, *message;
    };
    for (const Case &c :
         {Case{1, 2, "THREE", "Division by zero"}, Case{0, 0, "THREE", "Overflow"},
          Case{-1, 0, "THREE", "Subscript out of range"},
          Case{3, 0, "missing", "Object variable or With block variable not set"}}) {
        Dialogs.Prompts.clear();
        EXPECT_FALSE(CalcSMA(c.source, c.periods, c.offsetType, 2)) << c.message;
        EXPECT_EQ(Dialogs.Messages(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST_F(CalculatorTest, BandDivisorBeyondThirtyTwoBitsOverflows)
{
    // 46342 x 46341 does not fit in 32 bits.
    AddSeries("LONG", std::vector<float>(46342, 1.0f));
    EXPECT_FALSE(CalcSMA("LONG", 46342, 2, 2));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Overflow"});
    ASSERT_TRUE(CalcSMA("LONG", 46341, 2, 2));
}

TEST_F(CalculatorTest, FlatWindowsHaveNoDeviation)
{
    AddSeries("FLAT", {5.1f, 5.1f, 5.1f, 5.1f});
    SeriesPtr band = CalcSMA("FLAT", 2, 2, 2);
    SeriesPtr middle = CalcSMA("FLAT", 2, 0, 0);
    EXPECT_EQ(Values(*band), Values(*middle));
    ExpectPoints(*CalcSMSD("FLAT", 2), {X, X, 0, 0});
}

TEST_F(CalculatorTest, MovingDeviationCountsEveryPoint)
{
    AddSeries("SRC", {X, X, 2, 4, 6, 6, 6, 6});
    SeriesPtr sd = CalcSMSD("SRC", 3);
    EXPECT_EQ(sd->Formula, QStringLiteral("SMSD(SRC,3)"));
    EXPECT_EQ(sd->Name(), QStringLiteral("SMSD(SRC)"));
    // The first P points are excluded whatever they hold; windows 2-4 (0, 2, 4) and 3-5
    // (2, 4, 6) deviate by 2, 4-6 (4, 6, 6) by sqrt(4/3), the flat windows by 0.
    ExpectPoints(*sd, {X, X, X, 2, 2, std::sqrt(4 / 3.0f), 0, 0});
    EXPECT_NEAR(sd->Mean, (4 + std::sqrt(4 / 3.0)) / 5, 1e-6);
    EXPECT_EQ(sd->Origin(), 0);
}

TEST_F(CalculatorTest, MovingDeviationEdges)
{
    AddSeries("SRC", {1, 2, 4});
    // One value has no sample deviation: no point gets one.
    ExpectPoints(*CalcSMSD("SRC", 1), {X, X, X});
    ExpectPoints(*CalcSMSD("SRC", 3), {X, X, X});
    EXPECT_FALSE(CalcSMSD("SRC", 4));
    EXPECT_FALSE(CalcSMSD("missing", 2));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

struct ExponentialCase
{
    const char *name;
    int periods;
    std::vector<float> source, expected;
};

class ExponentialTable : public CalculatorTest,
                         public ::testing::WithParamInterface<ExponentialCase>
{
};

TEST_P(ExponentialTable, SmoothsFromTheFirstIncludedValue)
{
    SeriesPtr source = AddSeries("SRC", GetParam().source);
    source->Mean = 7;
    SeriesPtr ema = CalcEMA("SRC", GetParam().periods);
    EXPECT_EQ(ema->Formula, QStringLiteral("EMA(SRC,%1)").arg(GetParam().periods));
    EXPECT_EQ(ema->Name(), QStringLiteral("EMA(SRC)"));
    ExpectPoints(*ema, GetParam().expected);
    EXPECT_EQ(ema->Mean, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExponentialTable,
    ::testing::Values(
        // Alpha 2/(5-1) = 0.5, seeded with 4: 4, 0.5*4+0.5*8 = 6, (excluded) 6, 0.5*6+0.5*10.
        ExponentialCase{"AlphaOneHalf", 5, {X, 4, 8, X, 10}, {X, 4, 6, 6, 8}},
        // Alpha 2: 2*v - previous: 4, 16-4 = 12, 12-12 = 0.
        ExponentialCase{"AlphaTwo", 2, {4, 8, 6}, {4, 12, 0}},
        // Alpha 1: the source at every included point.
        ExponentialCase{"AlphaOne", 1, {X, 2, X, 5}, {X, 2, 2, 5}},
        ExponentialCase{"AllExcluded", 3, {X, X}, {X, X}}),
    CaseName());

TEST_F(CalculatorTest, ExponentialAverageOfAMissingSourceFails)
{
    EXPECT_THROW(CalcEMA("missing", 5), Error);
}

TEST_F(CalculatorTest, TripleExponentialIsThePercentChangeOfItsAverage)
{
    // Periods 3: alpha 1, so each average is the close itself. Bar 9 is excluded but counts.
    std::vector<Bar> bars = Closes({1, 2, 3, 4, 5, 6, 7, 20, 25, 0, 5});
    bars[8].excluded = true;
    SetBars(bars);
    SeriesPtr trix = CalcTRIX("?", 3);
    EXPECT_EQ(trix->Formula, QStringLiteral("TRIX(?,3)"));
    EXPECT_EQ(trix->Name(), QStringLiteral("TRIX"));
    // From bar 3 x 3 = 9: 100*(25-20)/20, 100*(0-25)/25, then a previous average of 0.
    ExpectPoints(*trix, {X, X, X, X, X, X, X, X, 25, -100, X});
    EXPECT_TRUE(trix->Keep);
    EXPECT_EQ(trix->Origin(), 0);
    EXPECT_DOUBLE_EQ(trix->Mean, -37.5);
}

TEST_F(CalculatorTest, TripleExponentialWaitsThreeTimesItsPeriods)
{
    std::vector<float> closes;
    for (int i = 1; i <= 20; ++i)
        closes.push_back(float(i));
    SetBars(Closes(closes));
    ExpectSound(*CalcTRIX("?", 4), 20, 11);
}

TEST_F(CalculatorTest, MovingAverageFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    SeriesPtr middle = CalcSMA("CLOSE", 20, 0, 0);
    SeriesPtr upper = CalcSMA("CLOSE", 20, 2, 2);
    SeriesPtr deviation = CalcSMSD("CLOSE", 20);
    ExpectSound(*middle, n, 19);
    ExpectSound(*upper, n, 19);
    ExpectSound(*CalcSMA("CLOSE", 20, 1, 5), n, 19);
    ExpectSound(*deviation, n, 20);
    ExpectSound(*CalcEMA("CLOSE", 20), n, 0);
    ExpectSound(*CalcTRIX("?", 15), n, 44);
    // The windows ending at 1519 to 1539 lie in the flat stretch: no band, exactly.
    for (int i = 1519; i <= 1539; ++i) {
        EXPECT_EQ(deviation->Item(i).Value, 0) << i;
        EXPECT_EQ(upper->Item(i).Value, middle->Item(i).Value) << i;
    }
    EXPECT_GT(deviation->Item(1540).Value, 0);
}

} // namespace
