/*
 * Checks the intraday chart window against a local HTTP server that answers with a fixed two-bar
 * reply. The fixture sets the service address and the connection flag before a test builds its
 * chart. A test that needs bars gives the chart a symbol through MainSymbol, shows it and lets
 * fetch() start the request and wait for the series. The checks then read the window itself: pane
 * pixels, popup menu, scroll bar, saved settings and layout.
 */
#include "webdata/IntradayChart.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "webdata/tests/WebDataFixture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

namespace korvale::testing {
namespace {

class IntradayChartTest : public WebDataTest
{
protected:
    IntradayChartTest()
    {
        SetServiceAddress(QStringLiteral("IntradayChartService"), Server.BaseAddress());
        Globals.InternetConnected = true;
        // Two bars at 10:00 and 10:10 (a filler between them): one rising, one falling.
        Server.Generate = [](const FixtureHttpServer::Request &) {
            // The columns are time, close, high, low, open and volume: the first row opens at 10
            // and closes at 12, so it rises; the second does the reverse.
            return QByteArray("gmtoffset:0\nvolume:0,1\n"
                              "1710151200,12,12.5,9.5,10,300\n"
                              "1710151800,10,12.5,9.5,12,100\n");
        };
    }

    // How many rows of a pane show the colour.
    static int rowsOf(QWidget *pane, const QColor &colour)
    {
        const QImage image = pane->grab().toImage();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) {
                    // Leaving the row at its first match counts it once, however wide the candle
                    // or bar is.
                    ++rows;
                    break;
                }
        return rows;
    }

    // Fetches and waits for the one-shot request.
    static void fetch(IntradayChart &chart)
    {
        chart.Update();
        // The wait runs the event loop, which the reply needs to arrive. A failed ASSERT leaves
        // only this function, so the calling test goes on after a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&chart] { return chart.Model().Series().has_value(); }));
    }
};

TEST_F(IntradayChartTest, TheFetchDrawsCandlesAndVolumesInTheirColours)
{
    IntradayChart chart;
    chart.MainSymbol = [] { return QStringLiteral("XYZ"); };
    chart.resize(600, 400);
    chart.show();
    fetch(chart);
    EXPECT_EQ(chart.windowTitle(), "Intraday Chart XYZ");
    EXPECT_EQ(chart.Model().DisplayPeriods, 3);
    const QColor rising(0x00, 0x80, 0x00);
    const QColor falling(0xC0, 0x00, 0x00);
    // Both bodies span from 10 to 12, with their high-low lines beyond them.
    EXPECT_GT(rowsOf(chart.PriceChart, rising), 0);
    EXPECT_EQ(rowsOf(chart.PriceChart, rising), rowsOf(chart.PriceChart, falling));
    // The rising bar has three times the volume of the falling one, and fills the pane.
    const int risingVolume = rowsOf(chart.VolumeChart, rising);
    const int fallingVolume = rowsOf(chart.VolumeChart, falling);
    // 300 is the largest volume and sets the scale: its bar takes the full height and 100 takes a
    // third, within the tolerance below for whole pixels.
    EXPECT_EQ(risingVolume, chart.VolumeChart->height());
    EXPECT_NEAR(double(risingVolume) / fallingVolume, 3.0, 0.1);
}

// A message wider than the pane (the missing service's, at the window's opening width) wraps
// inside it instead of running off both edges.
TEST_F(IntradayChartTest, AMessageWiderThanThePaneWrapsInsideIt)
{
    SetServiceAddress(QStringLiteral("IntradayChartService"), QString());
    IntradayChart chart;
    chart.MainSymbol = [] { return QStringLiteral("XYZ"); };
    chart.resize(640, 400);
    chart.show();
    chart.Update();
    ASSERT_TRUE(QTest::qWaitFor(
        [&chart] { return chart.Model().Message().contains(QStringLiteral("[Services]")); }));
    const QImage image = chart.PriceChart->grab().toImage();
    // With no dark pixel, right stays -1 and the ASSERT fails; the two margin checks alone would
    // pass on an empty pane.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 3);
    EXPECT_LE(right, image.width() - 4);
}

TEST_F(IntradayChartTest, ThePopupMenuZoomsAndTheScrollBarFollows)
{
    IntradayChart chart;
    chart.MainSymbol = [] { return QStringLiteral("XYZ"); };
    chart.show();
    fetch(chart);
    QStringList items;
    for (const QAction *action : chart.mnuPopup->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Zoom &In", "Zoom &Out", "-", "&Refresh", "-", "E&xit"}));
    chart.mnuPopupZoomIn->trigger();
    EXPECT_EQ(chart.Model().DisplayPeriods, 2);
    // Two of the three periods are shown, so the last possible start is 3 - 2 + 1 = 2, and the
    // zoom leaves the view there.
    EXPECT_EQ(chart.HScroll->maximum(), 2);
    EXPECT_EQ(chart.HScroll->value(), 2);
    chart.HScroll->setValue(1);
    EXPECT_EQ(chart.Model().FirstDisplayPeriod, 1);
}

TEST_F(IntradayChartTest, ClosingKeepsTheBarsShownForTheNextTime)
{
    {
        // On the heap, because closing the window deletes it.
        auto *chart = new IntradayChart;
        EXPECT_EQ(chart->x(), 0);
        chart->Model().DisplayPeriods = 40;
        chart->show();
        QTest::keyClick(chart, Qt::Key_Escape);
        // The deletion is posted, not done at once; sending it here ends the window before the
        // check that it is no longer loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(IsFormLoaded(QStringLiteral("IntradayChart")));
    }
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("IntradayChart"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("DisplayPeriods")).toInt(), 40);
    IntradayChart again;
    EXPECT_EQ(again.Model().DisplayPeriods, 40);
}

// The chart as a person meets it at the platform's font and at 12, 14 and 16 points.
class IntradayChartLayout : public IntradayChartTest, public ::testing::WithParamInterface<FontSize>
{
protected:
    // Built with the fixture, ahead of the test body, so the size is set before the chart is
    // constructed.
    ApplicationFontSize font{GetParam().points};
};

TEST_P(IntradayChartLayout, WithItsBars)
{
    IntradayChart chart;
    chart.MainSymbol = [] { return QStringLiteral("XYZ"); };
    chart.show();
    fetch(chart);
    EXPECT_EQ(ShownLayoutProblems(chart), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, IntradayChartLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing
