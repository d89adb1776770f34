// The chart's panes, dividers, display window and toolbar in the main window.
#include "workbench/tests/MainWindowFixture.h"

#include "chart/ChartScale.h"
#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/CanvasWidget.h"
#include "workbench/MainClientArea.h"
#include "workbench/SplitterBar.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ChartWindow : public korvale::testing::MainWindowTest
{
};

// The two inserted panes join one that is already there, making three indicator panes and four
// dividers. Removing the third leaves price, volume and two indicator panes, which is the four
// panes and three dividers checked here.
TEST_F(ChartWindow, ARemovedPaneTakesItsDividerAndTheOthersShareTheAreaAgain)
{
    ASSERT_TRUE(Start());
    Chart &chart = Main->chart();
    MainClientArea &c = Main->Controls();
    chart.InsertChart();
    chart.InsertChart();
    ASSERT_EQ(c.HDividerCount(), 4);

    // Pane numbers given to the chart start at 1, while the geometry lists start at 0. The removal
    // is followed by an arrangement, which shares the freed height out again.
    EXPECT_TRUE(chart.RemoveIndicatorChart(3));
    chart.ArrangeIndicatorCharts();

    EXPECT_EQ(chart.IndicatorChartCount(), 2);
    EXPECT_EQ(c.HDividerCount(), 3);
    EXPECT_EQ(c.Panes().size(), 4u);
    const MainGeometry &g = c.Geometry;
    ASSERT_EQ(g.IndicatorChart.size(), 2u);
    // The space from the divider above the first indicator pane down to the scroll bar is split
    // evenly. A share holds a divider and its pane, so the first pane is 30 lower than the share,
    // and the last one gives up another 6.
    const double step = (g.HScroll.top() - g.HDivider[1].top()) / 2;
    EXPECT_NEAR(g.HDivider[2].top() - g.HDivider[1].top(), step, 0.01);
    EXPECT_NEAR(g.IndicatorChart[0].height(), step - 30, 0.01);
    EXPECT_NEAR(g.IndicatorChart[1].height(), step - 36, 0.01);
}

// The window is held between 2 periods and the whole series. Asking for 200 more than there are
// gives all bars from the first, which leaves the scroll bar a single position; asking for 1 gives
// the last two bars.
TEST_F(ChartWindow, AWindowLongerThanTheSeriesShowsItAllWithTheScrollBarAtOne)
{
    Follow("IBM", 300);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    ASSERT_TRUE(Current().PriceSeries());
    const int bars = Current().PriceSeries()->Prices->Count();
    Main->chart().SetDisplayPeriods(bars + 200);
    // A reference, so the later checks read the state as it is after the second change.
    const ChartState &state = Main->chart().State;
    EXPECT_EQ(state.FirstDisplayPeriod, 1);
    EXPECT_EQ(state.DisplayPeriods, bars);
    EXPECT_EQ(Main->Controls().HScroll->Max(), 1);
    EXPECT_EQ(Main->Controls().HScroll->Value(), 1);

    Main->chart().SetDisplayPeriods(1);
    EXPECT_EQ(state.DisplayPeriods, 2);
    EXPECT_EQ(state.FirstDisplayPeriod, bars - 1);
    EXPECT_EQ(Main->Controls().HScroll->Value(), bars - 1);
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 1);
}

TEST_F(ChartWindow, ZoomingOutToTwentyThousandPeriodsOnTwentyFiveYearsDrawsTheWholeSeries)
{
    Follow("IBM", 6500);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    // Widens the studied span beyond the 6500 bars, so that the series is loaded whole.
    Main->SetStudyPeriods(7000);
    Chart &chart = Main->chart();
    const int bars = Current().PriceSeries()->Prices->Count();
    ASSERT_GE(bars, 6500);
    chart.SetDisplayPeriods(10000);
    // Written straight into the state, past the limit that SetDisplayPeriods() applies, so that
    // ZoomOut() has to bring an oversized window back to the bars that exist.
    chart.State.DisplayPeriods = 20000;
    chart.ZoomOut();
    Settle();
    EXPECT_EQ(chart.State.FirstDisplayPeriod, 1);
    EXPECT_EQ(chart.State.DisplayPeriods, bars);
    // Drawn: the price pane's scale ends at the period after the last bar.
    const Canvas &price = *chart.PriceChart();
    EXPECT_NEAR(price.ScaleLeft() + price.ScaleWidth(), float(bars) + 1, 0.5);
}

