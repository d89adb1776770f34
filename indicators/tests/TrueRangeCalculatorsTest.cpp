#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// Bars 3 and 4 excluded; bar 6 reaches above and below bar 5.
const std::vector<Bar> GappedBars = {
    {10, 8, 9},   {11, 9, 10}, {15, 7, 9, 1000, true}, {16, 6, 9, 1000, true},
    {12, 10, 11}, {14, 8, 9},
};

// Ranges against the last included bar: -, 11-8=3, -, -, (bar 5 against bar 2) 12-9=3,
// (bar 6 engulfs bar 5) 14-8=6.
struct AtrCase
{
    const char *name;
    int periods, smoothing;
    const char *formula;
    std::vector<float> expected;
};

class AtrTable : public CalculatorTest, public ::testing::WithParamInterface<AtrCase>
{
};

TEST_P(AtrTable, SmoothsTheRangesOfIncludedBars)
{
    SetBars(GappedBars);
    const AtrCase &c = GetParam();
    SeriesPtr atr = CalcATR("?", c.periods, c.smoothing);
    ASSERT_TRUE(atr);
    EXPECT_EQ(atr->Formula, QString::fromLatin1(c.formula));
    EXPECT_EQ(atr->Name(), QStringLiteral("ATR"));
    ExpectPoints(*atr, c.expected);
    EXPECT_EQ(atr->Origin(), 1);
    EXPECT_FALSE(atr->Keep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtrTable,
    ::testing::Values(
        // Simple over 2 from the first range (point 2): the excluded points'
        // stored 0 counts: (3+0)/2, (0+0)/2, (0+3)/2, (3+6)/2.
        AtrCase{"Simple", 2, 1, "ATR(?,2,1)", {X, X, 1.5f, 0, 1.5f, 4.5f}},
        // Smoothing 3 is taken as simple, and so keyed.
        AtrCase{"UnknownSmoothingIsSimple", 2, 3, "ATR(?,2,1)", {X, X, 1.5f, 0, 1.5f, 4.5f}},
        // Exponential over 5 (alpha 0.5) seeded with range 2 = 3, carried over
        // the excluded points: 3, 3, 3, 0.5*3+0.5*3 = 3, 0.5*3+0.5*6 = 4.5.
        AtrCase{"Exponential", 5, 2, "ATR(?,5,2)", {X, 3, 3, 3, 3, 4.5f}}),
    CaseName());

TEST_F(CalculatorTest, AtrStatisticsAreItsOwnAndNoHelperStaysInTheView)
{
    SetBars(GappedBars);
    const int before = Collection().Count();
    SeriesPtr atr = CalcATR("?", 2, 1);
    // Included values 1.5, 0, 1.5, 4.5: mean 7.5 / 4.
    EXPECT_DOUBLE_EQ(atr->Mean, 1.875);
    // Sample deviation: (4*(2.25+0+2.25+20.25) - 56.25) / 12 = 3.5625.
    EXPECT_DOUBLE_EQ(atr->StdDeviation, std::sqrt(3.5625));
    EXPECT_EQ(Collection().Count(), before);
    for (const auto &entry : Collection()) {
        EXPECT_NE(entry.value->Formula, QStringLiteral("ATR(temp)"));
        EXPECT_NE(entry.value->Name(), QStringLiteral("ATR(temp)"));
    }
}

TEST_F(CalculatorTest, AtrFourteenWithUnknownSmoothingIsKeyedSimple)
{
    SetBars(LongHistory(60));
    SeriesPtr atr = CalcATR("?", 14, 3);
    EXPECT_EQ(atr->Formula, QStringLiteral("ATR(?,14,1)"));
    EXPECT_EQ(Values(*atr), Values(*CalcATR("?", 14, 1)));
    EXPECT_FALSE(FindSeriesByName(Collection(), "ATR(temp)"));
}

TEST_F(CalculatorTest, AtrOfTooFewBarsForItsAverageFails)
{
    SetBars({{10, 8, 9}, {11, 9, 10}});
    EXPECT_THROW(CalcATR("?", 5, 1), Error);
    EXPECT_EQ(Collection().Count(), 0);
}

TEST_F(CalculatorTest, AtrOfAnOverlayNamesItsSymbol)
{
    SetBars(GappedBars);
    SetBars(GappedBars, "XYZ");
    SeriesPtr atr = CalcATR("XYZ", 2, 1);
    EXPECT_EQ(atr->Formula, QStringLiteral("ATR(XYZ,2,1)"));
    EXPECT_EQ(atr->Name(), QStringLiteral("ATR(XYZ)"));
}

TEST_F(CalculatorTest, AtrWithoutThePriceSeriesFails)
{
    EXPECT_THROW(CalcATR("?", 14, 1), Error);
}

// Plus-movement, minus-movement and true range per bar:
// bar 2: up 2, down -1 -> +2; TR 12-8 = 4.    bar 3: up -1, down 2 -> -2; TR 12-7 = 5.
// bar 4: up 2, down -1 -> +2; TR 13-7 = 6.    bar 5: up 0 = down 0 -> none; TR 13-8 = 5.
// bar 6: up 1, down 2 -> -2; TR 14-6 = 8.
const std::vector<Bar> TrendBars = {{10, 8, 9},  {12, 9, 11}, {11, 7, 8},
                                    {13, 8, 12}, {13, 8, 12}, {14, 6, 7}};

struct DirectionalCase
{
    const char *name;
    const char *code;
    int periods;
    std::vector<Bar> bars;
    std::vector<float> expected;
};

class DirectionalTable : public CalculatorTest,
                         public ::testing::WithParamInterface<DirectionalCase>
{
protected:
    SeriesPtr run(const char *code, int periods)
    {
        const QString c = QString::fromLatin1(code);
        if (c == QLatin1String("ADX"))
            return CalcADX("?", periods);
        return c == QLatin1String("DIpos") ? CalcDIpos("?", periods) : CalcDIneg("?", periods);
    }
};

TEST_P(DirectionalTable, SmoothsMovementAndRange)
{
    const DirectionalCase &c = GetParam();
    SetBars(c.bars);
    SeriesPtr s = run(c.code, c.periods);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Formula, QStringLiteral("%1(?,%2)").arg(QLatin1String(c.code)).arg(c.periods));
    EXPECT_EQ(s->Name(), QString::fromLatin1(c.code));
    ExpectPoints(*s, c.expected);
}

