#include "chart/PaneDividers.h"

#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

constexpr float ScrollTop = 10154;

std::vector<QRectF> bars(std::initializer_list<float> tops)
{
    std::vector<QRectF> dividers;
    for (float top : tops)
        dividers.emplace_back(0, top, 8000, 30);
    return dividers;
}

struct DividerCase
{
    const char *name;
    std::vector<QRectF> Dividers;
    std::size_t Index;
    float Top; // where the pointer or the drag left the divider
    float Expected;
};

class DraggedDivider : public ::testing::TestWithParam<DividerCase>
{
};

TEST_P(DraggedDivider, StopsSixtyTwipsFromItsNeighbours)
{
    const DividerCase &c = GetParam();
    EXPECT_FLOAT_EQ(DraggedDividerTop(c.Dividers, c.Index, c.Top), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraggedDivider,
    ::testing::Values(DividerCase{"UpPastThePrevious", bars({5700, 7650, 8500}), 2, 7600, 7740},
                      DividerCase{"DownPastTheNext", bars({5700, 7650, 8500}), 1, 8490, 8410},
                      DividerCase{"Between", bars({5700, 7650, 8500}), 1, 8000, 8000},
                      DividerCase{"FirstHasNoUpperLimit", bars({5700, 7650}), 0, -100, -100},
                      DividerCase{"LastHasNoLowerLimit", bars({5700, 7650}), 1, 11000, 11000}),
    korvale::testing::CaseName());

class ReleasedDivider : public ::testing::TestWithParam<DividerCase>
{
};

TEST_P(ReleasedDivider, KeepsFiftyTwipsFromItsNeighbours)
{
    DividerCase c = GetParam();
    c.Dividers[c.Index].moveTop(c.Top);
    EXPECT_FLOAT_EQ(ReleasedDividerTop(c.Dividers, c.Index, ScrollTop), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleasedDivider,
    ::testing::Values(
        DividerCase{"TwentyBelowThePreviousGoesToFifty", bars({5700, 7650, 8500}), 2, 7700, 7730},
        DividerCase{"SixtyBelowThePreviousStays", bars({5700, 7650, 8500}), 2, 7740, 7740},
        DividerCase{"FirstAtTheVeryTopGoesToFifteen", bars({5700, 7650}), 0, 3, 15},
        DividerCase{"FirstJustBelowTheTopStays", bars({5700, 7650}), 0, 10, 10},
        DividerCase{"LastIntoTheScrollBarGoesFiftyAboveIt", bars({5700, 7650}), 1, 10140, 10074},
        DividerCase{"LastAboveTheScrollBarStays", bars({5700, 7650}), 1, 10100, 10100},
        DividerCase{"CloserThanFiftyToTheNext", bars({5700, 7650, 8500}), 1, 8440, 8420},
        DividerCase{"NoRoomForBothGapsGoesHalfWay", bars({5700, 5760, 5830}), 1, 5760, 5765},
        DividerCase{"FirstWithNoRoomGoesHalfWay", bars({40, 60}), 0, 40, 15}),
    korvale::testing::CaseName());

} // namespace