// 600 bars studied, 250 shown: the thumb is 250/600 of the track, a page is half the window,
// and the thumb dragged to the end shows the last bar.
TEST_F(ChartWindow, TheThumbIsTheShownShareAndDraggedToTheEndShowsTheLastBar)
{
    Follow("IBM", 600);
    ASSERT_TRUE(Start());
    Main->SetStudyPeriods(600);
    ctlHScroll &scroll = *Main->Controls().HScroll;
    const ChartState &state = Main->chart().State;
    const float track = float(scroll.Geometry().TrackLength());
    ASSERT_EQ(Current().PriceSeries()->Prices->Count(), 600);
    // The highest first period is 600 - 250 + 1 = 351, and the window starts there because it
    // shows the newest bars.
    EXPECT_EQ(scroll.Max(), 351);
    EXPECT_EQ(scroll.Value(), 351);
    EXPECT_EQ(scroll.LargeChange(), 125);
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), float(250.0 / 600.0 * track));

    Main->chart().ZoomIn();
    // Zooming in halves the window to 125, so the maximum becomes 600 - 125 + 1 = 476. Half a
    // window is 62, as the fraction is dropped.
    EXPECT_EQ(scroll.Max(), 476);
    EXPECT_EQ(scroll.LargeChange(), 62);
    EXPECT_FLOAT_EQ(scroll.ThumbWidth(), float(125.0 / 600.0 * track));

    scroll.SetValue(1);
    EXPECT_EQ(state.FirstDisplayPeriod, 1);
    scroll.Thumb_MouseDown(30);
    // Moves the pointer by a whole track length, further than the thumb can go, so the thumb has
    // to stop against the right button.
    scroll.Thumb_MouseMove(30 + track);
    EXPECT_FLOAT_EQ(scroll.ThumbLeft() + scroll.ThumbWidth(), scroll.Geometry().RightButtonLeft());
    scroll.Thumb_MouseUp(30);
    // The window from 476 with 125 periods ends at 476 + 125 - 1 = 600, the last bar.
    EXPECT_EQ(state.FirstDisplayPeriod, 476);
    EXPECT_EQ(ShownWindow(state.FirstDisplayPeriod, state.DisplayPeriods).Last, 600);
}

TEST_F(ChartWindow, TheScrollBarMovesTheWindowAndEndsTheDeferredRedraw)
{
    Follow("IBM", 300);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    Main->chart().SetDisplayPeriods(50);
    // Pretends that a redraw is pending, the state a released divider leaves behind. Scrolling
    // draws at once and must clear it.
    Main->chart().State.TimeRedraw = true;
    Main->Controls().HScroll->SetValue(5);
    EXPECT_EQ(Main->chart().State.FirstDisplayPeriod, 5);
    EXPECT_FALSE(Main->chart().State.TimeRedraw);
}

TEST_F(ChartWindow, FewerStudyPeriodsShrinkTheWindowAndLeaveTheViewUnchanged)
{
    Follow("IBM", 400);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    // Clears what the setup may have marked, so a dirty view at the end could come only from the
    // change of study periods.
    Current().View()->SetDirty(false);
    Main->SetStudyPeriods(100);
    const ChartState &state = Main->chart().State;
    const int bars = Current().PriceSeries()->Prices->Count();
    // The series may hold one bar more than the periods asked for, so the checks below count from
    // the actual number of bars.
    EXPECT_LE(bars, 101);
    EXPECT_EQ(state.StudyPeriods, 100);
    EXPECT_EQ(state.DisplayPeriods, std::min(100, bars));
    // The window still ends at the last bar: with 101 bars and 100 shown it starts at 101 - 100 +
    // 1 = 2.
    EXPECT_EQ(state.FirstDisplayPeriod, bars - state.DisplayPeriods + 1);
    EXPECT_TRUE(state.RedrawOn);
    EXPECT_FALSE(Current().View()->Dirty());
}

// The symbol is read again over the new number of periods with drawing held off; the panes
// come back with the drawing instead of staying hidden.
TEST_F(ChartWindow, MoreStudyPeriodsRedrawTheChartWithEveryPaneShown)
{
    Follow("IBM", 600);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    Chart &chart = Main->chart();
    chart.InsertChart();
    const ChartWidget &page = *Main->Controls().ChartPage;
    // The same canvases are looked up again after the reload, so a pane that stays hidden cannot
    // pass unnoticed behind a new one.
    const std::vector<Canvas *> panes{chart.PriceChart(), chart.VolumeChart(),
                                      chart.IndicatorChart(1)};
    for (Canvas *pane : panes)
        ASSERT_FALSE(page.PaneWidget(pane)->isHidden()) << pane->Name().toStdString();

    Main->SetStudyPeriods(600);

    EXPECT_EQ(Current().PriceSeries()->Prices->Count(), 600);
    EXPECT_TRUE(chart.State.RedrawOn);
    for (Canvas *pane : panes)
        EXPECT_FALSE(page.PaneWidget(pane)->isHidden()) << pane->Name().toStdString();
}