std::vector<Bar> withExcluded(std::vector<Bar> bars, int position)
{
    bars[std::size_t(position - 1)].excluded = true;
    return bars;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionalTable,
    ::testing::Values(
        // Periods 3: alpha 1, each bar alone: DI+ = 100*2/4, 0, 100*2/6, 0, 0.
        DirectionalCase{"PositiveOverThree", "DIpos", 3, TrendBars, {X, 50, 0, 100.0f / 3, 0, 0}},
        // DI- = 0, 100*2/5, 0, 0, 100*2/8.
        DirectionalCase{"NegativeOverThree", "DIneg", 3, TrendBars, {X, 0, 40, 0, 0, 25}},
        // ADX with alpha 1 is the bar's DX: 100, 100, 100, (no movement) 0, 100.
        DirectionalCase{"IndexOverThree", "ADX", 3, TrendBars, {X, 100, 100, 100, 0, 100}},
        // Periods 5, alpha 0.5: +DM 1, 0.5, 1.25, 0.625, 0.3125 over TR 2, 3.5, 4.75, 4.875,
        // 6.4375 -> 50, 14.2857, 26.3158, 12.8205, 4.8544.
        DirectionalCase{"PositiveOverFive",
                        "DIpos",
                        5,
                        TrendBars,
                        {X, 50, 50 / 3.5f, 125 / 4.75f, 62.5f / 4.875f, 31.25f / 6.4375f}},
        // -DM 0, 1, 0.5, 0.25, 1.125 over TR 2, 3.5, 4.75, 4.875, 6.4375.
        DirectionalCase{"NegativeOverFive",
                        "DIneg",
                        5,
                        TrendBars,
                        {X, 0, 100 / 3.5f, 50 / 4.75f, 25 / 4.875f, 112.5f / 6.4375f}},
        // DX 100, 33.3333 (14.29 vs 28.57), 42.8571 (26.32 vs 10.53); ADX = 0.5*prev + 0.5*DX:
        // 50, 41.6667, 42.2619.
        DirectionalCase{"IndexOverFive",
                        "ADX",
                        5,
                        std::vector<Bar>(TrendBars.begin(), TrendBars.begin() + 4),
                        {X, 50, 125 / 3.0f, 42.261905f}},
        // Bar 3 excluded: points 3 and 4 excluded. Bar 5 against bar 4: no movement, TR 5:
        // +DM 0.5, TR 0.5*2+0.5*5 = 3.5, DX 100, ADX = 0.5*0 + 0.5*100 = 50 (restarted).
        // Bar 6: -DM 1, +DM 0.25, TR 5.75: DI+ 4.3478, DI- 17.3913, DX 60, ADX 55.
        DirectionalCase{
            "IndexAfterAnExcludedBar", "ADX", 5, withExcluded(TrendBars, 3), {X, 50, X, X, 50, 55}},
        DirectionalCase{"PositiveAfterAnExcludedBar",
                        "DIpos",
                        5,
                        withExcluded(TrendBars, 3),
                        {X, 50, X, X, 50 / 3.5f, 25 / 5.75f}},
        // Periods 2, alpha 2: TR s = -s + 2*TR: 8, then -8+2*4 = 0: excluded.
        DirectionalCase{"PositiveWithRangeOfZero",
                        "DIpos",
                        2,
                        {{10, 8, 9}, {12, 9, 11}, {12, 8, 9}},
                        {X, 50, X}},
        // Identical bars: every true range is 0, every point excluded.
        DirectionalCase{"IndexOfIdenticalBars",
                        "ADX",
                        14,
                        {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}},
                        {X, X, X, X}},
        DirectionalCase{
            "NegativeOfIdenticalBars", "DIneg", 14, {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {X, X, X}}),
    CaseName());

