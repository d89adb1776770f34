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
    QObject *DragObject() const { return m_dragObject; }
    // Stores the object being dragged; data series, fuzzy sets and operators, strategies,
    // price series and macros are also handed to the strategy diagram.
    void SetDragObject(QObject *object);

signals:
    void IndicatorChartLoaded(korvale::Canvas *pane);

private:
    Canvas *makePane(const QString &name, int index, quint32 backColor);
    void redrawPage(bool noCls);
    void showNoData();
    void drawPriceAxis(const PriceAxis &axis);
    void drawOverlays(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                      float barWidth, float basePrice);
    void drawPriceSeries(const PriceSeries &main, const View *view, const PeriodWindow &bars,
                         float basePrice);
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
};

} // namespace korvale
