#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

TEST_F(CalculatorTest, RateOfChangeAveragesTheChangePerPeriod)
{
    AddSeries("SRC", {X, X, 3, 5, 4, X, 9});
    SeriesPtr roc = CalcROC("SRC", 2);
    EXPECT_EQ(roc->Formula, QStringLiteral("ROC(SRC,2)"));
    EXPECT_EQ(roc->Name(), QStringLiteral("ROC(SRC)"));
    // From the first included point (3): (4-3)/2, (0-5)/2 with the stored 0, (9-4)/2.
    ExpectPoints(*roc, {X, X, X, X, 0.5f, -2.5f, 2.5f});
    EXPECT_DOUBLE_EQ(roc->Mean, 0.5 / 3);
    EXPECT_EQ(roc->Origin(), 0);
}

TEST_F(CalculatorTest, RateOfChangeEdges)
{
    AddSeries("SRC", {1, 2, 4});
    ExpectPoints(*CalcROC("SRC", 5), {X, X, X});
    // Without a period every change is divided by 0: no point has a value.
    ExpectPoints(*CalcROC("SRC", 0), {X, X, X});
    EXPECT_THROW(CalcROC("SRC", -1), Error);
    EXPECT_FALSE(CalcROC("missing", 2));
    AddSeries("NONE", {X, X});
    ExpectPoints(*CalcROC("NONE", 1), {X, X});
}

// Closes 10, 12, 11, 11, 11, 14; highs one above.
std::vector<Bar> channelBars()
{
    std::vector<Bar> bars;
    for (float c : {10.0f, 12.0f, 11.0f, 11.0f, 11.0f, 14.0f})
        bars.push_back({c + 1, c - 1, c});
    return bars;
}

TEST_F(CalculatorTest, CommodityChannelIndexOfTheChartsPrice)
{
    SetBars(channelBars());
    SeriesPtr cci = CalcCCI("?", 2);
    EXPECT_EQ(cci->Formula, QStringLiteral("CCI(?,2)"));
    EXPECT_EQ(cci->Name(), QStringLiteral("CCI"));
    // Point 3: mean of 12, 11 = 11.5; deviations of 10, 12, 11: 1.5+0.5+0.5 = 2.5, /2 = 1.25;
    // (11-11.5)/(0.015*1.25) = -26.6667. Point 4: mean 11, deviations 1+0+0 = 1 -> 0.5: 0.
    // Point 5: 11, 11, 11 deviate by nothing: excluded. Point 6: mean 12.5, deviations
    // 1.5*3 = 4.5 -> 2.25: 1.5/0.03375 = 44.4444.
    ExpectPoints(*cci, {X, X, -0.5f / 0.01875f, 0, X, 1.5f / 0.03375f});
    EXPECT_TRUE(cci->Keep);
    EXPECT_EQ(cci->Origin(), 0);
    const double a = -0.5 / 0.01875, b = 1.5 / 0.03375;
    EXPECT_NEAR(cci->Mean, (a + b) / 3, 1e-4);
    const double mean = (a + b) / 3;
    const double sd =
        std::sqrt(((a - mean) * (a - mean) + mean * mean + (b - mean) * (b - mean)) / 2);
    EXPECT_NEAR(cci->StdDeviation, sd / 2, 1e-4);
}

TEST_F(CalculatorTest, CommodityChannelIndexFollowsTheRepresentativePrice)
{
    SetBars(channelBars());
    const auto closes = Values(*CalcCCI("?", 2));
    // The highs (code 2) are the closes shifted by 1: the index is unchanged.
    Fake.Rep = 2;
    EXPECT_EQ(Values(*CalcCCI("?", 2)), closes);
    // On highs that differ from the closes the index differs.
    std::vector<Bar> bars = channelBars();
    bars[2].high = 20;
    SetBars(bars);
    EXPECT_NE(Values(*CalcCCI("?", 2)), closes);
}

TEST_F(CalculatorTest, CommodityChannelIndexRefusesASelectedDataSeries)
{
    SetBars(channelBars());
    SeriesPtr selected = AddSeries("SRC", {1, 2, 3, 4, 5, 6});
    Fake.Selected = selected.get();
    EXPECT_FALSE(CalcCCI("?", 2));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Please select a price series."});
    Fake.Selected = CurrentView().PSCollection->Item("?").get();
    EXPECT_TRUE(CalcCCI("?", 2));
}

