#pragma once

#include "chart/ChartHost.h"
#include "chart/ChartScale.h"
#include "chart/ChartState.h"
#include "platform/Canvas.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <vector>

class QTimer;

namespace korvale {

class DataSeries;
class PriceSeries;
class TrendLine;
class View;

// The chart page of the main window without its widgets: the price pane, the volume pane and
// the indicator panes as canvases, the state the chart keeps between draws, and the drawing
// of every pane from the current price series and the current view (application globals).
// Widgets show the canvases (ChartWidget); the main window hosts both and answers ChartHost.
//
// Drawing never reports a failure: a value that cannot be placed is left out and the rest is
// drawn.
class Chart : public QObject
{
    Q_OBJECT
public:
    // Deferred-redraw wait after the last resize, in milliseconds.
    static constexpr int RedrawDelay = 1000;

    explicit Chart(ChartHost *host = nullptr, QObject *parent = nullptr);
    ~Chart() override;

    ChartState State;

    ChartHost &Host() const { return *m_host; }
    // A null host stands for no window.
    void SetHost(ChartHost *host);

    // ---- Panes ----
    Canvas *PriceChart() const { return m_priceChart; }
    Canvas *VolumeChart() const { return m_volumeChart; }
    // The indicator pane with that index (1 to IndicatorChartCount()); nullptr for others.
    Canvas *IndicatorChart(int index) const;
    int IndicatorChartCount() const { return int(m_indicatorCharts.size()); }
    // The label at the top-left corner of an indicator pane ("IndicatorLabel", same index).
    CanvasLabel *IndicatorLabel(int index) const;
    // Adds indicator pane n + 1 with an empty label and returns it.
    Canvas *LoadIndicatorChart();
    // Unloads the last indicator pane with its label; pane 1 stays.
    void UnloadIndicatorChart();
    // The pane of a chart name ("PriceChart", "VolumeChart", or "IndicatorChart" with the
    // index); nullptr for another name or an indicator pane that is not loaded.
    Canvas *Pane(const QString &chartName, int chartIndex = 0) const;
    // The pane that shows a price series (the price pane) or a data series (by its
    // ChartName and ChartIndex); nullptr for anything else. A series whose indicator pane
    // is not loaded has none: that is logged once for the series, never shown.
    Canvas *ObjectsChart(const QObject *object);

    // ---- Drawing ----
    // Each draws its pane completely, clearing it first unless noCls is true.
    void DrawPriceChart(bool noCls = false);
    void DrawVolumeChart(bool noCls = false);
    void DrawIndicatorChart(int index, bool noCls = false);
    // One series onto its indicator pane, whose scale DrawIndicatorChart has set; writes the
    // series' name into the pane's label.
    void DrawIndicatorSeries(const DataSeries &series);
    // The period grid of a pane with its current scale; on the price pane also the month
    // initials and the years.
    void DrawVerticalGrid(Canvas &pane);
    // Marks along the selected price and data series, over what the panes show.
    void DrawSelectionMarks();
    // Redraws one pane and the selection marks, while drawing is on.
    void RefreshChart(Canvas *pane, bool noCls = false);
    // Removes the markers and clears every pane.
    void ClearChartControls();

    // ---- Redraw pipeline ----
    // Redraws the whole chart page. A redraw asked for while one runs (from the events it
    // lets through) runs once more after it.
    void Redraw(bool noCls = false);
    // After the window was resized: with TimeRedraw on, disables the controls and (re)arms
    // the one-shot deferred redraw; otherwise redraws at once.
    void RedrawAfterResize();
    // The deferred redraw: redraws, enables the controls, stops the timer and gives the
    // focus to the current pane.
    void RedrawTimer_Timer();
    bool RedrawPending() const;

    // The chart's current period, kept within the current price series.
    int CurrentPeriod() const { return State.CurrentPeriod; }
    void SetCurrentPeriod(int period);

    // ---- Current pane and dragged object ----
    Canvas *CurrentChart() const { return m_currentChart; }
    // Makes a pane current and names it in the status bar ("PriceChart", "VolumeChart",
    // "IndicatorChart(3)"; empty for nothing).
    void SetCurrentChart(Canvas *pane);
    // Makes a pane current without naming it (the main window's start-up).
    void MakeCurrentChart(Canvas *pane) { m_currentChart = pane; }
    QObject *DragObject() const { return m_dragObject; }
    // Stores the object being dragged; data series, fuzzy sets and operators, strategies,
    // price series and macros are also handed to the strategy diagram.
    void SetDragObject(QObject *object);

