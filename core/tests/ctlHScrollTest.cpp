/*
 * Drives the scroll bar by keys, mouse events and direct calls of its handlers, and checks its
 * value, the number of Change signals and the place of the thumb. Positions are in twips, 15 to a
 * pixel, while widget geometry is in pixels. Calling the timer handler by hand makes the repeat
 * tests independent of the clock. Most expected numbers follow from the fixture's bar of 200
 * pixels and the default range of 1 to 100.
 */
#include "core/ctlHScroll.h"
#include "core/tests/ControlsTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// The range 1 ... 100 with a page of 10 on a bar of 200 pixels (3000 twips).
const float PageThumb = float(10.0 / 109.0 * 2490.0);

} // namespace

class ctlHScrollTest : public ::testing::Test
{
protected:
    // Shown, so that every resize arranges the control at once.
    ctlHScrollTest()
    {
        scroll.show();
        // 200 pixels are 3000 twips. Each arrow button takes 17 pixels, or 255 twips, which leaves
        // a track of 2490 twips.
        scroll.resize(200, 18);
    }

    ctlHScroll scroll;
};

TEST_F(ctlHScrollTest, StartsWithTheDesignedValues)
{
    ctlHScroll fresh;
    // A new bar stands at its maximum, not its minimum, so tests that need room on both sides set
    // 50 first.
    EXPECT_EQ(fresh.Value(), 100);
    EXPECT_EQ(fresh.Min(), 1);
    EXPECT_EQ(fresh.Max(), 100);
    EXPECT_EQ(fresh.SmallChange(), 1);
    EXPECT_EQ(fresh.LargeChange(), 10);
    EXPECT_EQ(fresh.height(), 18);
    EXPECT_EQ(fresh.property("Class"), QVariant("KRLA.ctlHScroll"));
    EXPECT_FALSE(fresh.Timer->isActive());
    EXPECT_EQ(fresh.Timer->interval(), 10);
}

TEST_F(ctlHScrollTest, EveryWriteOfValueIsClampedAndRaisesChange)
{
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    const std::pair<qint64, int> cases[] = {{50, 50}, {50, 50}, {500, 100}, {-5, 1}, {0, 1}};
    for (const auto &[written, stored] : cases) {
        scroll.SetValue(written);
        EXPECT_EQ(scroll.Value(), stored) << written;
    }
    // The second write of 50 counts too: Change reports each write, not just a different value.
    EXPECT_EQ(change.count(), 5);
}

TEST_F(ctlHScrollTest, MinAndMaxKeepEachOtherAndTheValueInOrder)
{
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    scroll.SetMin(150); // above Max: stored as Max
    EXPECT_EQ(scroll.Min(), 100);
    EXPECT_EQ(scroll.Value(), 100);
    // The value was 100 already and still fits, so moving a limit raises nothing. Only a limit
    // that forces the value to move raises Change.
    EXPECT_EQ(change.count(), 0);

    scroll.SetMin(1);
    scroll.SetMax(0); // below Min: stored as Min, and the value follows
    EXPECT_EQ(scroll.Max(), 1);
    EXPECT_EQ(scroll.Value(), 1);
    EXPECT_EQ(change.count(), 1);

    scroll.SetMax(200);
    scroll.SetMin(40); // the value is raised to the new minimum
    EXPECT_EQ(scroll.Value(), 40);
    EXPECT_EQ(change.count(), 2);
}

TEST_F(ctlHScrollTest, KeysMoveByTheirAmounts)
{
    scroll.SetSmallChange(2);
    // A page is LargeChange plus one: 50 + 10 + 1 is 61. The small steps are 2, and Up adds like
    // Right while Down subtracts like Left.
    const std::pair<Qt::Key, int> cases[] = {
        {Qt::Key_PageDown, 61}, {Qt::Key_PageUp, 50}, {Qt::Key_Right, 52}, {Qt::Key_Up, 54},
        {Qt::Key_Left, 52},     {Qt::Key_Down, 50},   {Qt::Key_Home, 50},  {Qt::Key_End, 50},
    };
    scroll.SetValue(50);
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    for (const auto &[key, value] : cases) {
        QTest::keyClick(&scroll, key);
        EXPECT_EQ(scroll.Value(), value) << key;
    }
    EXPECT_EQ(change.count(), 6); // Home and End do nothing
}

