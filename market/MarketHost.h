#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace korvale {

// Pane kinds of the chart.
namespace ChartNames {
inline const QString Price = QStringLiteral("PriceChart");
inline const QString Volume = QStringLiteral("VolumeChart");
inline const QString Indicator = QStringLiteral("IndicatorChart");
} // namespace ChartNames

// What the market data needs of the main window around it: its chart settings and panes, the
// explorer and the clock. The main window implements it and hands itself to
// Globals::MarketHost; tests fill in their own.
class MarketHost
{
public:
    virtual ~MarketHost() = default;

    // Representative-price code of the chart window: 0 Close, 1 Open, 2 High, 3 Low,
    // 4 Average, 5 Middle.
    virtual qint16 RepPrice() const = 0;
    // The chart window's option to append today's quote to daily series.
    virtual bool UseIntraday() const = 0;
    // The symbol the chart window shows; overlays and computation series take its dates.
    virtual QString ChartSymbol() const = 0;
    // The series selected in the chart (a DataSeries or a PriceSeries), or nullptr.
    virtual QObject *CurrentSeries() const = 0;

    // Redraws one pane ("PriceChart", "VolumeChart", or indicator pane `chartIndex`).
    virtual void RefreshChart(const QString &chartName, int chartIndex) = 0;
    // Redraws every pane.
    virtual void Redraw() = 0;
    // The highest index of the indicator panes.
    virtual int MaxIndicatorChartIndex() const = 0;
    // Adds an indicator pane and returns its index.
    virtual int InsertChart() = 0;
    // Rebuilds the explorer tree.
    virtual void RefreshTreeView() = 0;
    // Hands the chart's portfolio to the portfolio window when that is loaded.
    virtual void RefreshPortfolioWindow() = 0;
    // The program's clock: today's date.
    virtual QDate Today() const = 0;
};

// The host of the current globals; without one (a computation outside the program, such as a
// benchmark) a host without a window: nothing is drawn, one indicator pane, the real clock.
MarketHost &Host();

} // namespace korvale
