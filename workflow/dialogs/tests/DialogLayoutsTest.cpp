/*
 * Checks the geometry of the dialogs in twips, without opening a window. The layout tests pass an
 * outer size and the designed pane sizes and compare the rectangles that come back; the last test
 * covers the limits of a divider drag.
 */
#include "workflow/dialogs/DialogLayouts.h"

#include <gtest/gtest.h>

using namespace plxr;

namespace {

// The designer's sizes: header 495, footer 525, divider 45, right frame 3015; the tag box at
// 990, 270, 315 high.
OutputFormLayout designedOutputForm()
{
    OutputFormLayout layout;
    layout.Panes.Header = QRectF(0, 0, 100, 495);
    layout.Panes.Footer = QRectF(0, 0, 100, 525);
    layout.Panes.Divider = QRectF(0, 0, 45, 100);
    layout.Panes.RightPane = QRectF(0, 0, 3015, 100);
    layout.TagBox = QRectF(990, 270, 500, 315);
    return layout;
}

} // namespace

TEST(OutputFormLayout, ATooSmallWindowIsFirstMadeLargeEnough)
{
    // One dimension is corrected at a time: 2500 by 1500 gets only its width raised, and the
    // height follows on the next call with 3000 by 1500.
    const auto narrow = ArrangeOutputForm(QSizeF(2500, 1500), designedOutputForm());
    EXPECT_EQ(narrow.Resize, QSizeF(3000, 1500));
    const auto low = ArrangeOutputForm(QSizeF(3000, 1500), designedOutputForm());
    EXPECT_EQ(low.Resize, QSizeF(3000, 2000));
}

TEST(OutputFormLayout, PlacesThePanesBetweenHeaderAndFooter)
{
    const auto l = ArrangeOutputForm(QSizeF(8000, 5000), designedOutputForm());
    EXPECT_FALSE(l.Resize);
    // The strips span the 8000 less the window's borders.
    EXPECT_EQ(l.Panes.Header, QRectF(0, 0, 7880, 495));
    EXPECT_EQ(l.Panes.Footer, QRectF(0, 3850, 7880, 525)); // 5000 - 525 - 625
    // The right frame ends 180 short of the window: 8000 - 180 - 3015 = 4805, and the divider's 45
    // before it give 4760. The height is 3850 - 495 = 3355.
    EXPECT_EQ(l.Panes.RightPane, QRectF(4805, 495, 3015, 3355));
    EXPECT_EQ(l.Panes.Divider, QRectF(4760, 495, 45, 3355));
    EXPECT_EQ(l.Panes.LeftPane, QRectF(0, 495, 4760, 3355));
    // The tag box runs to the frame's right edge, 3015 - 990 = 2025, and the grid starts 30 below
    // it: 270 + 315 + 30 = 615.
    EXPECT_EQ(l.TagBox, QRectF(990, 270, 2025, 315));
    EXPECT_EQ(l.Grid, QRectF(0, 615, 3015, 2740));
}

TEST(OutputFormLayout, HiddenStripsGiveTheirRoomToThePanes)
{
    auto designed = designedOutputForm();
    designed.Panes.HeaderVisible = false;
    designed.Panes.FooterVisible = false;
    designed.Panes.RightPaneVisible = false;
    const auto l = ArrangeOutputForm(QSizeF(8000, 5000), designed);
    EXPECT_EQ(l.Panes.Divider, QRectF(7775, 0, 45, 5000));
    EXPECT_EQ(l.Panes.LeftPane, QRectF(0, 0, 7775, 5000));
}

TEST(TokenSelectorLayout, KeepsThePropertyGridAt425FromTheRightAndTheDividerAt60OrMore)
{
    PaneLayout designed;
    designed.Header = QRectF(0, 0, 100, 645);
    designed.Footer = QRectF(0, 0, 100, 525);
    designed.Divider = QRectF(0, 0, 45, 100);
    designed.RightPane = QRectF(0, 0, 2835, 100);
    const auto l = ArrangeTokenSelector(QSizeF(9000, 6000), designed);
    EXPECT_EQ(l.Header, QRectF(0, 0, 8880, 645));
    EXPECT_EQ(l.Footer, QRectF(0, 4850, 8880, 525));
    // 9000 - 425 - 2835 = 5740; less the divider's 45 that is 5695.
    EXPECT_EQ(l.RightPane, QRectF(5740, 645, 2835, 4205));
    EXPECT_EQ(l.Divider, QRectF(5695, 645, 45, 4205));
    EXPECT_EQ(l.LeftPane, QRectF(0, 645, 5695, 4205));

    // 3100 - 425 - 2835 - 45 would be -205, so the limit of 60 applies. At 3000 the footer comes
    // back as it went in.
    const auto tight = ArrangeTokenSelector(QSizeF(3100, 6000), designed);
    EXPECT_EQ(tight.Divider.left(), 60);
    const auto unchanged = ArrangeTokenSelector(QSizeF(3000, 6000), designed);
    EXPECT_EQ(unchanged.Footer, designed.Footer);
}

TEST(DividerDrag, IsRefusedWithinThe3200TwipsAtTheWindowsRight)
{
    // 3000 + 1800 = 4800 is exactly 8000 - 3200 and still allowed; one more is refused.
    EXPECT_EQ(DraggedDividerLeft(3000, 1800, 8000), 4800.f);
    EXPECT_EQ(DraggedDividerLeft(3000, -2500, 8000), 500.f);
    EXPECT_FALSE(DraggedDividerLeft(3000, 1801, 8000));
    // The pane starts at the divider's right edge, 4045, and ends at 7820, which leaves a width of
    // 3775.
    const QRectF right = RightPaneAfterDrag(8000, OutputFormMargin, QRectF(4000, 495, 45, 3000),
                                            QRectF(0, 495, 1, 3000));
    EXPECT_EQ(right, QRectF(4045, 495, 3775, 3000));
}
