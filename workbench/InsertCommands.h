#pragma once

#include "indicators/SeriesColors.h"

#include <QString>
#include <memory>
#include <optional>

class QObject;

namespace korvale {

class DataSeries;
class DSFunction;
class View;

// What the Insert menu's commands need of the main window: its selection, the property
// dialog, the chart's panes and drawing switch, and the explorer's nodes of data series.
// The main window answers it; tests use a fake.
class InsertHost
{
public:
    virtual ~InsertHost() = default;

    // The selected price or data series (nullptr for none), and selecting one.
    virtual QObject *CurrentSeries() const = 0;
    virtual void SetCurrentSeries(QObject *series) = 0;
    // The representative price code that data indicators of a price series are taken from.
    virtual qint16 RepPrice() const = 0;
    // Whether the commands show an entry's arguments before inserting it.
    virtual bool SettingsPrompt() const = 0;
    // Shows the entry's arguments in the property dialog, the focus in the row of the named
    // argument (the first row when the name is empty); true when the person pressed Okay.
    virtual bool PromptArguments(DSFunction &entry, const QString &focusArgument) = 0;
    // The number of the lowest indicator pane that no series of the view is on; a new pane
    // when every one is in use.
    virtual int EmptyIndicatorChart() = 0;
    virtual bool IndicatorChartExists(int index) const = 0;
    virtual void SetRedrawOn(bool on) = 0;
    // Clears every selection on the chart (series, trend line, note, trade and the current
    // series) and redraws the panes whose series lost their marks.
    virtual void ResetSelections() = 0;
    // Lays the window out again (a pane may have come) and redraws one pane over what it
    // shows.
    virtual void ArrangeAndRefresh(const QString &chartName, int chartIndex) = 0;
    virtual void RefreshChart(const QString &chartName, int chartIndex, bool noCls) = 0;
    // The series' node under the view's data series in the explorer, its text, and the
    // whole tree built again.
    virtual void AddSeriesNode(const std::shared_ptr<DataSeries> &series) = 0;
    virtual void SetSeriesNodeText(const DataSeries &series) = 0;
    virtual void RefreshTreeView() = 0;
    // Deletes a series of the view with everything that shows it; false when it stayed.
    virtual bool DeleteDataSeries(DataSeries &series) = 0;
    // Removes an indicator pane with every series on it.
    virtual void RemoveIndicatorChart(int index) = 0;
};

// Which items of the Insert menu its opening switches: an empty value leaves the item as it
// is. SwitchDrawingOn tells whether suspended drawing comes back on.
struct InsertMenuEnabling
{
    std::optional<bool> Indicator;
    std::optional<bool> Trendline;
    std::optional<bool> Note;
    std::optional<bool> Chart;
    bool SwitchDrawingOn = false;
};

// The rule the Insert menu follows when it opens: on the strategy page (page 1) nothing can
// be inserted; a selected strategy signal series ("@" formula) can't take an indicator; the
// trend-line tool is out of reach in crosshair mode.
InsertMenuEnabling InsertMenuOpening(int chartView, bool signalSelected, bool crosshairsOn);
// Whether a data series of the current view that is selected has a formula beginning with "@".
bool SignalSeriesSelected();

// The Insert menu's indicator commands over the current view. Each inserts through
// InsertIndicator or places the series it computes itself; the catalogue entries they find
// by code keep the argument values the commands give them.
class InsertCommands
{
public:
    explicit InsertCommands(InsertHost &host) : m_host(host) {}

    // Turns a catalogue entry into a new data series of the current view on a pane ("" the
    // first free indicator pane, or "PriceChart", "VolumeChart", "IndicatorChart" with its
    // number), selected and kept; nullptr when none was inserted (cancelled, refused as a
    // duplicate, not computed, or failed with its message shown). With prompt, or while an
    // argument of the entry has no value yet, the entry's arguments are shown first.
    std::shared_ptr<DataSeries> InsertIndicator(DSFunction &entry, const QString &chartName,
                                                int chartIndex, bool prompt = false);

    // The commands that insert one series of a code (ATR, CMF, CCI, EMA, OBV, PRC, ROC, RSI,
    // RVI, SMA, TRIX, Scripted); false for another code.
    bool InsertSingleSeries(const QString &code);

    // The commands that insert a group of series (InsertCommandsGroups.cpp).
    void BollingerBands();
    void DirectionalIndicators();
    void DonchianChannels();
    void KeltnerBands();
    void LinearRegression();
    void MacdOscillators();
    void StochasticOscillators();

private:
    std::shared_ptr<DataSeries> insertIndicator(DSFunction &entry, const QString &chartName,
                                                int chartIndex, bool prompt);
    std::shared_ptr<DataSeries> computePriceIndicator(DSFunction &entry);
    std::shared_ptr<DataSeries> computeDataIndicator(DSFunction &entry);
    // Shows the entry when asked to or when it lacks a value; false when not confirmed.
    bool confirmArguments(DSFunction &entry, bool prompt);
    void selectMainPrices();
    bool priceSeriesSelected() const;
    // Colours a series just inserted. The grid and the pane's caption show the current
    // series as it was when it became current, so a current one is shown again.
    void colour(DataSeries &series, qint32 color);
    // Adds a series computed by a group command to the view on a pane, with its node.
    void placeMember(const std::shared_ptr<DataSeries> &series, const QString &chartName,
                     int chartIndex);
    // Compiles a Bollinger band onto the price pane under a label.
    std::shared_ptr<DataSeries> compileBand(const QString &formula, const QString &label);

    InsertHost &m_host;
};

// The catalogue entry of a code; a code the catalogue lacks raises korvale::Error.
DSFunction &CatalogueEntry(const QString &code);
// The current view; without one the runtime's "Object variable or With block variable not
// set" is raised.
View &CurrentViewOrRaise();

} // namespace korvale
