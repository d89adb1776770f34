/*
 * Checks the resize arithmetic on plain rectangles: FormResize takes a MainGeometry and a
 * MainLayoutInput, moves the rectangles in place and reports how it ended. The geometry is both
 * input and result, since each layout scales the panes from where the previous one left the bars
 * and shifts the splitter by the change from RememberedWidth. Many tests therefore run one layout
 * first to reach a settled state, copy it, change one input and lay out again. The later tests
 * cover the helpers around it: sharing out the pane bars, releasing a dragged splitter, the design
 * geometry and pulling a window back onto the screen.
 */
#include "workbench/MainLayout.h"

#include <gtest/gtest.h>

// The main window's resize layout in twips, without a window.

using namespace korvale;

namespace {

// A window 12,000 x 7,878 twips with a 300-twip status bar and a 420-twip toolbar: its client
// area ends at 7,878 - 300 - 690 - 128 = 6,760. The controls stand where an earlier layout
// left them: the scroll bar's top at 4,060, so that the pane area grows by 1.5.
class MainLayout : public ::testing::Test
{
protected:
    // The chart column runs from the toolbar's edge at 420 to the splitter at 8,000, hence the
    // width of 7,580. The pane area is the scroll bar's top less 60: 4,000 here and 6,000 after
    // the layout, which gives the factor 1.5. RememberedWidth is left at 0, so the first layout
    // does not shift the splitter.
    MainLayout()
    {
        g.VDivider = QRectF(8000, 0, 60, 5000);
        g.HRDivider = QRectF(8060, 2000, 3812, 30);
        g.TreeView = QRectF(8060, 0, 3780, 2000);
        g.ctlProperties = QRectF(8060, 2030, 3780, 2970);
        g.TabStrip = QRectF(420, 4360, 7580, 400);
        g.HScroll = QRectF(420, 4060, 7580, 300);
        g.HDivider = {QRectF(420, 2000, 7580, 30), QRectF(420, 3000, 7580, 30)};
        g.IndicatorChart.resize(1);
        g.Hcrosshair = QRectF(420, 700, 7580, 15);
        g.Vcrosshair = QRectF(1000, 0, 15, 4060);
        in.Width = 12000;
        in.Height = 7878;
        in.StatusBarHeight = 300;
        in.ToolbarWidth = 420;
    }

    LayoutOutcome layout() { return FormResize(g, in); }