TEST_F(ChartWindow, KeysAndTheWheelMoveTheWindow)
{
    Follow("IBM", 300);
    ASSERT_TRUE(Start());
    Main->SetSymbol("IBM");
    Chart &chart = Main->chart();
    chart.SetDisplayPeriods(100);
    // The window starts at the newest bars, so the maximum is also the first period shown before
    // the keys are sent.
    const int last = Main->Controls().HScroll->Max();
    QWidget *pane = Main->Controls().Panes()[0];
    // The scroll bar's amounts: a page is half the window and one, an arrow one period.
    QTest::keyClick(pane, Qt::Key_PageUp);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last - 51);
    QTest::keyClick(pane, Qt::Key_Home);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, 1);
    EXPECT_EQ(Main->Controls().HScroll->Value(), 1);
    QTest::keyClick(pane, Qt::Key_PageDown);
    // A page here is 100 / 2 + 1 = 51 periods: 1 + 51 = 52 going forward, as it was last - 51
    // going back.
    EXPECT_EQ(chart.State.FirstDisplayPeriod, 52);
    QTest::keyClick(pane, Qt::Key_Right);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, 53);
    QTest::keyClick(pane, Qt::Key_Left);
    QTest::keyClick(pane, Qt::Key_Left);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, 51);
    QTest::keyClick(pane, Qt::Key_End);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last);
    EXPECT_EQ(Main->Controls().HScroll->Value(), last);

    // A notch moves as many periods as the platform scrolls lines; half notches add up.
    const int lines = QApplication::wheelScrollLines();
    const QPointF at(20, 20);
    // Sends one wheel event of the given angle to the pane. Qt reports a usual notch as 120, so
    // two turns of 60 must add up to one notch; a positive angle moves to older periods.
    const auto turn = [&](int angle) {
        QWheelEvent wheel(at, pane->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane, &wheel);
    };
    turn(120);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last - lines);
    turn(60);
    turn(60);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last - 2 * lines);
    turn(-120);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last - lines);
    // Over the scroll bar the wheel does the same.
    QWheelEvent onBar(at, pane->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Main->Controls().HScroll, &onBar);
    EXPECT_EQ(chart.State.FirstDisplayPeriod, last - 2 * lines);
    // With Ctrl held, the same notch zooms in instead of scrolling and halves the window from 100
    // to 50.
    QWheelEvent zoom(at, pane->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane, &zoom);
    EXPECT_EQ(chart.State.DisplayPeriods, 50);
}

// With two indicator panes, divider 2 lies between them. Only the two panes beside it may change,
// so the price pane and the lower pane's bottom edge are compared with their values from before
// the drag.
TEST_F(ChartWindow, ADividerDraggedAndReleasedResizesOnlyThePanesBesideIt)
{
    ASSERT_TRUE(Start());
    Main->chart().InsertChart();
    MainClientArea &c = Main->Controls();
    MainGeometry &g = c.Geometry;
    const QRectF price = g.PriceChart;
    const QRectF second = g.IndicatorChart[1];
    const float previousBottom = float(g.HDivider[1].bottom());
    SplitterBar *divider = c.HDivider(2);
    // Pressed, dragged up past the divider above, released there.
    emit divider->MouseDown(1, 0, 10, 10);
    EXPECT_TRUE(divider->Armed());
    EXPECT_FALSE(Main->chart().State.TimeRedraw);
    // Aims 100 above the bottom of the divider before it; the drag itself stops 60 below that
    // edge.
    emit divider->MouseMove(1, 0, 10, previousBottom - float(g.HDivider[2].top()) - 100);
    EXPECT_FLOAT_EQ(float(g.HDivider[2].top()), previousBottom + 60);
    // Puts the divider closer than a drag allows, to show that the release applies a limit of its
    // own: the pane above keeps a height of 50.
    g.HDivider[2].moveTop(previousBottom + 20);
    emit divider->MouseUp(1, 0, 10, 0);

    EXPECT_FALSE(divider->Armed());
    // The release leaves the redraw pending instead of drawing at once; the press had not done so.
    EXPECT_TRUE(Main->chart().State.TimeRedraw);
    EXPECT_FLOAT_EQ(float(g.HDivider[2].top()), previousBottom + 50);
    EXPECT_FLOAT_EQ(float(g.IndicatorChart[0].height()), 50);
    // The lower pane starts under the divider, which is 30 high: 50 + 30 = 80.
    EXPECT_FLOAT_EQ(float(g.IndicatorChart[1].top()), previousBottom + 80);
    EXPECT_EQ(g.IndicatorChart[1].bottom(), second.bottom());
    EXPECT_EQ(g.PriceChart, price);
}

