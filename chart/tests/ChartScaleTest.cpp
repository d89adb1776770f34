#include "chart/ChartScale.h"
#include "chart/ChartState.h"
#include "chart/tests/ChartFixture.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace korvale;
using korvale::testing::Bar;

namespace {

TEST(ChartXAxis, FiftyPeriodsOnAPane5550TwipsWide)
{
    const auto axis = PriceChartXAxis(5550, 101, 50);
    ASSERT_TRUE(axis);
    EXPECT_FLOAT_EQ(axis->TwipsPerPeriod, 100);
    EXPECT_FLOAT_EQ(axis->ScaleWidth, 55.5f);
    EXPECT_FLOAT_EQ(axis->ScaleLeft, 101 - 5.5f);
}

TEST(ChartXAxis, NoAxisWithoutRoomOrPeriods)
{
    EXPECT_FALSE(PriceChartXAxis(550, 1, 50));
    EXPECT_FALSE(PriceChartXAxis(400, 1, 50));
    EXPECT_FALSE(PriceChartXAxis(5550, 1, 0));
}

TEST(ChartWindows, ThePricePaneDrawsOneBarMoreAndStopsAtTheLastBar)
{
    EXPECT_EQ(PriceChartWindow(101, 50, 300).Last, 151);
    EXPECT_EQ(PriceChartWindow(101, 50, 120).Last, 120);
    EXPECT_EQ(ShownWindow(101, 50).First, 101);
    EXPECT_EQ(ShownWindow(101, 50).Last, 150);
}

TEST(ChartWindows, BarWidthIsHalfTheScaleWidthPerPeriod)
{
    EXPECT_FLOAT_EQ(BarWidth(55.5f, 101, 151), 0.555f);
    EXPECT_FLOAT_EQ(BarWidth(55.5f, 101, 101), 27.75f) << "a single bar: one period apart";
}

struct RangeCase
{
    const char *name;
    float highest, lowest, zoom;
    float step, bottom, top;
};

class ChartValueRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ChartValueRange, PadsByZoomAndATenth)
{
    const RangeCase &c = GetParam();
    const ValueRange range = PriceValueRange(c.highest, c.lowest, c.zoom);
    EXPECT_NEAR(range.Step, c.step, 1e-5);
    EXPECT_NEAR(range.Bottom, c.bottom, 1e-5);
    EXPECT_NEAR(range.Top, c.top, 1e-5);
    EXPECT_FLOAT_EQ(range.Lowest, c.lowest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartValueRange,
    ::testing::Values(RangeCase{"NoZoom", 20, 10, 0, 1, 9, 21},
                      RangeCase{"ZoomOneTenth", 20, 10, 0.1f, 1.2f, 7.8f, 22.2f},
                      RangeCase{"ScaleUpThrice", 20, 10, -0.3f, 0.4f, 12.6f, 17.4f},
                      // Below -0.45 the range would shrink to nothing and turn over.
                      RangeCase{"ZoomMinusHalfIsClamped", 20, 10, -0.5f, 0.1f, 14.4f, 15.6f},
                      RangeCase{"ZoomMinusOneIsClamped", 20, 10, -1, 0.1f, 14.4f, 15.6f},
                      RangeCase{"FlatWindowGetsAHundredth", 10, 10, 0, 0.1f, 9.9f, 10.1f},
                      RangeCase{"AllZero", 0, 0, 0, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChartPriceAxis, LinearAxisRunsFromBottomToTop)
{
    const auto axis = MakePriceAxis(PriceValueRange(20, 10, 0), PriceScales::Linear, 10);
    ASSERT_TRUE(axis);
    EXPECT_FLOAT_EQ(axis->ScaleTop, 21);
    EXPECT_FLOAT_EQ(axis->ScaleHeight, -12);
    EXPECT_FLOAT_EQ(axis->GridBottom, 9);
    EXPECT_FLOAT_EQ(axis->GridStep, 1);
}

TEST(ChartPriceAxis, LogarithmicAxisEndsAtTheMinWhenTheStepTakesItBelowZero)
{
    // 1..20: step 1.9 takes the bottom to -0.9, so the axis ends at ln(1).
    const auto axis = MakePriceAxis(PriceValueRange(20, 1, 0), PriceScales::Logarithmic, 1);
    ASSERT_TRUE(axis);
    EXPECT_FLOAT_EQ(axis->ScaleTop, std::log(21.9f));
    EXPECT_FLOAT_EQ(axis->ScaleHeight, std::log(1.0f) - std::log(21.9f));
    EXPECT_FLOAT_EQ(axis->GridBottom, 1);
}

TEST(ChartPriceAxis, LogarithmicAxisEndsAtTheLowestLowWhenThePaddingTakesItBelowZero)
{
    // ScaleZoom 0.1 on 1..20 pads the min to -0.9: no logarithm; the lowest low (1) is used.
    const auto axis = MakePriceAxis(PriceValueRange(20, 1, 0.1f), PriceScales::Logarithmic, 1);
    ASSERT_TRUE(axis);
    EXPECT_FLOAT_EQ(axis->GridBottom, 1);
    EXPECT_FLOAT_EQ(axis->ScaleHeight, -axis->ScaleTop);
}

TEST(ChartPriceAxis, PercentAxisIsInFractionsOfTheBasePrice)
{
    const auto axis = MakePriceAxis(PriceValueRange(20, 10, 0), PriceScales::Percent, 10);
    ASSERT_TRUE(axis);
    EXPECT_FLOAT_EQ(axis->ScaleTop, 1.1f);
    EXPECT_FLOAT_EQ(axis->ScaleHeight, -1.2f);
    EXPECT_FLOAT_EQ(axis->GridBottom, -0.1f);
    EXPECT_FLOAT_EQ(axis->GridStep, 0.1f);
}

TEST(ChartPriceAxis, NoAxisWithoutABaseOrForAnUnknownScale)
{
    EXPECT_FALSE(MakePriceAxis(PriceValueRange(20, 10, 0), PriceScales::Percent, 0));
    EXPECT_FALSE(MakePriceAxis(PriceValueRange(20, 10, 0), 3, 10));
}

TEST(ChartPriceTransform, MapsPricesToTheAxisAndBack)
{
    const PriceTransform linear = PriceTransform::Main(PriceScales::Linear, 10);
    const PriceTransform logarithmic = PriceTransform::Main(PriceScales::Logarithmic, 10);
    const PriceTransform percent = PriceTransform::Main(PriceScales::Percent, 10);
    EXPECT_FLOAT_EQ(linear(12.5f), 12.5f);
    EXPECT_FLOAT_EQ(logarithmic(12.5f), std::log(12.5f));
    EXPECT_FLOAT_EQ(percent(12.5f), 0.25f);
    EXPECT_FLOAT_EQ(linear.Value(12.5f), 12.5f);
    EXPECT_FLOAT_EQ(logarithmic.Value(std::log(12.5f)), 12.5f);
    EXPECT_FLOAT_EQ(percent.Value(0.25f), 12.5f);

    EXPECT_TRUE(std::isnan(logarithmic(0)));
    EXPECT_TRUE(std::isnan(PriceTransform::Main(PriceScales::Percent, 0)(12.5f)));
    EXPECT_TRUE(std::isnan(PriceTransform::Main(5, 10)(12.5f)));
}

TEST(ChartPriceTransform, OverlaysMoveByTheirRatioAndPercentByTheirOwnReference)
{
    EXPECT_FLOAT_EQ(PriceTransform(PriceScales::Linear, 0.5f, 40)(50), 25);
    EXPECT_FLOAT_EQ(PriceTransform(PriceScales::Logarithmic, 0.5f, 40)(50), std::log(25.0f));
    EXPECT_FLOAT_EQ(PriceTransform(PriceScales::Percent, 0.5f, 40)(50), 0.25f);
}

// Bars for the base and overlay cases: lows given, everything else around them.
std::shared_ptr<PriceSeries> seriesOfLows(const std::vector<float> &lows,
                                          const std::vector<int> &excluded = {})
{
    std::vector<Price> bars;
    QDate day(2024, 1, 1);
    for (float low : lows) {
        bars.push_back(Bar(day, low + 1, low + 2, low, low + 1));
        day = day.addDays(1);
    }
    for (int period : excluded)
        bars[std::size_t(period - 1)].SetExcluded(true);
    auto series = std::make_shared<PriceSeries>();
    series->Prices = std::make_shared<PriceBars>(std::move(bars));
    return series;
}

TEST(ChartBasePrice, IsTheLowAtTheFirstShownPeriodElseAtTheFirstIncludedOne)
{
    const auto main = seriesOfLows({0, 5, 0, 7}, {1});
    EXPECT_FLOAT_EQ(BasePrice(*main, 2), 5);
    EXPECT_FLOAT_EQ(BasePrice(*main, 4), 7);
    EXPECT_FLOAT_EQ(BasePrice(*main, 3), 5) << "a zero low falls back to period 2";
    EXPECT_TRUE(std::isnan(BasePrice(*main, 9)));
}

TEST(ChartOverlayLevel, MatchesTheOverlayAtTheFirstShownBar)
{
    const auto main = seriesOfLows({10, 20, 30});
    const auto overlay = seriesOfLows({40, 80, 120});
    const OverlayLevel level = OverlayLevelOf(*main, *overlay, 2, 20);
    EXPECT_FLOAT_EQ(level.ReferenceLow, 80);
    EXPECT_FLOAT_EQ(level.Ratio, 0.25f);
}

TEST(ChartOverlayLevel, WhenTheMainSeriesStartsInsideTheWindowMatchesWhereBothHaveData)
{
    const auto main = seriesOfLows({0, 0, 30, 40}, {1, 2});
    const auto overlay = seriesOfLows({40, 50, 60, 70});
    const OverlayLevel level = OverlayLevelOf(*main, *overlay, 1, 30);
    EXPECT_FLOAT_EQ(level.ReferenceLow, 60);
    EXPECT_FLOAT_EQ(level.Ratio, 0.5f);
}

TEST(ChartOverlayLevel, AnExcludedFirstBarIsMatchedAtTheOverlaysFirstIncludedBar)
{
    const auto main = seriesOfLows({10, 20, 30, 40});
    const auto overlay = seriesOfLows({0, 0, 90, 100}, {1, 2});
    const OverlayLevel level = OverlayLevelOf(*main, *overlay, 2, 20);
    EXPECT_FLOAT_EQ(level.ReferenceLow, 90);
    EXPECT_FLOAT_EQ(level.Ratio, 30.0f / 90.0f) << "the main series' low at period 3";
}

TEST(ChartOverlayLevel, AZeroReferenceLowCannotBePlaced)
{
    const auto main = seriesOfLows({10, 20});
    const auto overlay = seriesOfLows({0, 5});
    EXPECT_TRUE(std::isnan(OverlayLevelOf(*main, *overlay, 1, 10).Ratio));
}

TEST(ChartSelectionMarks, AboutTenMarksFromThePeriodAfterTheFirst)
{
    const std::vector<int> fifty = SelectionMarkPeriods(101, 150);
    ASSERT_EQ(fifty.size(), 13u);
    EXPECT_EQ(fifty.front(), 102);
    EXPECT_EQ(fifty[1], 106);
    EXPECT_EQ(fifty.back(), 150);

    const std::vector<int> hundred = SelectionMarkPeriods(1, 100);
    EXPECT_EQ(SelectionMarkStep(1, 100), 9);
    EXPECT_EQ(hundred.size(), 11u);
    EXPECT_EQ(hundred[1], 11);
}

TEST(ChartSelectionMarks, WindowsOfTenOrFewerMarkEveryPeriod)
{
    EXPECT_EQ(SelectionMarkStep(1, 10), 1);
    EXPECT_EQ(SelectionMarkPeriods(1, 10), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(SelectionMarkPeriods(5, 6), (std::vector<int>{6}));
}

std::unique_ptr<DataSeries> indicatorSeries(qint32 origin, double mean, double deviation)
{
    auto series = std::make_unique<DataSeries>();
    series->SetOrigin(origin);
    series->Mean = mean;
    series->StdDeviation = deviation;
    return series;
}

TEST(ChartSeriesOrdinate, NormalisesAboutTheMeanOrZero)
{
    const SeriesOrdinate y(*indicatorSeries(1, 50, 100.0 / 6), 3, -6);
    EXPECT_FLOAT_EQ(y(100), 3);
    EXPECT_FLOAT_EQ(y(50), 0);
    EXPECT_FLOAT_EQ(y(0), -3);

    const auto fromZero = indicatorSeries(0, 50, 10);
    EXPECT_FLOAT_EQ(SeriesOrdinate(*fromZero, 3, -6)(0), 0);
    EXPECT_FLOAT_EQ(SeriesOrdinate(*fromZero, 3, -6)(25), 2.5f);
}

TEST(ChartSeriesOrdinate, ASeriesWithoutSpreadLiesOnTheMiddleLine)
{
    const auto flat = indicatorSeries(1, 50, 0);
    EXPECT_EQ(SeriesOrdinate(*flat, 3, -6)(50), 0);
    EXPECT_EQ(SeriesOrdinate(*flat, 3, -6)(75), 0);
}

TEST(ChartSeriesOrdinate, LimitsMapTheUpperLimitToTheTopAndTheLowerToTheBottom)
{
    DataSeries limited;
    limited.ScaleType = 1;
    limited.UpperLimit = 80;
    limited.LowerLimit = 20;
    const SeriesOrdinate y(limited, 3, -6);
    EXPECT_FLOAT_EQ(y(80), 3);
    EXPECT_FLOAT_EQ(y(20), -3);
    EXPECT_FLOAT_EQ(y(50), 0);

    limited.LowerLimit = 80;
    EXPECT_EQ(SeriesOrdinate(limited, 3, -6)(50), 0) << "equal limits leave every value at 0";
    limited.ScaleType = 7;
    EXPECT_EQ(SeriesOrdinate(limited, 3, -6)(50), 0);
}

} // namespace