    MainGeometry g;
    MainLayoutInput in;
};

TEST_F(MainLayout, PlacesTheChartColumnAndScalesThePanesBetweenTheirBars)
{
    const LayoutOutcome outcome = layout();
    EXPECT_EQ(outcome.End, LayoutEnd::Done);
    EXPECT_TRUE(outcome.DisableControls);

    // The column is stacked from the bottom up: the tab strip's 400 twips end at 6,760, and the
    // scroll bar's 300 end where the strip begins.
    EXPECT_EQ(g.TabStrip, QRectF(420, 6360, 7580, 400));
    EXPECT_EQ(g.HScroll, QRectF(420, 6060, 7580, 300));
    EXPECT_EQ(g.HDivider[0], QRectF(420, 3000, 7580, 30));
    // Only the gap between the bars is scaled, never the bar's own 30 twips: 970 * 1.5 = 1,455, so
    // the second bar's top is 3,030 + 1,455 = 4,485.
    EXPECT_EQ(g.HDivider[1], QRectF(420, 3000 + 30 + (3000 - 2000 - 30) * 1.5, 7580, 30));
    EXPECT_EQ(g.PriceChart, QRectF(420, 0, 7580, 3000));
    EXPECT_EQ(g.VolumeChart, QRectF(420, 3030, 7580, 1455));
    // The last indicator pane ends 6 twips above the scroll bar.
    EXPECT_EQ(g.IndicatorChart[0], QRectF(420, 4515, 7580, 6060 - 4485 - 36));
    EXPECT_EQ(g.Plexaran, QRectF(420, 0, 7580, 6360));
    EXPECT_EQ(g.VDivider, QRectF(8000, 0, 60, 6760));
    EXPECT_EQ(g.Hcrosshair, QRectF(420, 700, 7580, 15));
    EXPECT_EQ(g.Vcrosshair, QRectF(1000, 0, 15, 6060));
    EXPECT_EQ(g.RememberedWidth, 12000);

    // Laid out again at the same size, nothing moves.
    const MainGeometry before = g;
    // The bars are now measured against the scroll bar's new top, so the factor is 6,000 / 6,000 =
    // 1. Were the old top kept, each repeated layout would stretch the panes again.
    layout();
    EXPECT_EQ(g.HDivider, before.HDivider);
    EXPECT_EQ(g.IndicatorChart, before.IndicatorChart);
}

TEST_F(MainLayout, TheExplorerKeepsItsWidthWhenTheWindowWidens)
{
    layout();
    EXPECT_EQ(g.TreeView, QRectF(8060, 0, 12000 - 8060 - 128 - 32, 2000));
    EXPECT_EQ(g.HRDivider, QRectF(8060, 2000, 12000 - 8060 - 128, 30));
    EXPECT_EQ(g.ctlProperties, QRectF(8060, 2030, 3780, 6760 - 2030));

    in.Width = 13000;
    layout();
    // The 1,000 twips gained since RememberedWidth move the splitter from 8,000 to 9,000, so the
    // chart column takes all of them and the explorer still gets 13,000 - 9,060 - 160 = 3,780.
    EXPECT_EQ(g.VDivider.left(), 9000);
    EXPECT_EQ(g.TreeView, QRectF(9060, 0, 3780, 2000));
    EXPECT_EQ(g.ctlProperties.width(), 3780);
    EXPECT_EQ(g.PriceChart.width(), 7580 + 1000);
    EXPECT_EQ(g.HScroll.width(), 7580 + 1000);
    EXPECT_EQ(g.RememberedWidth, 13000);
}

TEST_F(MainLayout, WithTheClassicStyleTheExplorerIsWiderAndEveryBottomLower)
{
    layout();
    const MainGeometry styled = g;
    in.ThemeClassic = true;
    layout();
    // The classic style drops two allowances, the 32 twips beside the tree and the 128 below the
    // client area. The tree grows from 3,780 to 3,812 and the tab strip's top goes from 6,360 to
    // 6,488.
    EXPECT_EQ(g.TreeView.width(), styled.TreeView.width() + 32);
    EXPECT_EQ(g.TabStrip.top(), styled.TabStrip.top() + 128);
    EXPECT_EQ(g.ctlProperties.bottom(), styled.ctlProperties.bottom() + 128);
}

TEST_F(MainLayout, GrowingTheHeightMovesTheScrollBarAndScalesThePanes)
{
    layout();
    const MainGeometry before = g;
    in.Height += 600;
    layout();
    EXPECT_EQ(g.TabStrip.top(), before.TabStrip.top() + 600);
    EXPECT_EQ(g.HScroll.top(), before.HScroll.top() + 600);
    // The scroll bar's top goes from 6,060 to 6,660, so the factor is 6,600 / 6,000 = 1.1 and the
    // first bar moves from 3,000 to 3,300. That factor has no exact binary form, hence the
    // comparison with float tolerance.
    EXPECT_FLOAT_EQ(float(g.HDivider[0].top()), 3300);
    EXPECT_FLOAT_EQ(float(g.VolumeChart.height()), 1455 * 1.1f);
    EXPECT_EQ(g.HDivider[1].height(), 30);
    EXPECT_FLOAT_EQ(float(g.IndicatorChart[0].bottom()), float(g.HScroll.top()) - 6);
}

TEST_F(MainLayout, WithoutIndicatorPanesTheVolumePaneReachesTheSecondBar)
{
    // There is one bar more than there are indicator panes, but never fewer than two: the second
    // bar stays as the volume pane's lower edge when no indicator pane is left.
    g.HDivider.resize(2);
    g.IndicatorChart.clear();
    layout();
    EXPECT_EQ(g.VolumeChart.bottom(), g.HDivider[1].top());
    EXPECT_GT(g.HScroll.top(), g.HDivider[1].bottom());
}

TEST_F(MainLayout, AWindowTooNarrowForTheExplorerLeavesEverythingWhereItWas)
{
    layout();
    const MainGeometry before = g;
    // The splitter would come to 8000 - 7500 = 500 < 420 + 128.
    in.Width = 12000 - 7500;
    const LayoutOutcome outcome = layout();
    EXPECT_EQ(outcome.End, LayoutEnd::TooNarrow);
    EXPECT_TRUE(outcome.DisableControls);
    EXPECT_EQ(g.VDivider, before.VDivider);
    EXPECT_EQ(g.TreeView, before.TreeView);
    // A refused layout must not record its width, or the next one would shift the splitter by the
    // wrong amount.
    EXPECT_EQ(g.RememberedWidth, 12000);
    // The next layout is measured against the last completed one.
    in.Width = 11000;
    // 11,000 - 12,000 moves the splitter from 8,000 to 7,000. Measured from the refused width of
    // 4,500 it would have gone 6,500 to the right instead.
    layout();
    EXPECT_EQ(g.VDivider.left(), 7000);
}

TEST_F(MainLayout, APaneAreaUnder180TwipsIsNotLaidOut)
{
    layout();
    const MainGeometry before = g;
    // 300 + 300 + 690 + 128 + 60 + 179 is one twip short.
    in.Height = 300 + 300 + 690 + 128 + 60 + 179;
    EXPECT_EQ(layout().End, LayoutEnd::TooLow);
    EXPECT_EQ(g.HDivider, before.HDivider);
    EXPECT_EQ(g.HScroll, before.HScroll);
    // This leaves exactly 180 twips, the smallest pane area that is accepted.
    in.Height += 1;
    EXPECT_EQ(layout().End, LayoutEnd::Done);
}

TEST_F(MainLayout, NothingIsLaidOutWhileDrawingIsOffOrTheWindowMinimised)
{
    const MainGeometry before = g;
    // Each pass has just one reason to skip: first drawing is off in a normal window, then drawing
    // is on in a minimised one.
    for (const bool minimized : {false, true}) {
        in.RedrawOn = minimized;
        in.Minimized = minimized;
        const LayoutOutcome outcome = layout();
        EXPECT_EQ(outcome.End, LayoutEnd::Skipped);
        EXPECT_FALSE(outcome.DisableControls);
        EXPECT_EQ(g.HScroll, before.HScroll);
        EXPECT_EQ(g.RememberedWidth, 0);
    }
    in.RedrawOn = true;
    in.Minimized = false;
    // With drawing on and the window not minimised, TimeRedraw alone now decides that the controls
    // are not to be disabled.
    in.TimeRedraw = false;
    EXPECT_FALSE(layout().DisableControls);
}

TEST_F(MainLayout, TheTreeSplitterIsPulledUpToThreeQuartersOfTheHeight)
{
    g.HRDivider.moveTop(7000);
    layout();
    // The limit is taken from the window's full height, not from the client area: 0.75 * 7,878 =
    // 5,908.5. The tree starts at 0, so its height equals the splitter's top.
    EXPECT_FLOAT_EQ(float(g.HRDivider.top()), 0.75f * 7878);
    EXPECT_FLOAT_EQ(float(g.TreeView.height()), 0.75f * 7878);
}

TEST_F(MainLayout, AControlThatWouldGetANegativeSizeKeepsIt)
{
    layout();
    // The grid's top comes below the client area's bottom (4,000 - 1,118 = 2,882).
    g.HRDivider.moveTop(2900);
    in.Height = 4000;
    layout();
    EXPECT_EQ(g.ctlProperties.top(), 2930);
    EXPECT_EQ(g.ctlProperties.height(), 6760 - 2030) << "the old height";
    EXPECT_EQ(g.TreeView.height(), 2900);
}

TEST(MainLayoutDividers, DistributingGivesEachIndicatorPaneAnEqualShare)
{
    MainGeometry g;
    g.HScroll = QRectF(0, 7000, 100, 300);
    g.HDivider = {QRectF(0, 2000, 100, 30), QRectF(0, 4000, 100, 30), QRectF(0, 4100, 100, 30),
                  QRectF(0, 6900, 100, 30)};
    g.IndicatorChart.resize(3);
    // The first two bars are fixed. What lies between the second bar and the scroll bar is divided
    // by the pane count, (7,000 - 4,000) / 3 = 1,000, and each share includes the 30 twips of its
    // bar.
    DistributeDividers(g);
    EXPECT_EQ(g.HDivider[0].top(), 2000);
    EXPECT_EQ(g.HDivider[1].top(), 4000);
    EXPECT_EQ(g.HDivider[2].top(), 5000);
    EXPECT_EQ(g.HDivider[3].top(), 6000);
}

TEST(MainLayoutSplitters, ReleasedSplittersResizeTheExplorer)
{
    MainGeometry g;
    g.TreeView = QRectF(8060, 0, 3780, 2000);
    g.ctlProperties = QRectF(8060, 2030, 3780, 4000);
    g.HRDivider = QRectF(8060, 3000, 3812, 30);
    // The splitter's rectangle must already be where the drag ended, because the release only fits
    // the tree and the grid around it, down to the given client height.
    ReleaseHRDivider(g, 6760);
    EXPECT_EQ(g.TreeView, QRectF(8060, 0, 3780, 3000));
    EXPECT_EQ(g.ctlProperties, QRectF(8060, 3030, 3780, 6760 - 3030));

    g.VDivider = QRectF(7000, 0, 60, 6760);
    ReleaseVDivider(g, 12000);
    // The left edge is the splitter's right edge, 7,000 + 60, and the width leaves the same 128
    // twips at the window's side as FormResize does.
    EXPECT_EQ(g.HRDivider, QRectF(7060, 3000, 12000 - 7060 - 128, 30));
}

TEST(MainLayoutDesign, ALayoutAtTheDesignSizeKeepsTheDesign)
{
    const MainGeometry design = DesignGeometry(480);
    MainGeometry g = design;
    MainLayoutInput in;
    // OuterSize must add exactly what FormResize takes off again, so the status bar height and
    // toolbar width have to be the same on both sides. If the two drift apart, the window opens
    // with its controls displaced from the design.
    const QSizeF outer = MainFrame::OuterSize(DesignClientSize(), 330, false);
    in.Width = float(outer.width());
    in.Height = float(outer.height());
    in.StatusBarHeight = 330;
    in.ToolbarWidth = 480;
    ASSERT_EQ(FormResize(g, in).End, LayoutEnd::Done);
    EXPECT_EQ(g.VDivider, design.VDivider);
    EXPECT_EQ(g.TreeView, design.TreeView);
    EXPECT_EQ(g.ctlProperties, design.ctlProperties);
    EXPECT_EQ(g.HScroll, design.HScroll);
    EXPECT_EQ(g.HDivider, design.HDivider);
    EXPECT_EQ(g.PriceChart, design.PriceChart);
    EXPECT_EQ(g.IndicatorChart, design.IndicatorChart);
    EXPECT_EQ(g.TreeView.right(), DesignClientSize().width());
    EXPECT_EQ(g.TabStrip.bottom(), DesignClientSize().height());
}

// One window position and where its top left corner must end up. Name becomes part of the test's
// name, so it has to be unique and free of blanks.
struct ScreenCase
{
    const char *Name;
    QRectF Window;
    int Monitors;
    QPointF Expected;
};

class KeepOnScreenCases : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(KeepOnScreenCases, PullsTheWindowBackOntoASingleScreen)
{
    const ScreenCase &c = GetParam();
    EXPECT_EQ(KeepOnScreen(c.Window, QSizeF(19200, 14400), c.Monitors).topLeft(), c.Expected);
}

// A window may overhang by up to 500 twips on each side. 10,700 + 9,000 = 19,700 is just allowed
// on a screen 19,200 wide, while 20,000 is pulled back to 19,200 - 9,000 = 10,200. A window 20,000
// wide would land at -800 and is put at 0 instead. With two monitors the position is left alone,
// even when it is negative.
INSTANTIATE_TEST_SUITE_P(
    MainLayout, KeepOnScreenCases,
    ::testing::Values(
        ScreenCase{"Inside", QRectF(1000, 1000, 9000, 6000), 1, QPointF(1000, 1000)},
        ScreenCase{"FiveHundredOverStays", QRectF(10700, 9000, 9000, 5900), 1,
                   QPointF(10700, 9000)},
        ScreenCase{"BeyondTheRight", QRectF(11000, 1000, 9000, 6000), 1, QPointF(10200, 1000)},
        ScreenCase{"BeyondTheBottom", QRectF(0, 9000, 9000, 6000), 1, QPointF(0, 8400)},
        ScreenCase{"WiderThanTheScreen", QRectF(2000, 0, 20000, 6000), 1, QPointF(0, 0)},
        ScreenCase{"TwoMonitors", QRectF(25000, 16000, 9000, 6000), 2, QPointF(25000, 16000)},
        ScreenCase{"FiveHundredBeforeStays", QRectF(-500, -500, 9000, 6000), 1,
                   QPointF(-500, -500)},
        ScreenCase{"BeforeTheLeft", QRectF(-501, 1000, 9000, 6000), 1, QPointF(0, 1000)},
        ScreenCase{"AboveTheTop", QRectF(1000, -3000, 9000, 6000), 1, QPointF(1000, 0)},
        ScreenCase{"OffEveryEdge", QRectF(-200000, -200000, 15000, 10000), 1, QPointF(0, 0)},
        ScreenCase{"BeforeTheLeftOnTwoMonitors", QRectF(-19200, 0, 9000, 6000), 2,
                   QPointF(-19200, 0)}),
    [](const ::testing::TestParamInfo<ScreenCase> &info) { return info.param.Name; });

} // namespace