    // ---- Display window and settings (ChartDisplay.cpp) ----
    // Shows `periods` periods (ResizedDisplayWindow), sets the scroll bar to match, then
    // redraws once while drawing is on.
    void SetDisplayPeriods(qint32 periods);
    // Takes `periods` as the number of shown periods as it is, leaving the window's place,
    // the scroll bar and the drawing to the caller (a symbol's load fits it to its bars).
    // State.DisplayPeriods is written through these two, which say DisplayPeriodsChanged.
    void AssignDisplayPeriods(qint32 periods);
    // Halve and double the window; both switch drawing on for good.
    void ZoomIn();
    void ZoomOut();
    // Moves the window to start at `first`, kept within the series, through the scroll bar.
    void ScrollTo(qint64 first);
    void ScrollBy(qint64 periods) { ScrollTo(qint64(State.FirstDisplayPeriod) + periods); }
    // The keys of a pane move the window as the scroll bar's own keys do (the arrows by a
    // period, PageUp and PageDown by half the window and one), Home to the first periods and
    // End to the latest (runtime key codes); false for any other key.
    bool ScrollByKey(int keyCode);
    // The scroll bar's page: half the shown periods.
    qint32 ScrollPage() const;
    // Widens (negative) or narrows the margins of the price range, then redraws.
    void ChangeScaleZoom(double change);
    // The price axis (PriceScales; another value is kept and gives no axis), then redraws.
    void SetPriceScale(qint32 scale);
    // Outlines on candle bodies and volume bars; redraws those two panes.
    void SetOutlines(bool outlines);
    // The pane tools: the crosshair and the trend-line tool, each on or off; ToolChanged
    // tells the window.
    void SetCrosshairs(bool on);
    void SetDrawingLine(bool on);

    // ---- Pane management (ChartPanes.cpp) ----
    // Adds indicator pane n + 1 with its label and divider, shares the indicator area
    // equally among the panes, redraws the page and makes the new pane current.
    Canvas *InsertChart();
    // Shares the indicator area equally among the panes again and draws each of them
    // completely: what follows the removal of a pane.
    void ArrangeIndicatorCharts();
    // The lowest-numbered indicator pane that no data series of the current view is on; a
    // new pane (InsertChart) when every one is in use.
    Canvas *GetEmptyIndicatorChart();
    // Deletes every data series of indicator pane `index` (ChartHost::DeleteDataSeries).
    // When all of them went, the series of the later panes move down one pane (they and the
    // view become dirty) and the last pane is unloaded; otherwise that is reported and no
    // pane goes. Either way no pane is current afterwards. Neither lays out nor redraws:
    // the caller runs ArrangeIndicatorCharts. True when the pane went.
    bool RemoveIndicatorChart(int index);
    // Draws the two panes beside divider `index` (0: price and volume; 1: volume and
    // indicator 1; k: indicator k - 1 and k) after it was dragged.
    void DrawPanesBesideDivider(int index);

    // ---- Hit tests and selection (ChartSelection.cpp) ----
    // The base of the percent axis: the low at the first shown period (a first period of 0
    // becomes 1 first), else the low of the first valid bar.
    float BasePrice();
    // The series and the trend line under a point of a pane (HitTest.h) on the current
    // price series, view and lines.
    QObject *SeriesHit(const Canvas &pane, float x, float y) const;
    TrendLine *TrendLineHit(const Canvas &pane, float x, float y);
    // Clears the selection of every series (each pane concerned is redrawn once), of the
    // trend line, the note and the trade, and the current series.
    void ResetSelections();
    TrendLine *SelectedLine() const;
    // Takes the handles off every line, then puts them on the ends of the new line (the end
    // handle only while no line is being drawn) and makes it the current object.
    void SetSelectedLine(TrendLine *line);