TEST_F(ctlHScrollTest, TheThumbFollowsTheValue)
{
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), PageThumb);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), 255 + 2490 - PageThumb);
    // The thumb takes the page's share of range plus page: 10 / (99 + 10) of 2490 is about 228.4
    // twips, or 15 pixels. At the maximum it ends where the right button begins, at pixel 183.
    EXPECT_EQ(scroll.Thumb->geometry(), QRect(168, 0, 15, 18));
    scroll.SetValue(1);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), 255);
    EXPECT_EQ(scroll.Thumb->geometry(), QRect(17, 0, 15, 18));
    EXPECT_EQ(scroll.RightButton->geometry(), QRect(183, 0, 17, 18));

    scroll.SetLargeChange(99); // half the range plus the page
    // 99 / (99 + 99) is one half, and half of 2490 is 1245. At 400 pixels the track is 6000 - 510
    // = 5490 twips, so the half becomes 2745.
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), 1245);
    scroll.resize(400, 18);
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), 2745);
}

TEST_F(ctlHScrollTest, AShownSpanSizesTheThumbWhilePagesStayLargeChangePlusOne)
{
    scroll.SetShownSpan(50);
    // The span replaces the page in the sum: 50 / (99 + 50). The keys still go by LargeChange, so
    // the step below is 11 and not 51.
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), float(50.0 / 149.0 * 2490.0));
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), 255 + 2490 - float(50.0 / 149.0 * 2490.0));
    scroll.SetValue(50);
    QTest::keyClick(&scroll, Qt::Key_PageDown);
    EXPECT_EQ(scroll.Value(), 61);
    scroll.SetMax(300); // the thumb follows the range
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), float(50.0 / 349.0 * 2490.0));
    scroll.SetMax(100);
    scroll.SetShownSpan(0); // not told: the page's share again
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), PageThumb);
}

TEST_F(ctlHScrollTest, WithoutARangeTheThumbFillsTheTrackAndEveryStepStaysAtMin)
{
    scroll.SetMin(100);
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), 2490);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), 255);
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    QTest::keyClick(&scroll, Qt::Key_PageUp);
    QTest::keyClick(&scroll, Qt::Key_Right);
    scroll.LeftButton_Click();
    scroll.RightButton_Click();
    scroll.Thumb_MouseDown(30);
    scroll.Thumb_MouseMove(500);
    scroll.Thumb_MouseUp(500);
    EXPECT_EQ(scroll.Value(), 100);
    // Two keys, two button clicks and one drop each write the value, clamped to 100. Pressing and
    // moving the thumb write nothing.
    EXPECT_EQ(change.count(), 5);
}

// The bar shows that it has the keyboard focus by a dotted frame inside its thumb.
TEST_F(ctlHScrollTest, TheFocusShowsAsADottedFrameInsideTheThumb)
{
    scroll.SetLargeChange(99); // a thumb half the track wide
    const QColor highlight = scroll.palette().color(QPalette::Highlight);
    const QColor surface = scroll.palette().color(QPalette::Button);
    scroll.activateWindow();
    scroll.setFocus();
    // Activation and focus arrive as events. Without handling them first, the picture could be
    // taken before the thumb is drawn with its frame.
    QCoreApplication::processEvents();
    ASSERT_TRUE(scroll.hasFocus());
    const QImage focused = scroll.Thumb->grab().toImage();
    EXPECT_EQ(focused.pixelColor(2, 2), highlight);
    EXPECT_EQ(focused.pixelColor(4, 2), highlight);
    // The dots lie on every other pixel, so the one between two highlighted pixels keeps the
    // thumb's own colour.
    EXPECT_EQ(focused.pixelColor(3, 2), surface);
    EXPECT_EQ(focused.pixelColor(6, 8), surface);

    scroll.clearFocus();
    EXPECT_EQ(scroll.Thumb->grab().toImage().pixelColor(2, 2), surface);
}

