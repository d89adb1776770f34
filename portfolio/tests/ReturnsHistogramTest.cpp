/*
 * Checks how the returns of positions are sorted into bars, and which caption, bar width and axis
 * labels go with them. Each test turns a short list of percents into positions, hands them to
 * HistogramOfReturns and reads the result back through bars and labels. A bar starts at its number
 * times BinWidth, so a negative return rounds down, away from zero, to find its bar.
 */
#include "portfolio/stats/ReturnsHistogram.h"
#include "portfolio/model/Position.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Positions of 100 cost with these returns in percent.
std::vector<std::shared_ptr<Position>> returns(std::initializer_list<float> percents)
{
    std::vector<std::shared_ptr<Position>> positions;
    for (float r : percents) {
        auto p = std::make_shared<Position>();
        // With a cost of 100, the profit is also the return in percent.
        p->Cost = 100;
        p->Profit = r;
        positions.push_back(p);
    }
    return positions;
}

// The bars that hold a return, with their counts.
std::map<int, int> bars(const ReturnsHistogram &h)
{
    std::map<int, int> filled;
    for (int b = ReturnsHistogram::FirstBar; b <= ReturnsHistogram::LastBar; ++b)
        if (h.Count(b) != 0)
            filled[b] = h.Count(b);
    return filled;
}

std::vector<int> labels(const ReturnsHistogram &h)
{
    std::vector<int> shown;
    for (int b = ReturnsHistogram::FirstBar; b <= ReturnsHistogram::LastBar; ++b)
        if (b % ReturnsHistogram::LabelStep == 0)
            shown.push_back(h.Label(b));
    return shown;
}

} // namespace

TEST(ReturnsHistogram, NoPositionsDrawNothing)
{
    const ReturnsHistogram h = HistogramOfReturns({});
    EXPECT_EQ(h.Positions, 0);
    EXPECT_EQ(h.Caption, QString());
    EXPECT_EQ(h.Tallest, 0);
}

TEST(ReturnsHistogram, OneReturnSpansSixtyFiveEachSide)
{
    // 5 / 5 = 1: a return on an edge belongs to the bar that starts there.
    const ReturnsHistogram h = HistogramOfReturns(returns({5}));
    EXPECT_EQ(h.Caption, "Mean = 5\r\nStdDev = N/A");
    EXPECT_EQ(h.BinWidth, 5);
    EXPECT_EQ(h.LowestBin, -13);
    EXPECT_EQ(h.Counts.size(), 28u);
    EXPECT_EQ(bars(h), (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(h.Tallest, 1);
    EXPECT_EQ(labels(h),
              (std::vector<int>{-60, -50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60}));
}

TEST(ReturnsHistogram, TwoReturnsFallInTheirBins)
{
    // The deviation divides by n - 1: (225 + 225) / 1 = 450, whose root is 21.2132. -10 / 1.6 =
    // -6.25 goes down to bar -7, and 20 / 1.6 = 12.5 to bar 12.
    const ReturnsHistogram h = HistogramOfReturns(returns({-10, 20}));
    EXPECT_EQ(h.Caption, "Mean = 5\r\nStdDev = 21.2132");
    EXPECT_FLOAT_EQ(h.BinWidth, 1.6f);
    EXPECT_EQ(bars(h), (std::map<int, int>{{-7, 1}, {12, 1}}));
    // The lower edges of bins -12, -10, ... in percent, to the nearest whole (a half to even).
    EXPECT_EQ(labels(h), (std::vector<int>{-19, -16, -13, -10, -6, -3, 0, 3, 6, 10, 13, 16, 19}));
}

TEST(ReturnsHistogram, ExtremesFallInTheOuterBars)
{
    // The largest return lands in bar 12, the most negative in bar -13.
    const ReturnsHistogram h = HistogramOfReturns(returns({-25, 25, 25, 0}));
    EXPECT_EQ(bars(h), (std::map<int, int>{{-13, 1}, {0, 1}, {12, 2}}));
    EXPECT_EQ(h.Tallest, 2);
}

TEST(ReturnsHistogram, ZeroReturnsOrCostsDrawOnlyTheAxis)
{
    auto positions = returns({0, 0});
    // A position without cost counts as a return of 0: its profit of 50 does not reach the mean,
    // and with two returns the deviation is 0, not N/A.
    positions.front()->Cost = 0;
    positions.front()->Profit = 50;
    const ReturnsHistogram h = HistogramOfReturns(positions);
    EXPECT_EQ(h.Caption, "Mean = 0\r\nStdDev = 0");
    EXPECT_EQ(h.BinWidth, 0);
    EXPECT_TRUE(bars(h).empty());
    EXPECT_EQ(h.Tallest, 0);
}
