#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// Simple averages of 1, 2, 3, 4, 6: over 2: -, 1.5, 2.5, 3.5, 5; over 3: -, -, 2, 3, 4.3333.
// Exponential over 5 (alpha 0.5): 1, 1.5, 2.25, 3.125, 4.5625; over 9 (alpha 0.25): 1,
// 1.25, 1.6875, 2.265625, 3.19921875.
const std::vector<float> Rising = {1, 2, 3, 4, 6};

struct MacdCase
{
    const char *name;
    int periods1, periods2, smoothing;
    bool percent;
    std::vector<float> source, expected;
};

class MacdTable : public CalculatorTest, public ::testing::WithParamInterface<MacdCase>
{
};

TEST_P(MacdTable, SubtractsTheLongAverage)
{
    const MacdCase &c = GetParam();
    AddSeries("SRC", c.source);
    SeriesPtr macd = CalcMACD("SRC", c.periods1, c.periods2, c.smoothing, c.percent);
    EXPECT_EQ(macd->Formula, QStringLiteral("MACD(SRC,%1,%2,%3,%4)")
                                 .arg(c.periods1)
                                 .arg(c.periods2)
                                 .arg(c.smoothing)
                                 .arg(c.percent ? "True" : "False"));
    EXPECT_EQ(macd->Name(), QStringLiteral("MACD(SRC)"));
    ExpectPoints(*macd, c.expected);
    EXPECT_EQ(macd->Origin(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacdTable,
    ::testing::Values(
        // From the long average's first value: 2.5-2, 3.5-3, 5-4.3333.
        MacdCase{
            "DifferenceOfSimpleAverages", 2, 3, 1, false, Rising, {X, X, 0.5f, 0.5f, 2 / 3.0f}},
        // As a fraction of the short average: 0.5/2.5, 0.5/3.5, 0.6667/5.
        MacdCase{"FractionOfTheShortAverage",
                 2,
                 3,
                 1,
                 true,
                 Rising,
                 {X, X, 0.2f, 0.5f / 3.5f, 2 / 15.0f}},
        // Exponential: no point excluded, the first is 0.
        MacdCase{"ExponentialAverages",
                 5,
                 9,
                 2,
                 false,
                 Rising,
                 {0, 0.25f, 0.5625f, 0.859375f, 1.36328125f}},
        // Equal periods: 0 wherever computed.
        MacdCase{"EqualPeriods", 2, 2, 1, false, Rising, {X, 0, 0, 0, 0}},
        // A short average longer than the long one: no value until both have one.
        MacdCase{"ShortLongerThanLong", 3, 2, 1, false, Rising, {X, X, -0.5f, -0.5f, -2 / 3.0f}},
        // 3, -3, 3, 0: short 0, 0, 1.5; long 1, 0. A short average of 0 leaves no fraction;
        // a long average of 0 gives 0.
        MacdCase{"AveragesOfZero", 2, 3, 1, true, {3, -3, 3, 0}, {X, X, X, 0}}),
    CaseName());

TEST_F(CalculatorTest, MacdNeedsAKnownSmoothingAndSource)
{
    AddSeries("SRC", Rising);
    EXPECT_THROW(CalcMACD("SRC", 2, 3, 3, false), Error);
    EXPECT_THROW(CalcMACD("missing", 2, 3, 1, false), Error);
}

// A source without an included point: the long average has none, so no point of the line
// reads the averages, whether or not the short one could be formed.
TEST_F(CalculatorTest, MacdOfExcludedPointsExcludesEveryPoint)
{
    AddSeries("?.0", {X, X, X, X, X});
    for (int periods1 : {2, 7}) {
        SCOPED_TRACE(periods1);
        const SeriesPtr macd = CalcMACD("?.0", periods1, 5, 1, false);
        ASSERT_NE(macd, nullptr);
        ExpectPoints(*macd, {X, X, X, X, X});
        EXPECT_EQ(macd->Formula, "MACD(?.0," + QString::number(periods1) + ",5,1,False)");
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

struct HistogramCase
{
    const char *name;
    int periods1, periods2, periods3, smoothing;
    std::vector<float> expected;
};

class HistogramTable : public CalculatorTest, public ::testing::WithParamInterface<HistogramCase>
{
};

TEST_P(HistogramTable, SubtractsTheSignalLine)
{
    const HistogramCase &c = GetParam();
    AddSeries("SRC", Rising);
    SeriesPtr h = CalcMACDh("SRC", c.periods1, c.periods2, c.periods3, c.smoothing, false);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Formula, QStringLiteral("MACDh(SRC,%1,%2,%3,%4,False)")
                              .arg(c.periods1)
                              .arg(c.periods2)
                              .arg(c.periods3)
                              .arg(c.smoothing));
    EXPECT_EQ(h->Name(), QStringLiteral("MACDh(SRC)"));
    ExpectPoints(*h, c.expected);
    EXPECT_EQ(h->Origin(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramTable,
    ::testing::Values(
        // MACD -, -, 0.5, 0.5, 0.6667; its average over 2 from point 4: 0.5, 0.5833.
        HistogramCase{"SimpleSignal", 2, 3, 2, 1, {X, X, X, 0, 2 / 3.0f - (0.5f + 2 / 3.0f) / 2}},
        // MACD 0, 0.25, 0.5625, 0.859375, 1.36328125; signal over 5 (alpha 0.5): 0, 0.125,
        // 0.34375, 0.6015625, 0.982421875.
        HistogramCase{
            "ExponentialSignal", 5, 9, 5, 2, {0, 0.125f, 0.21875f, 0.2578125f, 0.380859375f}},
        HistogramCase{"EqualPeriods", 2, 2, 2, 1, {X, X, 0, 0, 0}}),
    CaseName());

TEST_F(CalculatorTest, HistogramKeepsItsMacdLineInTheView)
{
    AddSeries("SRC", Rising);
    SeriesPtr first = CalcMACDh("SRC", 2, 3, 2, 1, false);
    SeriesPtr line = FindSeriesByFormula(Collection(), "MACD(SRC,2,3,1,False)");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Name(), QStringLiteral("MACD(SRC)"));
    EXPECT_FALSE(line->Keep);
    const int count = Collection().Count();
    SeriesPtr second = CalcMACDh("SRC", 2, 3, 2, 1, false);
    EXPECT_EQ(Collection().Count(), count);
    EXPECT_EQ(FindSeriesByFormula(Collection(), "MACD(SRC,2,3,1,False)"), line);
    EXPECT_EQ(Values(*second), Values(*first));
}

TEST_F(CalculatorTest, HistogramRefusesAShortPeriodAboveTheLongOne)
{
    AddSeries("SRC", Rising);
    EXPECT_FALSE(CalcMACDh("SRC", 4, 3, 2, 1, false));
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Collection().Count(), 1);
}

TEST_F(CalculatorTest, MacdFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcMACD("CLOSE", 12, 26, 1, false), n, 25);
    ExpectSound(*CalcMACD("CLOSE", 12, 26, 1, true), n, 25);
    ExpectSound(*CalcMACDh("CLOSE", 12, 26, 9, 1, false), n, 33);
    ExpectSound(*CalcMACD("CLOSE", 12, 26, 2, false), n, 0);
    SeriesPtr h = CalcMACDh("CLOSE", 12, 26, 9, 2, false);
    ExpectSound(*h, n, 0);
    EXPECT_EQ(h->Item(1).Value, 0);
}

} // namespace
