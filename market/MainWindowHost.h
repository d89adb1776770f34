#pragma once

#include <QString>

namespace korvale {

// What the market data asks of the main window: redraws, panes and the explorer. The main
// window implements it; tests use a recording double; without one nothing is drawn.
class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    // Redraws one pane ("PriceChart", "VolumeChart", or indicator pane `chartIndex`).
    virtual void RefreshChart(const QString &chartName, int chartIndex) = 0;
    // Redraws every pane.
    virtual void Redraw() = 0;
    // The highest index of the indicator panes (0 when there are none).
    virtual int MaxIndicatorChartIndex() const = 0;
    // Adds an indicator pane and returns its index.
    virtual int InsertChart() = 0;
    // Rebuilds the explorer tree.
    virtual void RefreshTreeView() = 0;
    // Hands the chart's portfolio to the portfolio window when that is loaded.
    virtual void RefreshPortfolioWindow() = 0;
};

} // namespace korvale
