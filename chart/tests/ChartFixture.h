#pragma once

#include "chart/Chart.h"
#include "core/Globals.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "platform/Colors.h"
#include "testing/TestHome.h"

#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace korvale::testing {

// Colours the tests look for, as the chart is to draw them.
namespace Colours {
constexpr quint32 Black = RGB(0, 0, 0);
constexpr quint32 White = RGB(255, 255, 255);
constexpr quint32 Grid = RGB(192, 192, 192);
constexpr quint32 IndicatorGrid = RGB(128, 128, 128);
constexpr quint32 Rising = RGB(0, 128, 0);
constexpr quint32 Falling = RGB(192, 0, 0);
constexpr quint32 VolumeBackground = RGB(224, 224, 224);
// Series colours.
constexpr quint32 Blue = RGB(0, 0, 255);
constexpr quint32 Green = RGB(0, 255, 0);
constexpr quint32 Purple = RGB(128, 0, 128);
} // namespace Colours

// A host that records what the chart asks of the main window.
class RecordingChartHost : public ChartHost
{
public:
    int ChartView() const override { return View; }
    bool WindowVisible() const override { return Visible; }
    void SetStatusPanel(const QString &text) override { StatusTexts << text; }
    void PopupMenuAt(const QString &name, const QPoint &at) override
    {
        Popups << QStringLiteral("%1 at %2,%3").arg(name).arg(at.x()).arg(at.y());
    }
    void SetDiagramDragObject(QObject *object) override { DiagramDragObjects.push_back(object); }
    void DisableControls() override { ++Disabled; }
    void EnableControls() override { ++Enabled; }
    void CurrentPeriodChanged(int period) override { Periods.push_back(period); }
    void HideCrossHairs() override { ++CrossHairsHidden; }
    void DrawCrossHairs() override { ++CrossHairsDrawn; }
    void DrawTrades() override { ++TradesDrawn; }
    void DrawNotes() override { ++NotesDrawn; }
    void ReanchorTrendlines() override { ++TrendlinesReanchored; }
    void ClearMarkers() override { ++MarkersCleared; }
    void RefreshToolbar() override { ++ToolbarRefreshed; }
    // Called once at the end of every redraw of the page.
    void RefreshScrollBar() override { ++Redraws; }
    void ArrangePanes() override { ++PanesArranged; }
    void SetScrollBar(qint32 value, qint32 max, qint32 largeChange) override
    {
        ScrollBars.push_back({value, max, largeChange});
    }
    // Deletes the series from the current view unless its formula is in Kept.
    bool DeleteDataSeries(DataSeries &series) override;

    int View = 0;
    bool Visible = true;
    QStringList StatusTexts;
    QStringList Popups;
    std::vector<QObject *> DiagramDragObjects;
    std::vector<int> Periods;
    int Disabled = 0;
    int Enabled = 0;
    int CrossHairsHidden = 0;
    int CrossHairsDrawn = 0;
    int TradesDrawn = 0;
    int NotesDrawn = 0;
    int TrendlinesReanchored = 0;
    int MarkersCleared = 0;
    int ToolbarRefreshed = 0;
    int Redraws = 0;
    int PanesArranged = 0;
    std::vector<std::array<qint32, 3>> ScrollBars;
    QStringList Kept;
    QStringList Deleted;
};

// A bar of a day with its prices and volume.
Price Bar(const QDate &day, float open, float high, float low, float close, double volume = 0);
// Weekday bars from a date, closing at the given prices, each opening at the close before
// (the first at its own close), high and low 1 above and below.
std::vector<Price> Bars(const QDate &from, const std::vector<float> &closes);

// Globals with a current view and symbol, a chart on a recording host, its panes sized:
// the price pane 5,550 twips (370 pixels) wide, so that 50 shown periods give 100 twips a
// period.
class ChartTest : public TestHome
{
protected:
    static constexpr int PaneWidth = 370;
    static constexpr int PriceHeight = 300;
    static constexpr int VolumeHeight = 100;
    static constexpr int IndicatorHeight = 120;

    ChartTest();

    // Shows `count` periods from `first`.
    void ShowPeriods(int first, int count)
    {
        chart.State.FirstDisplayPeriod = first;
        chart.State.DisplayPeriods = count;
    }
    // Makes the bars the current view's main price series.
    PriceSeries &SetHistory(std::vector<Price> bars,
                            const QString &symbol = QStringLiteral("MSFT"));
    // Adds a kept, visible data series to the current view.
    DataSeries &AddSeries(const QString &formula, const QString &chartName, int chartIndex,
                          const std::vector<float> &values, quint32 color = 0xFF0000);
    // Adds an indicator pane, sized as the others.
    Canvas *LoadPane();
    // The colour (0x00BBGGRR) of a pane's drawing at a point of its scale.
    static quint32 ColourAt(Canvas &pane, float x, float y);
    // The colour at a pixel of a pane's drawing.
    static quint32 PixelAt(Canvas &pane, int x, int y);
    // Pixels of a colour in a pane's drawing.
    static int CountOf(Canvas &pane, quint32 colour);
    // Dark pixels (text, black lines) within a rectangle of pixels of an image.
    static int InkIn(const QImage &image, const QRect &area);

    korvale::Globals Globals;
    RecordingChartHost Host;
    Chart chart{&Host};
};

} // namespace korvale::testing
