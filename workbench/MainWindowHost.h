#pragma once

#include "annotations/ChartNoteHost.h"
#include "annotations/FollowListHost.h"
#include "annotations/TrendLineHost.h"
#include "chart/Chart.h"
#include "chart/ChartHost.h"
#include "market/MarketHost.h"
#include "market/WorkbenchHost.h"
#include "market/frmTickEdit.h"
#include "portfolio/formlogic/PortfolioHost.h"

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace korvale {

class ChartTrades;
class Explorer;
class MainClientArea;
class MainMenuBar;
class MainStatusBar;
class Note;
class ObjectHost;
class Portfolio;
class PropertySheet;

// The main window as the workbench's own commands see it: what a subsystem's commands get
// (WorkbenchHost), the services it gives the lower folders, and the window's parts (chart,
// explorer, client area, status bar, menus, trade markers). Command files of workbench/ take
// this, never the window's class; ReruZuvud implements it.
class MainWindowHost : public WorkbenchHost,
                       public ChartHost,
                       public MarketHost,
                       public TrendLineHost,
                       public FollowListHost,
                       public PortfolioHost,
                       public ChartNoteHost,
                       public TickChart
{
public:
    // Named by two of the interfaces above alike.
    void SetSymbol(const QString &symbol) override = 0;
    QObject *CurrentSeries() const override = 0;

    // ---- The window's parts ----
    virtual korvale::Chart &chart() = 0;
    virtual MainClientArea &Controls() const = 0;
    virtual MainStatusBar &Status() const = 0;
    virtual MainMenuBar &Menus() const = 0;
    virtual korvale::Explorer &Explorer() const = 0;
    virtual ObjectHost &Objects() const = 0;
    virtual ChartTrades &Trades() const = 0;

    // ---- Pages and layout ----
    // Switches the page: 0 the chart, 1 the strategy diagram.
    virtual void SetChartView(int page) = 0;
    // Lays the controls out for the window's size (also after the set of panes changed).
    virtual void Form_Resize() = 0;
    // Gives every indicator pane the same height, then lays the window out.
    virtual void DistributeDividers() = 0;
    // Redraws every pane.
    virtual void Redraw() = 0;

    // ---- Status bar, explorer and current object ----
    // Lays the progress bar over its panel and shows it, or hides it.
    virtual void DisplayProgressBar(bool on) = 0;
    // Names the current view and portfolio in their panels.
    virtual void RefreshStatusBar() = 0;
    // Rebuilds the explorer tree.
    virtual void RefreshTreeView() = 0;
    virtual void RefreshNode(QTreeWidgetItem *node) = 0;
    virtual QObject *CurrentObject() const = 0;
    virtual void SetCurrentObject(std::shared_ptr<QObject> object) = 0;
    virtual void OpenObject(QObject *object) = 0;
    // Selects a price or data series (nullptr for none) and makes it the current object.
    void SetCurrentSeries(QObject *series) override = 0;
    // Deletes an object after its checks and questions.
    virtual void DeleteObject(QObject *object, bool noPrompt = false) = 0;

    // ---- What the chart shows ----
    virtual std::shared_ptr<korvale::View> CurrentView() const = 0;
    virtual std::shared_ptr<korvale::Portfolio> Portfolio() const = 0;
    // Hands the chart's portfolio to the portfolio window when that is loaded.
    virtual void RefreshPortfolioWindow() = 0;
    // The window's own property sheet and the settings it reads from it.
    virtual PropertySheet &Settings() const = 0;
    virtual bool SettingsPrompt() const = 0;

    // ---- Trend lines and notes on the chart ----
    virtual TrendLines *ChartTrendlines() = 0;
    virtual void SetTrendlineOffset(float offset) = 0;
    virtual KeyedCollection<std::shared_ptr<Note>> *NoteList() = 0;
    virtual std::shared_ptr<Note> SelectedNote() const = 0;
    virtual void SetSelectedNote(const std::shared_ptr<Note> &note) = 0;
    virtual bool AddNote(const std::shared_ptr<Note> &note) = 0;
    virtual void NoteImage_DblClick(const QString &key) = 0;
    virtual void DeleteSelectedNote() = 0;

    // ---- Prices from the web ----
    virtual void UpdatePrices() = 0;
    virtual void RefreshIntraday() = 0;
    // How the symbol switch asks for the ticker's current quote before the view loads.
    virtual void SetIntradayPriceUpdate(std::function<void(const QString &ticker)> update) = 0;

    // Esc asks the long loops over the follow list to stop at their next item.
    virtual bool CancelRequest() const = 0;
    virtual void SetCancelRequest(bool cancel) = 0;
};

} // namespace korvale