// Flow of each bar: (close-low - (high-close)) / (high-low) x volume.
// 1: 0; 2: closes at its high, +200; 3: at its low, -300; 4: high = low, skipped; 5: +50.
const std::vector<Bar> FlowBars = {
    {10, 8, 9, 100}, {12, 10, 12, 200}, {11, 9, 9, 300}, {10, 10, 10, 400}, {12, 8, 11, 100},
};

struct FlowCase
{
    const char *name;
    int periods, smoothing;
    std::vector<Bar> bars;
    std::vector<float> expected;
};

class MoneyFlowTable : public CalculatorTest, public ::testing::WithParamInterface<FlowCase>
{
};

TEST_P(MoneyFlowTable, WeighsEachBarsFlowByItsVolume)
{
    const FlowCase &c = GetParam();
    SetBars(c.bars);
    SeriesPtr cmf = CalcCMF("?", c.periods, c.smoothing);
    EXPECT_EQ(cmf->Formula, QStringLiteral("CMF(?,%1,%2)").arg(c.periods).arg(c.smoothing));
    EXPECT_EQ(cmf->Name(), QStringLiteral("CMF"));
    ExpectPoints(*cmf, c.expected);
}

std::vector<Bar> firstExcluded(std::vector<Bar> bars)
{
    bars[0].excluded = true;
    return bars;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyFlowTable,
    ::testing::Values(
        // Windows 2-3: (200-300)/500; 3-4: -300/300 (bar 4 skipped); 4-5: 50/100.
        FlowCase{"SimpleWindows", 2, 1, FlowBars, {X, X, -0.2f, -1, 0.5f}},
        // Exponential over 2 (alpha 2), restarted for each window: bar 2 gives 400/400,
        // then bar 3: -400-600 = -1000 over -400+600 = 200 -> -5; window 3-4: -600/600;
        // window 4-5: 100/200.
        FlowCase{"ExponentialWindows", 2, 2, FlowBars, {X, X, -5, -1, 0.5f}},
        // Ten exponential windows, more than are worked side by side at once, with bars
        // without a range among them. Over 2 bars (alpha 2) a window gives (f2 - f1) /
        // (v2 - v1), f2 / v2 or f1 / v1 when one of its bars does not count, 0 when neither
        // does.
        FlowCase{"ExponentialWindowsWithBarsWithoutRange",
                 2,
                 2,
                 {{12, 8, 10, 100},
                  {12, 8, 12, 200},
                  {12, 8, 8, 300},
                  {10, 10, 10, 400},
                  {12, 8, 11, 100},
                  {12, 8, 12, 500},
                  {12, 8, 9, 200},
                  {10, 10, 10, 300},
                  {10, 10, 10, 300},
                  {12, 8, 12, 100},
                  {12, 8, 8, 400},
                  {12, 8, 11, 300}},
                 {X, X, -5, -1, 0.5f, 1.125f, 2, -0.5f, 0, 1, -5.0f / 3, -5.5f}},
        // An excluded first bar moves the start: points 1-3 excluded.
        FlowCase{"FirstBarExcluded", 2, 1, firstExcluded(FlowBars), {X, X, X, -1, 0.5f}},
        // Bars without a range carry no flow and no volume: 0.
        FlowCase{
            "BarsWithoutRange", 2, 1, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}}, {X, X, 0, 0}},
        // The data ends before the first window does.
        FlowCase{"DataShorterThanTheWindow", 5, 1, FlowBars, {X, X, X, X, X}}),
    CaseName());

TEST_F(CalculatorTest, RateOfChangeFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcROC("CLOSE", 10), n, 10);
    SeriesPtr cci = CalcCCI("?", 20);
    ExpectSound(*cci, n, 20);
    // The flat stretch deviates by nothing: excluded, not a lost series.
    EXPECT_TRUE(cci->Item(1539).Excluded());
    ExpectSound(*CalcCMF("?", 20, 1), n, 20);
    ExpectSound(*CalcCMF("?", 20, 2), n, 20);
}

} // namespace
