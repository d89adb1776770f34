#include "chart/tests/ChartFixture.h"
#include "market/MarketHost.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing::Colours;

namespace {

// A dialog service whose "let pending events through" runs a step of the test: an event
// that arrives while the chart redraws.
class EventsDuringRedraw : public DialogService
{
public:
    explicit EventsDuringRedraw(std::function<void()> event)
        : m_event(std::move(event)), m_previous(&korvale::Dialogs())
    {
        SetDialogService(this);
    }
    ~EventsDuringRedraw() override { SetDialogService(m_previous); }

    int MessageBox(const QString &, int, const QString &) override { return MsgBox::OK; }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &,
                                    bool) override
    {
        return std::nullopt;
    }
    QString OpenFileName(const QString &, const QString &, const QString &, OpenAs) override
    {
        return {};
    }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString FolderName(const QString &, const QString &) override { return {}; }
    std::optional<quint32> ChooseColor(quint32) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    void DoEvents() override
    {
        ++Calls;
        if (m_event)
            std::exchange(m_event, nullptr)();
    }
    bool OpenLink(const QString &) override { return false; }

    int Calls = 0;

private:
    std::function<void()> m_event;
    DialogService *m_previous;
};

// 60 rising bars; the window shows periods 1 to 50.
class ChartRedrawTest : public korvale::testing::ChartTest
{
protected:
    ChartRedrawTest()
    {
        ShowPeriods(1, 50);
        std::vector<float> closes;
        for (int i = 1; i <= 60; ++i)
            closes.push_back(10 + float(i) / 10);
        SetHistory(korvale::testing::Bars(QDate(2024, 4, 1), closes));
    }

    QImage pricePane() { return chart.PriceChart()->Image().copy(); }
};

TEST_F(ChartRedrawTest, RedrawsEveryPaneAndTellsTheWindow)
{
    LoadPane();
    chart.Redraw();
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 20, 12), Rising);
    EXPECT_EQ(ColourAt(*chart.VolumeChart(), 20.5f, 500), VolumeBackground);
    EXPECT_EQ(ColourAt(*chart.IndicatorChart(1), 20.5f, 0), IndicatorGrid);
    EXPECT_EQ(ColourAt(*chart.IndicatorChart(2), 20.5f, 0), IndicatorGrid);
    EXPECT_EQ(Host.CrossHairsHidden, 1);
    EXPECT_EQ(Host.TrendlinesReanchored, 1);
    EXPECT_EQ(Host.ToolbarRefreshed, 1);
    EXPECT_EQ(Host.Redraws, 1);
    // Without the crosshair the current period is the one after the window.
    EXPECT_EQ(Host.Periods, std::vector<int>{51});
    EXPECT_EQ(Dialogs.EventsLetThrough, 1);
}

TEST_F(ChartRedrawTest, TheCurrentPeriodStopsAtTheLastBarAndTheCrosshairKeepsIt)
{
    chart.State.FirstDisplayPeriod = 11;
    chart.Redraw();
    EXPECT_EQ(chart.CurrentPeriod(), 60);
    chart.State.Crosshairs = true;
    chart.State.FirstDisplayPeriod = 1;
    chart.Redraw();
    EXPECT_EQ(chart.CurrentPeriod(), 60);
    EXPECT_EQ(Host.CrossHairsDrawn, 1);
}

TEST_F(ChartRedrawTest, NothingHappensWhileDrawingIsOffOrTheDiagramIsShown)
{
    chart.Redraw();
    const QImage before = pricePane();
    chart.State.FirstDisplayPeriod = 5;
    chart.State.RedrawOn = false;
    chart.Redraw();
    chart.State.RedrawOn = true;
    Host.View = 1;
    chart.Redraw();
    EXPECT_EQ(pricePane(), before);
    EXPECT_EQ(Host.Redraws, 1);
    EXPECT_EQ(Host.CrossHairsHidden, 1);
}

TEST_F(ChartRedrawTest, WithoutASymbolThePanesAreCleared)
{
    chart.Redraw();
    Current().SetSymbol(QString(), nullptr);
    chart.Redraw();
    EXPECT_EQ(CountOf(*chart.PriceChart(), White), PaneWidth * PriceHeight);
    EXPECT_EQ(CountOf(*chart.VolumeChart(), VolumeBackground), PaneWidth * VolumeHeight);
    EXPECT_EQ(Host.MarkersCleared, 1);
    EXPECT_EQ(Host.Redraws, 1);
}

TEST_F(ChartRedrawTest, ASeriesOfZeroPricesPrintsNoData)
{
    chart.Redraw();
    std::vector<Price> bars;
    for (int i = 0; i < 60; ++i)
        bars.push_back(korvale::testing::Bar(QDate(2024, 4, 1).addDays(i), 0, 0, 0, 0));
    SetHistory(bars);
    chart.Redraw();

    // The same text printed on a blank pane of the same size and scale.
    Canvas &pane = *chart.PriceChart();
    Canvas expected(QStringLiteral("PriceChart"));
    expected.Resize(pane.PixelSize());
    expected.SetScaleLeft(pane.ScaleLeft());
    expected.SetScaleWidth(pane.ScaleWidth());
    expected.SetScaleTop(pane.ScaleTop());
    expected.SetScaleHeight(pane.ScaleHeight());
    expected.CurrentX = pane.ScaleLeft() + pane.ScaleWidth() / 2;
    expected.CurrentY =
        pane.ScaleTop() + pane.ScaleHeight() / 2 - pane.TextHeight(QStringLiteral("A"));
    expected.Print(QStringLiteral("No data"));
    EXPECT_EQ(pane.Image(), expected.Image());
    EXPECT_LT(CountOf(pane, White), PaneWidth * PriceHeight);
    EXPECT_EQ(Host.MarkersCleared, 1);

    Current().SetPriceSeries(nullptr);
    chart.Redraw();
    EXPECT_EQ(pane.Image(), expected.Image());
}

