#pragma once

#include "annotations/ChartNoteHost.h"
#include "annotations/TrendLineHost.h"
#include "chart/Chart.h"
#include "market/MarketHost.h"
#include "strategy/StrategyHost.h"

#include <functional>
#include <memory>

namespace korvale {

class ChartTrades;
class Explorer;
class MainClientArea;
class MainMenuBar;
class MainStatusBar;
class Note;
class ObjectHost;
class PropertySheet;
struct PendingConnections;
struct ProgramSettings;

// The main window as the workbench's own commands see it: what the strategy page and menu get
// (StrategyHost, which holds what every subsystem's commands get, WorkbenchHost), the services
// it gives the lower folders, and the window's parts (client area, status bar, menus,
// explorer, object host, trade markers). Command files of workbench/ take this, never the
// window's class; ReruZuvud implements it.
class MainWindowHost : public StrategyHost,
                       public MarketHost,
                       public TrendLineHost,
                       public ChartNoteHost
{
public:
    // Named by two of the interfaces above alike.
    QObject *CurrentSeries() const override = 0;

    // ---- The window's parts ----
    virtual MainClientArea &Controls() const = 0;
    virtual MainStatusBar &Status() const = 0;
    virtual MainMenuBar &Menus() const = 0;
    virtual korvale::Explorer &Explorer() const = 0;
    virtual ObjectHost &Objects() const = 0;
    virtual ChartTrades &Trades() const = 0;

    // ---- Status bar, explorer and current object ----
    // Lays the progress bar over its panel and shows it, or hides it.
    virtual void DisplayProgressBar(bool on) = 0;
    // Names the current view and portfolio in their panels.
    virtual void RefreshStatusBar() = 0;
    // Rebuilds the explorer tree.
    virtual void RefreshTreeView() = 0;
    virtual QObject *CurrentObject() const = 0;
    // Deletes an object after its checks and questions.
    virtual void DeleteObject(QObject *object, bool noPrompt = false) = 0;

    // ---- What the chart shows ----
    virtual std::shared_ptr<korvale::View> CurrentView() const = 0;
    // Shows the chart's symbol again: its bars read and the view's series derived anew, as
    // after a change to the view's series.
    virtual void ReloadSymbol() = 0;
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
    // The marker of a note the person edited tips the note's whole text as it is now, stored
    // or not; nothing when the note has no marker.
    virtual void ShowNoteText(const Note &note) = 0;
    // A ticker changed in the database (Change Symbol): the notes the window holds of it, on
    // the chart or kept changed for the closing, are the renamed symbol's.
    virtual void RenameNotesSymbol(const QString &oldSymbol, const QString &newSymbol) = 0;
    // True when the note went.
    virtual bool DeleteSelectedNote() = 0;

    // ---- Prices from the web ----
    virtual void UpdatePrices() = 0;
    virtual void RefreshIntraday() = 0;
    // How the symbol switch asks for the ticker's current quote before the view loads.
    virtual void SetIntradayPriceUpdate(std::function<void(const QString &ticker)> update) = 0;

    // Closes the window, which ends the program, to start it again on another database: as
    // File > Exit, but what could not be stored is told as keeping the database. False when
    // the window stays open.
    virtual bool CloseForAnotherDatabase() = 0;
    // The same for the databases View > Settings confirmed, which the closing that ends the
    // program remembers for the next start once it has stored everything where it was read:
    // this closing, or when the person cancels it, a later one. A closing that can't store the
    // changes gives the switch up, as its message says: the settings name again what they named
    // before it (`former`'s connection strings), and what an earlier switch chose, its close
    // cancelled, stays chosen for the next start.
    virtual bool CloseForOtherDatabases(const PendingConnections &confirmed,
                                        const ProgramSettings &former) = 0;

    // Esc asks the long loops over the follow list to stop at their next item.
    virtual bool CancelRequest() const = 0;
    virtual void SetCancelRequest(bool cancel) = 0;
};

} // namespace korvale
