#include "chart/ChartWidget.h"
#include "chart/tests/ChartFixture.h"
#include "platform/CanvasWidget.h"
#include "platform/Colors.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace korvale;
using korvale::testing::Bar;

namespace {

// The chart page on screen (Qt's offscreen platform): a 600 x 500 pixel page over 60 bars,
// the window showing periods 1 to 50; period 10 rises, period 11 falls.
class ChartWidgetTest : public korvale::testing::ChartTest
{
protected:
    ChartWidgetTest()
    {
        std::vector<Price> bars;
        for (int i = 0; i < 60; ++i)
            bars.push_back(Bar(QDate(2024, 4, 1).addDays(i), 15, 16, 14, 15, 1000));
        bars[9] = Bar(bars[9].PeriodDate, 12, 19, 11, 18, 800);
        bars[10] = Bar(bars[10].PeriodDate, 18, 19, 11, 12, 800);
        SetHistory(bars);
        ShowPeriods(1, 50);
        page.resize(600, 500);
        page.show();
        QCoreApplication::processEvents();
        chart.Redraw();
    }

    // The colour of the page's picture at a point of a pane's scale.
    quint32 shownAt(Canvas *pane, float x, float y)
    {
        const QPoint at =
            page.PaneWidget(pane)->geometry().topLeft() + pane->ToPixel(x, y).toPoint();
        return ColorToOle(page.grab().toImage().pixelColor(at));
    }

    ChartWidget page{chart};
};

TEST_F(ChartWidgetTest, ShowsThePaneColours)
{
    EXPECT_EQ(chart.PriceChart()->PixelSize().width(), 600);
    EXPECT_EQ(shownAt(chart.PriceChart(), 10, 15), RGB(0, 128, 0));
    EXPECT_EQ(shownAt(chart.PriceChart(), 11, 15), RGB(192, 0, 0));
    EXPECT_EQ(shownAt(chart.VolumeChart(), 20.5f, 500), RGB(224, 224, 224));
    EXPECT_EQ(shownAt(chart.IndicatorChart(1), 20.5f, 0), RGB(128, 128, 128));
}

TEST_F(ChartWidgetTest, PanesAreStackedPriceVolumeIndicators)
{
    Canvas *second = chart.LoadIndicatorChart();
    QCoreApplication::processEvents();
    const int priceTop = page.PaneWidget(chart.PriceChart())->geometry().top();
    const int volumeTop = page.PaneWidget(chart.VolumeChart())->geometry().top();
    const int firstTop = page.PaneWidget(chart.IndicatorChart(1))->geometry().top();
    const int secondTop = page.PaneWidget(second)->geometry().top();
    EXPECT_EQ(priceTop, 0);
    EXPECT_LT(volumeTop, firstTop);
    EXPECT_LT(firstTop, secondTop);
    EXPECT_EQ(page.PaneWidget(second)->objectName(), "IndicatorChart");
    EXPECT_EQ(second->PixelSize(), page.PaneWidget(second)->size());
}

TEST_F(ChartWidgetTest, AHostCanPlaceThePanesItself)
{
    const QList<QRect> places{QRect(0, 0, 600, 200), QRect(0, 210, 600, 90),
                              QRect(0, 310, 600, 150)};
    page.PlacePanes(places);
    page.resize(600, 480); // the page no longer shares its height itself
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page.PaneWidgets()[i]->geometry(), places[qsizetype(i)]);
    EXPECT_EQ(chart.VolumeChart()->PixelSize(), QSize(600, 90));
    Canvas *second = chart.LoadIndicatorChart();
    EXPECT_TRUE(page.PaneWidget(second)->isVisible());
}

TEST_F(ChartWidgetTest, AClickMakesThePaneCurrent)
{
    QTest::mouseClick(page.PaneWidget(chart.VolumeChart()), Qt::LeftButton);
    EXPECT_EQ(chart.CurrentChart(), chart.VolumeChart());
    QTest::mouseClick(page.PaneWidget(chart.IndicatorChart(1)), Qt::LeftButton);
    // The press makes the pane current and, hitting nothing, names its kind; the click that
    // follows makes it current again.
    EXPECT_EQ(Host.StatusTexts,
              QStringList({"VolumeChart", "VolumeChart", "VolumeChart", "IndicatorChart(1)",
                           "IndicatorChart", "IndicatorChart(1)"}));
}

// The menu key on a focused pane makes it current and opens the right button's popup over the
// pane's middle.
TEST_F(ChartWidgetTest, TheMenuKeyOpensThePanesPopupOverIt)
{
    CanvasWidget *volume = page.PaneWidget(chart.VolumeChart());
    QTest::keyClick(volume, Qt::Key_Menu);
    EXPECT_EQ(chart.CurrentChart(), chart.VolumeChart());
    const QPoint middle = volume->mapToGlobal(volume->rect().center());
    EXPECT_EQ(Host.Popups,
              QStringList({QStringLiteral("mnuStdEdit at %1,%2").arg(middle.x()).arg(middle.y())}));
}

TEST_F(ChartWidgetTest, TheIndicatorLabelShowsInItsPane)
{
    const QRect pane = page.PaneWidget(chart.IndicatorChart(1))->geometry();
    const QRect corner(pane.left(), pane.top(), 60, 14);
    EXPECT_EQ(chart.IndicatorLabel(1)->Caption(), QString()) << "no series on the pane";
    EXPECT_EQ(InkIn(page.grab().toImage(), corner), 0);

    chart.IndicatorLabel(1)->SetCaption(QStringLiteral("RSI(?,14)"));
    EXPECT_GT(InkIn(page.grab().toImage(), corner), 10);
}

} // namespace