// Button 2 does not move the divider, so its top stays put during the move. The release does not
// ask for the button and still corrects a divider placed at 3 to the smallest top, 15, which is
// also the height of the price pane.
TEST_F(ChartWindow, ARightButtonDragDoesNotMoveButTheReleaseStillClamps)
{
    ASSERT_TRUE(Start());
    MainClientArea &c = Main->Controls();
    MainGeometry &g = c.Geometry;
    SplitterBar *first = c.HDivider(0);
    emit first->MouseDown(2, 0, 10, 10);
    const double top = g.HDivider[0].top();
    emit first->MouseMove(2, 0, 10, -500);
    EXPECT_EQ(g.HDivider[0].top(), top);
    g.HDivider[0].moveTop(3);
    emit first->MouseUp(2, 0, 10, 0);
    EXPECT_EQ(g.HDivider[0].top(), 15);
    EXPECT_EQ(g.PriceChart.height(), 15);
}

TEST_F(ChartWindow, ExactlyOneToolButtonShowsPressed)
{
    ASSERT_TRUE(Start());
    CommandActions &commands = Main->Commands();
    // Collects every pressed key of the three, so comparing the whole list shows both that the
    // right one is pressed and that the others are not.
    const auto pressed = [&commands] {
        QStringList keys;
        for (const char *key : {"Pointer", "Crosshairs", "Line"})
            if (commands.Checked(key))
                keys << key;
        return keys;
    };
    EXPECT_EQ(pressed(), QStringList({"Pointer"}));
    ASSERT_TRUE(commands.Trigger("Line"));
    EXPECT_EQ(pressed(), QStringList({"Line"}));
    ASSERT_TRUE(commands.Trigger("Crosshairs"));
    EXPECT_EQ(pressed(), QStringList({"Crosshairs"}));
    EXPECT_FALSE(Main->chart().State.DrawingLine);
    EXPECT_TRUE(Main->chart().State.Crosshairs);
    EXPECT_FALSE(Main->Controls().Panes()[0]->isEnabled()) << "the window takes the mouse";
    ASSERT_TRUE(commands.Trigger("Crosshairs"));
    EXPECT_EQ(pressed(), QStringList({"Crosshairs"})) << "a second click keeps the tool";
    ASSERT_TRUE(commands.Trigger("Pointer"));
    EXPECT_EQ(pressed(), QStringList({"Pointer"}));
    EXPECT_FALSE(Main->chart().State.Crosshairs);
    EXPECT_TRUE(Main->Controls().Panes()[0]->isEnabled());
    ASSERT_TRUE(commands.Trigger("Pointer"));
    EXPECT_EQ(pressed(), QStringList({"Pointer"}));
}

// A step changes the zoom by 0.1, downwards for ScaleUp and upwards for ScaleDown. The comparison
// allows for rounding, because 0.1 has no exact binary value and the steps add up.
TEST_F(ChartWindow, ScaleUpThreeTimesFromZero)
{
    ASSERT_TRUE(Start());
    Main->chart().State.ScaleZoom = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Main->Commands().Trigger("ScaleUp"));
    EXPECT_FLOAT_EQ(Main->chart().State.ScaleZoom, -0.3f);
    ASSERT_TRUE(Main->Commands().Trigger("ScaleDown"));
    EXPECT_FLOAT_EQ(Main->chart().State.ScaleZoom, -0.2f);
}

TEST_F(ChartWindow, TheMacroButtonRunsTheSettingsMacroOrSaysItIsMissing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger("Macro"));
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << "no macro set: nothing happens";

    QStringList ran;
    // Stands in for the macro runner. Returning false means that no macro has that name, which is
    // what makes the button show its message for "Weekly".
    Globals.RunMacro = [&ran](const QString &name) {
        if (name != "Daily")
            return false;
        ran << name;
        return true;
    };
    Main->chart().State.ToolbarMacro = "Daily";
    ASSERT_TRUE(Main->Commands().Trigger("Macro"));
    EXPECT_EQ(ran, QStringList({"Daily"}));
    Main->chart().State.ToolbarMacro = "Weekly";
    ASSERT_TRUE(Main->Commands().Trigger("Macro"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The macro refrenced by your toolbar setting can not be found."}));
    // The hook is global and refers to the local list ran, so it must not outlive this test.
    Globals.RunMacro = nullptr;
}

} // namespace
