#include "core/HScrollGeometry.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// A bar 3000 twips wide with two 255-twip buttons: a track of 2490 twips from 255 to 2745.
HScrollGeometry bar(float width = 3000)
{
    HScrollGeometry g;
    g.ControlWidth = width;
    return g;
}

// The thumb of the range 1 ... 100 with a page of 10: 10 / 109 of the track.
const float PageThumb = float(10.0 / 109.0 * 2490.0);

} // namespace

TEST(HScrollGeometry, TheTrackLiesBetweenTheButtonsRoundedHalfToEven)
{
    EXPECT_EQ(bar().TrackLength(), 2490);
    EXPECT_EQ(bar().TrackStart(), 255);
    EXPECT_EQ(bar().RightButtonLeft(), 2745);
    EXPECT_EQ(bar(3000.5f).TrackLength(), 2490);
    EXPECT_EQ(bar(3001.5f).TrackLength(), 2492);
}

TEST(HScrollGeometry, TheThumbShowsThePageAgainstTheRange)
{
    struct Case
    {
        int min, max, largeChange;
        float width;
    };
    const Case cases[] = {
        {1, 100, 10, PageThumb}, {5, 5, 10, 2490}, // no range: the whole track
        {1, 100, 0, 0},                            // no page
        {1, 100, -5, 0},                           // a negative page never gives a negative thumb
        {0, 10, -20, 2490},                        // ... nor one wider than the track
        {0, 10, -10, 0},                           // ... nor a division by zero
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(bar().ThumbWidth(c.min, c.max, c.largeChange), c.width)
            << c.min << ".." << c.max << " page " << c.largeChange;
}

TEST(HScrollGeometry, TheThumbSitsInProportionToTheValue)
{
    const HScrollGeometry g = bar();
    EXPECT_FLOAT_EQ(*g.ThumbLeft(PageThumb, 1, 100, 1), 255);
    EXPECT_FLOAT_EQ(*g.ThumbLeft(PageThumb, 1, 100, 100), 255 + (2490 - PageThumb));
    EXPECT_FLOAT_EQ(*g.ThumbLeft(PageThumb, 1, 100, 50),
                    float(255 + (2490 - double(PageThumb)) * 49 / 99));
    // A thumb that fills the track sits at its left end whatever the value.
    EXPECT_FLOAT_EQ(*g.ThumbLeft(2490, 5, 5, 5), 255);
    EXPECT_FLOAT_EQ(*g.ThumbLeft(2490, 1, 100, 60), 255);
    // Nothing to divide by: the thumb stays where it is.
    EXPECT_FALSE(g.ThumbLeft(100, 5, 5, 5).has_value());
}

TEST(HScrollGeometry, TheValueOfAThumbPositionRoundsHalfToEven)
{
    const HScrollGeometry g = bar();
    const float middle = *g.ThumbLeft(PageThumb, 1, 100, 50);
    EXPECT_EQ(g.ValueAt(PageThumb, 1, 100, middle), 50);
    EXPECT_EQ(g.ValueAt(PageThumb, 1, 100, 255), 1);
    EXPECT_EQ(g.ValueAt(PageThumb, 1, 100, 255 + 2490 - PageThumb), 100);

    // A 200-twip track with no thumb: the left edge at 355 is half way.
    const HScrollGeometry narrow = bar(710);
    EXPECT_EQ(narrow.ValueAt(0, 2, 3, 355), 2);
    EXPECT_EQ(narrow.ValueAt(0, 3, 4, 355), 4);
    EXPECT_EQ(narrow.ValueAt(0, 3, 4, 354.6f), 4); // the edge is rounded to 355 first
    // A thumb filling the track has only one value.
    EXPECT_EQ(g.ValueAt(2490, 5, 5, 255), 5);
}

TEST(HScrollGeometry, DraggingKeepsTheThumbBetweenTheButtons)
{
    const HScrollGeometry g = bar();
    struct Case
    {
        float x;
        float left;
    };
    const Case cases[] = {
        {150, 1100},              // 100 twips to the right
        {-695, 255},              // exactly at the left button: allowed
        {-696, 255},              // beyond it: held at the button
        {1700, 2745 - PageThumb}, // beyond the right button: held at it
        {1200, 2150},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(g.DragLeft(PageThumb, 1000, c.x, 50), c.left) << c.x;
}

TEST(HScrollGeometry, DroppingGivesMinMaxOrTheValueOfTheThumbsPlace)
{
    const HScrollGeometry g = bar();
    const float middle = *g.ThumbLeft(PageThumb, 1, 100, 50);
    EXPECT_EQ(g.DropValue(PageThumb, 1, 100, 300, -100, 50), 1);   // left of the track
    EXPECT_EQ(g.DropValue(PageThumb, 1, 100, 2500, 200, 50), 100); // right of the track
    // Inside: the value of where the thumb is, not of where the mouse let go.
    EXPECT_EQ(g.DropValue(PageThumb, 1, 100, middle, 60, 50), 50);
}

TEST(HScrollGeometry, KeysStepByASmallChangeOrAPageAndAHalf)
{
    const std::pair<int, std::optional<qint64>> cases[] = {
        {33, -11}, {34, 11}, {35, std::nullopt}, {36, std::nullopt}, {37, -3},
        {38, 3},   {39, 3},  {40, -3},           {65, std::nullopt},
    };
    for (const auto &[key, step] : cases)
        EXPECT_EQ(HScrollKeyStep(key, 3, 10), step) << key;
}

TEST(HScrollGeometry, ATrackClickPagesTowardTheClick)
{
    EXPECT_EQ(HScrollTrackStep(1000, 200, 999, 10), -11);
    EXPECT_EQ(HScrollTrackStep(1000, 200, 1201, 10), 11);
    EXPECT_EQ(HScrollTrackStep(1000, 200, 1000, 10), std::nullopt);
    EXPECT_EQ(HScrollTrackStep(1000, 200, 1200, 10), std::nullopt);
}

TEST(HScrollGeometry, TheWheelStepsByLinesOfSmallChangesAtMostAPage)
{
    struct Case
    {
        int angle, smallChange, largeChange, lines;
        qint64 step;
    };
    const Case cases[] = {
        {120, 1, 50, 3, -3}, {-120, 1, 50, 3, 3}, {240, 2, 50, 3, -12}, {-360, 5, 20, 3, 20},
        {120, 1, 2, 3, -2},  {120, 1, 0, 3, -1},  {40, 1, 50, 3, -1},   {0, 1, 50, 3, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HScrollWheel().Step(c.angle, c.smallChange, c.largeChange, c.lines), c.step)
            << c.angle << " " << c.smallChange << " " << c.largeChange;
}

TEST(HScrollGeometry, PartsOfANotchAddUpToWholeSteps)
{
    HScrollWheel wheel;
    EXPECT_EQ(wheel.Step(30, 1, 50, 3), 0);
    EXPECT_EQ(wheel.Step(30, 1, 50, 3), -1);
    EXPECT_EQ(wheel.Step(60, 1, 50, 3), -2);
    // Turning back first uses up what was left over.
    EXPECT_EQ(wheel.Step(-20, 1, 50, 3), 0);
    EXPECT_EQ(wheel.Step(-20, 1, 50, 3), 1);
    EXPECT_EQ(wheel.Step(-40, 1, 50, 3), 1);
}
