#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class QObject;

namespace korvale {

class CanvasItem;
class DataSeries;
class TrendLine;

// What the chart needs of the main window around it: its status bar, its other controls,
// the crosshair frames and the markers other subsystems place over the price pane. The main
// window implements it and hands itself to the Chart; NullChartHost serves where there is no
// window.
class ChartHost
{
public:
    virtual ~ChartHost() = default;

    // 0 while the chart panes are shown, 1 while the strategy diagram replaces them.
    virtual int ChartView() const = 0;
    // True while the main window is shown.
    virtual bool WindowVisible() const = 0;
    // Writes the first panel of the status bar.
    virtual void SetStatusPanel(const QString &text) = 0;
    // Hands an object being dragged to the strategy diagram's DragObject; nullptr clears it.
    virtual void SetDiagramDragObject(QObject *object) = 0;
    // The explorer tree, the property grid and the panes, while a deferred redraw waits.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    // The chart's current period changed: the status bar shows its date, the tick editor
    // and the case viewer follow it.
    virtual void CurrentPeriodChanged(int period) = 0;

    // The crosshair frames over the panes.
    virtual void HideCrossHairs() = 0;
    virtual void DrawCrossHairs() = 0;

    // Markers over the price pane, placed with the scale the pane has just been given.
    virtual void DrawTrades() = 0;
    virtual void DrawNotes() = 0;
    // Recomputes the trend lines' ends from their dates and draws them; nothing while the
    // symbol has no trend lines loaded.
    virtual void ReanchorTrendlines() = 0;
    // Removes the note, trade and line markers.
    virtual void ClearMarkers() = 0;

    virtual void RefreshToolbar() = 0;
    virtual void RefreshScrollBar() = 0;

    // Sets the chart's scroll bar: first periods 1 to `max`, paging by `largeChange`, at
    // `value` (clamped to the range). Its Change event follows as after a scroll.
    virtual void SetScrollBar(qint32 value, qint32 max, qint32 largeChange) = 0;
    // Gives every indicator pane an equal share of the indicator area and lays the page out
    // at once (the deferred redraw stays unarmed).
    virtual void ArrangePanes() = 0;
    // Deletes a data series of the current view as the person's Delete does; false when it
    // stays (the person kept it, or it may not be deleted). Until the chart's series removal
    // answers it, nothing is deleted.
    virtual bool DeleteDataSeries(DataSeries &) { return false; }

    // ---- What the person picks and drops on the panes ----
    // The series picked last (nullptr: none), and making one current: its name in the status
    // bar, it in the property grid.
    virtual QObject *CurrentSeries() const { return nullptr; }
    virtual void SetCurrentSeries(QObject *) {}
    // Forgets the selected note and trade marker and places the markers again.
    virtual void ResetMarkerSelections() {}
    // Deletes the selected trade (after its question) and the selected note (the notes'
    // own Delete, which asks).
    virtual void DeleteSelectedMarkers() {}
    // A marker over a pane (a note's, a trade's) takes its own presses, with the runtime's
    // button (1 left, 2 right), clicks and double clicks.
    virtual void MarkerMouseDown(const CanvasItem &, int) {}
    virtual void MarkerClick(const CanvasItem &) {}
    virtual void MarkerDblClick(const CanvasItem &) {}
    // The chart's trend lines of the symbol shown: a line drawn with the line tool is added,
    // a deleted one taken out. The weight of a new line.
    virtual void AddTrendline(const std::shared_ptr<TrendLine> &) {}
    virtual void RemoveTrendline(const QString &) {}
    virtual qint16 NewLineWeight() const { return 1; }
    // Shows a popup menu of the window ("mnuTrendline", "mnuStdEdit") at the pointer, or at a
    // place of the screen.
    virtual void PopupMenu(const QString &) {}
    virtual void PopupMenuAt(const QString &, const QPoint &) {}
    // Deletes an object shown on the chart after its question (the Delete key).
    virtual void DeleteChartObject(QObject *) {}
    // The window's own settings become the property grid's subject.
    virtual void MakeWindowCurrent() {}
    // A trend line is the property grid's subject (nullptr: none).
    virtual void ShowLineProperties(QObject *) {}
    // Drops on a pane: a catalogue entry inserted as an indicator there, a strategy's
    // signals on an indicator pane, a followed symbol over the prices.
    virtual QObject *InsertIndicator(QObject *, const QString &, int, bool = false)
    {
        return nullptr;
    }
    virtual void InsertStrategy(QObject *, int) {}
    virtual void InsertOverlay(QObject *) {}
};

// A host without a window: nothing around the chart is shown or told.
class NullChartHost : public ChartHost
{
public:
    int ChartView() const override { return 0; }
    bool WindowVisible() const override { return false; }
    void SetStatusPanel(const QString &) override {}
    void SetDiagramDragObject(QObject *) override {}
    void DisableControls() override {}
    void EnableControls() override {}
    void CurrentPeriodChanged(int) override {}
    void HideCrossHairs() override {}
    void DrawCrossHairs() override {}
    void DrawTrades() override {}
    void DrawNotes() override {}
    void ReanchorTrendlines() override {}
    void ClearMarkers() override {}
    void RefreshToolbar() override {}
    void RefreshScrollBar() override {}
    void SetScrollBar(qint32, qint32, qint32) override {}
    void ArrangePanes() override {}
};

} // namespace korvale