TEST_F(ChartRedrawTest, RefreshChartRedrawsOnePaneAndTheMarksWhileDrawingIsOn)
{
    chart.Redraw();
    chart.PriceChart()->Line(20.5f, 16.5f, 21.5f, 16.5f, Blue);
    Current().PriceSeries()->SetSelected(true);
    // Marks fall on periods 2, 6, ... 22, ...: on the close of period 22, 12.2.
    chart.State.RedrawOn = false;
    chart.RefreshChart(chart.VolumeChart());
    EXPECT_NE(ColourAt(*chart.PriceChart(), 22, 12.2f), White);

    chart.State.RedrawOn = true;
    chart.RefreshChart(chart.VolumeChart());
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 22, 12.2f), White) << "the selected series' marks";
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 21, 16.5f), Blue) << "only the volume pane is new";
    chart.RefreshChart(chart.PriceChart());
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 21, 16.5f), White);
    EXPECT_EQ(Host.Redraws, 1);
}

TEST_F(ChartRedrawTest, APaneNoWiderThanItsLabelMarginStaysEmpty)
{
    chart.PriceChart()->Resize(QSize(36, PriceHeight)); // 540 twips
    chart.Redraw();
    EXPECT_EQ(CountOf(*chart.PriceChart(), White), 36 * PriceHeight);
    EXPECT_EQ(Host.Redraws, 1);
}

TEST_F(ChartRedrawTest, WithoutClearingTheNewDrawingGoesOverTheOld)
{
    chart.Redraw();
    chart.PriceChart()->Line(20.5f, 16.5f, 21.5f, 16.5f, Blue);
    chart.Redraw(true);
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 21, 16.5f), Blue);
    chart.Redraw();
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 21, 16.5f), White);
}

TEST_F(ChartRedrawTest, ARedrawAskedForDuringARedrawRunsOnceAfterIt)
{
    int redrawsSeenByTheEvent = -1;
    EventsDuringRedraw events([&] {
        redrawsSeenByTheEvent = Host.Redraws;
        chart.Redraw();
        chart.Redraw();
        chart.Redraw();
    });
    chart.Redraw();
    EXPECT_EQ(redrawsSeenByTheEvent, 0) << "the request waited for the running redraw";
    EXPECT_EQ(Host.Redraws, 2);
    EXPECT_EQ(events.Calls, 2);
}

TEST_F(ChartRedrawTest, APendingRedrawClearsThePanesWhenOneRequestAskedForIt)
{
    EventsDuringRedraw events([&] {
        chart.PriceChart()->Line(20.5f, 16.5f, 21.5f, 16.5f, Blue);
        chart.Redraw(true);
        chart.Redraw(false);
    });
    chart.Redraw(true);
    EXPECT_EQ(ColourAt(*chart.PriceChart(), 21, 16.5f), White);
}

TEST_F(ChartRedrawTest, ThreeResizesWithinASecondGiveOneRedrawASecondAfterTheLast)
{
    chart.SetCurrentChart(chart.VolumeChart());
    QSignalSpy focus(chart.VolumeChart(), &Canvas::FocusRequested);
    QElapsedTimer clock;
    clock.start();
    qint64 lastResize = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            QTest::qWait(200);
        chart.RedrawAfterResize();
        lastResize = clock.elapsed();
    }
    EXPECT_EQ(Host.Disabled, 3);
    EXPECT_TRUE(chart.RedrawPending());
    QTest::qWait(900);
    EXPECT_EQ(Host.Redraws, 0) << "still waiting 900 ms after the last resize";

    qint64 redrawnAt = 0;
    QObject::connect(chart.findChild<QTimer *>(), &QTimer::timeout,
                     [&] { redrawnAt = clock.elapsed(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Host.Redraws > 0; }, 5000));
    EXPECT_GE(redrawnAt - lastResize, Chart::RedrawDelay);
    QTest::qWait(300);
    EXPECT_EQ(Host.Redraws, 1);
    EXPECT_EQ(Host.Enabled, 1);
    EXPECT_FALSE(chart.RedrawPending());
    EXPECT_EQ(focus.count(), 1) << "the current pane takes the focus";
}

TEST_F(ChartRedrawTest, WithoutTimeRedrawAResizeRedrawsAtOnce)
{
    chart.State.TimeRedraw = false;
    chart.RedrawAfterResize();
    EXPECT_EQ(Host.Redraws, 1);
    EXPECT_EQ(Host.Disabled, 0);
    EXPECT_FALSE(chart.RedrawPending());
}

} // namespace