    // ---- Pointer and keys on the panes (ChartInput.cpp) ----
    // What each pane does with its own events; most of it goes to the ProcessChart*
    // procedures. Buttons and shift masks are the runtime's (1 left, 2 right, 4 middle;
    // 1 Shift, 2 Ctrl, 4 Alt), positions in the pane's scale.
    void PaneClick(Canvas &pane);
    void PaneMouseDown(Canvas &pane, int button, int shift, float x, float y);
    void PaneMouseMove(Canvas &pane, int button, int shift, float x, float y);
    void PaneMouseUp(Canvas &pane, int button, int shift, float x, float y);
    void PaneKeyUp(Canvas &pane, int keyCode, int shift);
    // The menu key on a pane: the pane becomes current and the right button's popup opens at
    // the place given.
    void PaneMenuKey(Canvas &pane, const QPoint &globalPosition);
    void PaneLostFocus(Canvas &pane);
    // Esc clears the selection and drops a line being drawn; Delete deletes what is selected.
    void ProcessChartKeyUp(Canvas &pane, int keyCode, int shift);
    // Selects the trend line or series under the point, draws trend lines, pops up menus.
    void ProcessChartMouseDown(Canvas &pane, int button, int shift, float x, float y);
    // The rubber band of a line being drawn and the drag of a grabbed line.
    void ProcessChartMouseMove(Canvas &pane, int button, int shift, float x, float y);
    // Writes the ends of the selected line from its line control.
    void ProcessChartMouseUp(Canvas &pane, int button, int shift, float x, float y);
    // A trend line follows the pointer (grabbed by a press).
    bool MovingLine() const { return m_movingLine; }

    // ---- The selected line's handles (ChartHandles.cpp) ----
    // A press on handle 1 or 2 of the selected line grabs it (true); the left button then
    // drags that end within the pane, handle 1 staying left of handle 2; the release fixes
    // the end's date from its period, kept within the bars, and shows the line's properties.
    bool GrabLineHandle(Canvas &pane, float x, float y);
    int GrabbedHandle() const { return m_grabbedHandle; }
    void DragLineHandle(Canvas &pane, int button, float x, float y);
    void ReleaseLineHandle();

    // ---- Dragging series and dropping objects (ChartDrops.cpp) ----
    // A Shift-left press on an indicator pane with a series selected starts a series move.
    bool StartsSeriesDrag(const Canvas &pane, int button, int shift) const;
    // The text a series move carries ("IndicatorChart(2)"); the price and volume panes stop
    // taking drops until it ends.
    QString StartSeriesDrag(const Canvas &pane);
    // A series move ended without a drop on an indicator pane: every pane takes drops again.
    void SeriesDragCancelled();
    // The pane takes drops (the price and volume panes not during a series move).
    bool AcceptsDrops(const Canvas &pane) const;
    // The dragged object dropped on a pane; shift is the mask at the drop.
    void Drop(Canvas &pane, int shift);

signals:
    void IndicatorChartLoaded(korvale::Canvas *pane);
    // The crosshair or the trend-line tool was switched.
    void ToolChanged();
    // The last indicator pane is about to be unloaded.
    void IndicatorChartUnloading(korvale::Canvas *pane);
    // The number of shown periods changed: a zoom, a count typed or stored, a fit to the bars.
    void DisplayPeriodsChanged();

private:
    Canvas *makePane(const QString &name, int index, quint32 backColor);
    void redrawPage(bool noCls);
    void showNoData();
    void drawPriceAxis(const PriceAxis &axis);
    void drawOverlays(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                      float barWidth, float basePrice);
    void drawPriceSeries(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                         float basePrice);
    // The line tool's two presses; a pane value of a line end as it is stored (a price on
    // the price pane).
    void startLine(Canvas &pane, float x, float y);
    void finishLine(Canvas &pane, float x, float y);
    // Takes a line off the chart (out of the host's lines, its controls off its pane, no longer
    // selected) without touching its row.
    void dropLine(TrendLine &line);
    float linePrice(const Canvas &pane, float y);
    // The popup of the right button: the line's while one is selected.
    QString paneMenu() const;
    void drawCandles(const PriceSeries &main, const PeriodWindow &bars, float barWidth,
                     float basePrice);

    ChartHost *m_host;
    Canvas *m_priceChart;
    Canvas *m_volumeChart;
    std::vector<Canvas *> m_indicatorCharts;
    QTimer *m_redrawTimer;
    bool m_redrawing = false;
    bool m_redrawAgain = false;
    bool m_redrawAgainNoCls = true;
    QPointer<Canvas> m_currentChart;
    QPointer<QObject> m_dragObject;
    QSet<QString> m_missingPanesLogged;
    // The selected trend line (a TrendLine).
    QPointer<QObject> m_selectedLine;
    bool m_movingLine = false;
    float m_moveOffsetX = 0;
    float m_moveOffsetY = 0;
    bool m_seriesDragging = false;
    int m_grabbedHandle = 0;
    float m_handleOffsetX = 0;
    float m_handleOffsetY = 0;
    // The shapes and line points of the pane being drawn. They keep their storage from one
    // redraw to the next, so that a redraw writes into memory it already has instead of
    // asking for (and touching) fresh pages.
    std::vector<CanvasShape> m_shapes;
    std::vector<QPointF> m_linePoints;
};

} // namespace korvale
