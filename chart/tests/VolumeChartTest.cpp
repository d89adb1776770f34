#include "chart/ChartScale.h"
#include "chart/tests/ChartFixture.h"
#include "market/MarketHost.h"

#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing::Colours;
using korvale::testing::Bar;

namespace {

// 60 bars with a volume of 1,000 each, 2,000 at period 10; odd periods rise, even ones close
// at their open. The window shows periods 1 to 50.
class VolumeChartTest : public korvale::testing::ChartTest
{
protected:
    VolumeChartTest() { ShowPeriods(1, 50); }

    static std::vector<Price> history()
    {
        std::vector<Price> bars;
        for (int i = 1; i <= 60; ++i)
            bars.push_back(Bar(QDate(2024, 4, 1).addDays(i), 10, 12, 9, i % 2 ? 11 : 10, 1000));
        bars[9].Volume = 2000;
        return bars;
    }

    void draw()
    {
        chart.DrawPriceChart();
        chart.DrawVolumeChart();
    }

    Canvas &pane() { return *chart.VolumeChart(); }
};

TEST_F(VolumeChartTest, TheGreatestVolumeReachesTheTopEdge)
{
    std::vector<Price> bars = history();
    bars[0].Volume = 2000000;
    bars[1].Volume = 1000000;
    SetHistory(bars);
    chart.State.DisplayPeriods = 2;
    draw();
    EXPECT_FLOAT_EQ(pane().ScaleTop(), 2000000);
    EXPECT_FLOAT_EQ(pane().ScaleHeight(), -2000000);
    EXPECT_FLOAT_EQ(pane().ScaleLeft(), chart.PriceChart()->ScaleLeft());
    EXPECT_FLOAT_EQ(pane().ScaleWidth(), chart.PriceChart()->ScaleWidth());
    EXPECT_EQ(PixelAt(pane(), qRound(pane().ToPixel(1, 0).x()), 0), Rising);
    EXPECT_EQ(ColourAt(pane(), 2, 1100000), VolumeBackground);
    EXPECT_EQ(ColourAt(pane(), 2, 900000), Falling);
}

TEST_F(VolumeChartTest, VolumesAboveTheCapAreCutOff)
{
    std::vector<Price> bars = history();
    bars[4].Volume = 3e9;
    SetHistory(bars);
    draw();
    EXPECT_FLOAT_EQ(pane().ScaleTop(), 1.1e9f);
    EXPECT_EQ(PixelAt(pane(), qRound(pane().ToPixel(5, 0).x()), 0), Rising);
}

TEST_F(VolumeChartTest, BarsAreGreenWhenTheCloseIsAboveTheOpenOtherwiseRed)
{
    SetHistory(history());
    draw();
    EXPECT_EQ(ColourAt(pane(), 9, 500), Rising);
    EXPECT_EQ(ColourAt(pane(), 10, 1500), Falling);
    EXPECT_EQ(ColourAt(pane(), 9, 1500), VolumeBackground);
    EXPECT_EQ(ColourAt(pane(), 9.5f, 500), VolumeBackground);
}

TEST_F(VolumeChartTest, ExcludedBarsGetNoBarAndOutlinesABlackBorder)
{
    std::vector<Price> bars = history();
    bars[8].SetExcluded(true);
    SetHistory(bars);
    chart.State.Outlines = true;
    draw();
    EXPECT_EQ(ColourAt(pane(), 9, 500), VolumeBackground);
    EXPECT_EQ(ColourAt(pane(), 11, 500), Rising);
    const float halfBar = BarWidth(pane().ScaleWidth(), 1, 50) / 2;
    const int left = qRound(pane().ToPixel(11 - halfBar, 0).x());
    EXPECT_EQ(PixelAt(pane(), left, qRound(pane().ToPixel(0, 500).y())), Black);
}

TEST_F(VolumeChartTest, SeriesAreDrawnInVolumeUnitsButNotTheVolumeItself)
{
    SetHistory(history());
    AddSeries("SMA(?.Volume,20,0,0)", ChartNames::Volume, 0, std::vector<float>(60, 1500), Blue);
    DataSeries &volume =
        AddSeries("?.Volume", ChartNames::Volume, 0, std::vector<float>(60, 1750), Blue);
    volume.SetName(QStringLiteral("Volume"));
    AddSeries("points", ChartNames::Volume, 0, std::vector<float>(60, 1250), Blue).GraphStyle = 2;
    draw();
    EXPECT_EQ(ColourAt(pane(), 20.5f, 1500), Blue);
    EXPECT_EQ(ColourAt(pane(), 20.5f, 1750), VolumeBackground);
    EXPECT_EQ(ColourAt(pane(), 20.5f, 1250), VolumeBackground);
}

TEST_F(VolumeChartTest, AHistogramBarDependsOnThePointBeforeIt)
{
    SetHistory(history());
    DataSeries &bars =
        AddSeries("histogram", ChartNames::Volume, 0, std::vector<float>(60, 1500), Blue);
    bars.GraphStyle = 1;
    bars.Item(20).SetExcluded(true);
    draw();
    EXPECT_EQ(ColourAt(pane(), 19, 1250), Blue);
    EXPECT_EQ(ColourAt(pane(), 20, 1250), Blue) << "point 19 is included";
    EXPECT_EQ(ColourAt(pane(), 21, 1250), VolumeBackground) << "point 20 is excluded";
}

TEST_F(VolumeChartTest, WithoutVolumeThePaneStillHasAScale)
{
    std::vector<Price> bars = history();
    for (Price &bar : bars)
        bar.Volume = 0;
    SetHistory(bars);
    draw();
    EXPECT_FLOAT_EQ(pane().ScaleTop(), 1);
    EXPECT_FLOAT_EQ(pane().ScaleHeight(), -1);
    EXPECT_EQ(ColourAt(pane(), 9, 0.5f), VolumeBackground);
}

} // namespace