TEST_F(ctlHScrollTest, ArrowButtonsStepAndShowThatTheyArePressed)
{
    scroll.SetValue(50);
    QTest::mousePress(scroll.RightButton, Qt::LeftButton);
    EXPECT_EQ(scroll.RightButton->frameShape(), QFrame::Box);
    EXPECT_TRUE(scroll.Timer->isActive());
    QTest::mouseRelease(scroll.RightButton, Qt::LeftButton);
    EXPECT_EQ(scroll.RightButton->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(scroll.Timer->isActive());
    // The step is made on release, not on the press, and a short click adds no repeats because the
    // first one needs twelve ticks.
    EXPECT_EQ(scroll.Value(), 51);
    QTest::mouseClick(scroll.LeftButton, Qt::LeftButton);
    QTest::mouseClick(scroll.LeftButton, Qt::LeftButton);
    EXPECT_EQ(scroll.Value(), 49);
}

TEST_F(ctlHScrollTest, AHeldButtonRepeatsFromTheTwelfthTick)
{
    scroll.SetValue(50);
    scroll.RightButton_MouseDown();
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    for (int tick = 1; tick <= 11; ++tick)
        scroll.Timer_Timer();
    // Eleven ticks pass without a step, so that an ordinary click doesn't run on. At the timer's
    // interval of 10 ms the twelfth comes after about 120 ms.
    EXPECT_EQ(scroll.Value(), 50);
    EXPECT_EQ(change.count(), 0);
    scroll.Timer_Timer();
    EXPECT_EQ(scroll.Value(), 51);
    scroll.Timer_Timer();
    EXPECT_EQ(scroll.Value(), 52);
    EXPECT_EQ(scroll.RepeatCount(), 13);
    scroll.RightButton_MouseUp();
    EXPECT_EQ(scroll.RepeatCount(), 0);
    scroll.Timer_Timer(); // a tick already queued: nothing is held any more
    // The value is still 52 because MouseUp only ends the repeating; the single step of a click
    // belongs to the Click handlers.
    EXPECT_EQ(scroll.Value(), 52);
}

TEST_F(ctlHScrollTest, HoldingRightAtMaxWritesMaxAgainOnEveryRepeat)
{
    scroll.RightButton_MouseDown();
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    for (int tick = 1; tick <= 14; ++tick)
        scroll.Timer_Timer();
    EXPECT_EQ(scroll.Value(), 100);
    // Ticks 12, 13 and 14 each write. The value can't rise above 100, but Change is raised all the
    // same.
    EXPECT_EQ(change.count(), 3);
    // Pressing the other button as well starts the count again; then each tick steps
    // toward both, two writes that cancel out.
    scroll.LeftButton_MouseDown();
    for (int tick = 1; tick <= 11; ++tick)
        scroll.Timer_Timer();
    EXPECT_EQ(change.count(), 3);
    scroll.Timer_Timer();
    // Left has to step before right: 100 goes to 99 and back to 100. The other way round, the step
    // right would be clamped and the value would end at 99.
    EXPECT_EQ(scroll.Value(), 100);
    EXPECT_EQ(change.count(), 5);
}

TEST_F(ctlHScrollTest, DraggingMovesOnlyTheThumbAndDroppingSetsTheValue)
{
    scroll.SetValue(50);
    const float start = scroll.ThumbLeft();
    QSignalSpy change(&scroll, &ctlHScroll::Change);
    scroll.Thumb_MouseDown(40.4f); // remembered as 40
    scroll.Thumb_MouseMove(340);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), start + 300);
    EXPECT_EQ(change.count(), 0);
    // Mouse positions are relative to the thumb, which has moved along by 300. The pointer is
    // therefore at 40 again, and the drop adds no further movement.
    scroll.Thumb_MouseUp(40);
    EXPECT_EQ(scroll.Value(), scroll.Geometry().ValueAt(PageThumb, 1, 100, start + 300));
    // At 50 the thumb starts at about 1374 twips, and the drag takes it to 1674. That is 1419 of
    // the 2262 twips it can travel, and 1419 / 2262 * 99 + 1 rounds to 63.
    EXPECT_EQ(scroll.Value(), 63);
    EXPECT_EQ(change.count(), 1);

    scroll.Thumb_MouseDown(40);
    scroll.Thumb_MouseMove(-3000);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft(), 255);
    scroll.Thumb_MouseUp(-3000); // dropped left of the track
    EXPECT_EQ(scroll.Value(), 1);

    scroll.Thumb_MouseDown(40);
    // No move comes before this drop, so MouseUp has to work out the last position itself.
    scroll.Thumb_MouseUp(4000); // right of it
    EXPECT_EQ(scroll.Value(), 100);
}

TEST_F(ctlHScrollTest, ATrackClickPagesOnceAndTheThumbMovesAway)
{
    scroll.SetValue(50);
    const QRect thumb = scroll.Thumb->geometry();
    // One pixel left of the thumb is track, so this pages down by 11, from 50 to 39.
    QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(thumb.left() - 1, 9));
    EXPECT_EQ(scroll.Value(), 39);
    EXPECT_LT(scroll.Thumb->x(), thumb.left());
    // QRect::right() is the last pixel inside the rectangle, so adding 2 lands clearly on the
    // track.
    QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(scroll.Thumb->geometry().right() + 2, 9));
    EXPECT_EQ(scroll.Value(), 50);
}

TEST_F(ctlHScrollTest, TheThumbIsDrawnRaisedAndTheControlRendersWithoutADisplay)
{
    scroll.SetValue(50);
    const QImage thumb = scroll.Thumb->grab().toImage();
    const QPalette palette = scroll.Thumb->palette();
    // Light pixels along the top and left edges make the thumb look raised; its face has the plain
    // button colour.
    EXPECT_EQ(thumb.pixelColor(5, 0), palette.color(QPalette::Light));
    EXPECT_EQ(thumb.pixelColor(0, 5), palette.color(QPalette::Light));
    EXPECT_EQ(thumb.pixelColor(5, 5), palette.color(QPalette::Button));
    const QImage image = scroll.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 18));
}
