#pragma once

#include <QObject>

namespace korvale {

class Canvas;
class Chart;
class DataSeries;
class ObjectCommandHost;

// Adds and removes the series the chart's panes show, keeping the current view's
// collections, the explorer's nodes and the panes in step: overlays of followed symbols over
// the prices, and the deletion of data series (one, or every one of a pane). A deleted
// series' row goes with the view's next save, which writes the view's series as they are.
class SeriesRemoval
{
public:
    SeriesRemoval(ObjectCommandHost &host, Chart &chart);

    // Refuses the volume series ("The volume series can not be deleted.") and asks when a
    // strategy of the view uses the series; false when it stays. Otherwise the series leaves
    // the view (which becomes dirty), its pane and the explorer, and nothing is selected.
    bool DeleteDataSeries(DataSeries &series);
    // Deletes every data series of a pane through DeleteDataSeries, then redraws the pane.
    void ClearDataSeries(Canvas *pane);
    // The followed symbol's prices over the price pane (once per symbol), read for the
    // chart's study periods but no more than the current series has bars.
    void InsertOverlay(QObject *followItem);
    // Takes every overlay away; the main series stays.
    void ClearOverlays();

private:
    ObjectCommandHost &m_host;
    Chart &m_chart;
};

} // namespace korvale