TEST_F(CalculatorTest, DirectionalLinesCarryTheirColoursAndScales)
{
    SetBars(TrendBars);
    struct Expect
    {
        SeriesPtr series;
        qint32 color;
        double mean, deviation;
    };
    for (const Expect &e : {Expect{CalcADX("?", 5), 0, 40, 100.0 / 6},
                            Expect{CalcDIpos("?", 5), 0xFF00, 25, 100.0 / 12},
                            Expect{CalcDIneg("?", 5), 0xFF, 25, 100.0 / 12}}) {
        EXPECT_EQ(e.series->Color(), e.color) << e.series->Formula.toStdString();
        EXPECT_EQ(e.series->Mean, e.mean);
        EXPECT_EQ(e.series->StdDeviation, e.deviation);
        EXPECT_EQ(e.series->Origin(), 1);
        EXPECT_TRUE(e.series->Keep);
    }
    EXPECT_EQ(CalcDIpos("?", 5)->Color(), 65280);
    EXPECT_EQ(CalcDIneg("?", 5)->Color(), 255);
}

TEST_F(CalculatorTest, IdenticalBarsGiveAnAverageTrueRangeOfZero)
{
    SetBars({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    ExpectPoints(*CalcATR("?", 2, 1), {X, X, 0, 0});
    ExpectPoints(*CalcATR("?", 2, 2), {X, 0, 0, 0});
}

TEST_F(CalculatorTest, TrueRangeFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcATR("?", 14, 1), n, 14);
    ExpectSound(*CalcATR("?", 14, 2), n, 1);
    for (SeriesPtr s : {CalcADX("?", 14), CalcDIpos("?", 14), CalcDIneg("?", 14)}) {
        ExpectSound(*s, n, 1);
        // An excluded bar excludes its own point and the next one.
        EXPECT_TRUE(s->Item(500).Excluded() && s->Item(501).Excluded() && s->Item(502).Excluded());
        EXPECT_TRUE(s->Item(1200).Excluded() && s->Item(1201).Excluded());
        EXPECT_FALSE(s->Item(1202).Excluded());
    }
}

} // namespace
