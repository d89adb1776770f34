#pragma once

#include "chart/Chart.h"
#include "core/SettingsCommands.h"
#include "workbench/MainWindowHost.h"
#include "workbench/StartupForms.h"
#include "workbench/SwitchPeriods.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvale {

class CommandActions;
class Note;
class NoteMarker;
class Explorer;
class ObjectHost;
class MainClientArea;
class MainMenuBar;
class MainStatusBar;
class Portfolio;
class ChartTrades;
class PositionMarks;
class PropertySheet;
class WindowSettings;
class SplitterBar;
struct ChangeSaver;

// The main window of the workbench: the toolbar along its left edge, the chart column (the
// chart page's panes with the dividers between them, the scroll bar, the tab strip, and the
// strategy page's diagram over them), the explorer column (tree, splitter, property grid),
// the menu bar and the six-panel status bar. One instance for the run; closing it ends the
// program.
//
// The window is spread over files by what they do: the shell and its events here and in
// ReruZuvud.cpp, the start-up in ReruZuvudStartup.cpp, the closing in ReruZuvudClose.cpp,
// the layout and the splitters in ReruZuvudLayout.cpp, the pages in ReruZuvudPages.cpp, the
// symbol shown in ReruZuvudSymbol.cpp, and what other subsystems ask of it (the host
// interfaces) in ReruZuvudHosts.cpp and ReruZuvudObjects.cpp. Menu commands live with their
// subsystems' code, see the window as WorkbenchHost, StrategyHost or MainWindowHost and are set
// by name on Commands() (MainWindowCommands.cpp lists who sets them).
class ReruZuvud : public QMainWindow, public MainWindowHost
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
public:
    explicit ReruZuvud(QWidget *parent = nullptr);
    ~ReruZuvud() override;

    QString Class() const { return QStringLiteral("KRLA.ReruZuvud.1"); }

    // ---- The window's parts ----
    korvale::Chart &chart() override { return m_chart; }
    MainClientArea &Controls() const override { return *m_client; }
    MainStatusBar &Status() const override { return *m_status; }
    MainMenuBar &Menus() const override { return *m_menus; }
    // The menu items and toolbar buttons by name: where commands are set and switched.
    CommandActions &Commands() const override { return *m_commands; }
    // How the start-up reopens the tool windows of the last workspace, by window name.
    StartupForms &StartupWindows() { return m_startupWindows; }

    // ---- Start-up (ReruZuvudStartup.cpp) ----
    // The window's initialisation. False when the database connections can't be used: the
    // window has then unloaded itself and shut the application down, and the program ends.
    // An error of a later step reaches the caller as korvale::Error.
    bool Form_Initialize();
    // True while Form_Initialize runs: the symbol and view switches leave to it what it
    // does itself.
    bool Initializing() const { return m_initializing; }
    // Shows a line of the start-up's progress on the start-up window; set by the start-up.
    std::function<void(const QString &text)> StartupMessage;

    // ---- Closing (ReruZuvudClose.cpp) ----
    // Takes what is still being typed into a grid, lets the script editor ask about its
    // module, writes the layout, asks whether to keep the workspace, then stores every change
    // still unsaved with the settings and the window's own (SaveChanges), and remembers the
    // databases View > Settings chose for the next start. False when the program stays: the
    // person cancelled, a typed value was refused, or changes could not be stored (one message
    // said which, " and the program stays open").
    bool QueryUnload();
    // Lets go of what the window holds and shuts the application down.
    void Unload();
    bool CloseForAnotherDatabase() override;
    bool CloseForOtherDatabases(const PendingConnections &confirmed,
                                const ProgramSettings &former) override;

    // ---- Layout (ReruZuvudLayout.cpp) ----
    // Lays the controls out for the window's size (also after the set of panes changed).
    void Form_Resize() override;
    // Gives every indicator pane the same height, then lays the window out.
    void DistributeDividers() override;

    // ---- Pages (ReruZuvudPages.cpp) ----
    // 0 while the chart page is up, 1 while the strategy page is.
    int ChartView() const override { return m_chartView; }
    // Switches the page (even to the one that is up); any other value is only stored.
    void SetChartView(int page) override;
    void ShowStrategyPage() override;
    // The strategy page's diagram (MainClientArea::Plexaran).
    plxr::Plexaran &Diagram() override;
    plxr::Plexaran *DiagramIfMade() const override;
    void WhenDiagramMade(std::function<void(plxr::Plexaran &)> step) override;

    // ---- Status bar ----
    // Lays the progress bar over its panel and shows it, or hides it.
    void DisplayProgressBar(bool on) override;
    // Writes the names of the current view and portfolio into the panels "View" and
    // "Portfolio"; with none, the panel keeps its text. The panel "Strategy" is written here
    // as well once the window has a current strategy to name.
    void RefreshStatusBar() override;
    void SetStrategyPanel(const QString &name) override;
    // Rebuilds the Window menu's list of windows.
    void RefreshWindowsMenu() override;

    // ---- The symbol shown (ReruZuvudSymbol.cpp) ----
    QString Symbol() const override { return m_symbolText; }
    // Switches the chart to a symbol (the same one reloads it). The selection holds the
    // ticker and its record while the prices load and announces the switch
    // (Selection::SymbolChanged) once the chart shows its bars: the windows that follow the
    // chart's symbol connect to that.
    void SetSymbol(const QString &symbol) override;
    void ReloadSymbol() override;
    // The scroll bar moved: the chart shows the periods from its value on.
    void HScroll_Change();
    // Asks the web quote service for the ticker's current quote, stored as its intraday bar
    // before the view loads the prices (asked only while the program is online; unset:
    // nothing is asked). Set by the price-update commands.
    std::function<void(const QString &ticker)> UpdateIntradayPrice;
    // Runs `follow` with the ticker after each symbol switch (Selection::SymbolChanged) while
    // the window lives; an error it raises is passed over, as the switch is done.
    void FollowSymbol(std::function<void(const QString &ticker)> follow) override;
    void FollowPeriod(std::function<void(int period)> follow) override;

    // ---- The view shown (ReruZuvudView.cpp) ----
    // The application's current view; null before the first switch.
    std::shared_ptr<korvale::View> CurrentView() const override;
    // Switches to a view (the current one again re-reads it); null clears the window.
    void SetView(const std::shared_ptr<korvale::View> &view) override;

    // ---- Current period and series (ReruZuvudCurrent.cpp) ----
    int CurrentPeriod() const override { return m_chart.State.CurrentPeriod; }
    // Keeps the period within the bars, shows its date and hands it to the case viewer and
    // the tick editor.
    void SetCurrentPeriod(int period) override;
    // Moves the vertical crosshair to the current period; the tick editor's steps call it.
    void PositionVCrossHair() override;
    // The tick editor stored price rows: the symbol is loaded again.
    std::shared_ptr<PriceSeries> ReloadPrices() override;
    // Selects a price or data series (nullptr for none) and makes it the current object.
    void SetCurrentSeries(QObject *series) override;

    // ---- Window settings (WindowSettings.cpp) ----
    // The window's own property sheet, stored per user under "ReruZuvud".
    PropertySheet &Settings() const override;
    qint32 LineWeight() const { return m_lineWeight; }
    bool SettingsPrompt() const override { return m_settingsPrompt; }
    QString ToolbarMacro() const { return m_chart.State.ToolbarMacro; }

    // ---- The current portfolio (ReruZuvudPortfolio.cpp) ----
    // The portfolio whose trades the chart shows (Globals::CurrentPortfolio); null for none.
    std::shared_ptr<korvale::Portfolio> Portfolio() const override;
    // Makes a portfolio (or none) current: the one before is saved when dirty and loses its
    // bold node; the new one's node is bold and its name stands in the status panel
    // "Portfolio"; the trade markers follow. False, with all as it was, when the one before
    // could not be saved (the save said why).
    bool SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio) override;

    // ---- What scripts and drops ask of the window (ReruZuvudObjects.cpp) ----
    // Follows a ticker (asked for when empty) and charts it.
    Q_INVOKABLE QString NewSymbol(const QString &symbol = {}) override;
    // Downloads every symbol's price history without questions and shows the new prices.
    Q_INVOKABLE void UpdatePrices() override;
    // Tools > Refesh Intraday: every followed symbol's current quote.
    Q_INVOKABLE void RefreshIntraday() override;
    // A copy of the current view under a new name; null when refused or not written.
    Q_INVOKABLE QObject *SaveViewAs(const QString &name);
    // A new fuzzy set of the current view, opened in its editor.
    Q_INVOKABLE QObject *NewFuzzySet(const QString &name = {});
    // Deletes an object after its checks and questions.
    Q_INVOKABLE void DeleteObject(QObject *object, bool noPrompt = false) override;
    // The number of past periods read into the main price series: the symbol is loaded
    // again (the view's changes flag stays as it was), the shown window kept within the new
    // series, and the chart redrawn once (ReruZuvudDisplay.cpp).
    void SetStudyPeriods(qint32 periods);
    // A catalogue entry (DSFunction) as a new data series of the view on a pane ("" the first
    // free indicator pane), selected; nullptr when none was inserted.
    Q_INVOKABLE QObject *InsertIndicator(QObject *indicator, const QString &chartName,
                                         int chartIndex, bool prompt = false) override;
    // Plots a strategy dropped on indicator pane `chartIndex`.
    void InsertStrategy(QObject *strategy, int chartIndex) override;

    // Esc asks the long loops over the follow list to stop at their next item.
    bool CancelRequest() const override { return m_cancelRequest; }
    void SetCancelRequest(bool cancel) override { m_cancelRequest = cancel; }

signals:
    // A switch gives the explorer node of an object path bold type (refreshed, made visible
    // and selected) or takes it away.
    void TreeNodeMarked(const QString &key, bool bold);
    // The window's current object changed: the status bar's object text and the property
    // grid's subject follow (nullptr: none).
    void CurrentObjectChanged(QObject *object);
    // A view switch read the view: its strategy (StrategyId) becomes the strategy page's.
    void ViewEntered(korvale::View &view);

public:
    // ---- WorkbenchHost, the rest (ReruZuvudHosts.cpp) ----
    QWidget &MainWidget() override { return *this; }
    void SetOpener(const QString &bareClass, std::function<void(QObject &)> opener) override;
    void SetEditor(const QString &bareClass, std::function<void(QObject &)> editor) override;
    void MakeCurrent(QObject *object) override;
    void ShowFollowedSymbol(const QString &ticker) override;
    void MarkNode(const QString &key, bool bold) override;
    void RegisterStartupWindow(const QString &name, std::function<void()> opener) override;
    void BeginProgress(int maximum) override;
    void ShowProgress(const QString &text, int value) override;
    void EndProgress() override;
    void SetIntradayPriceUpdate(std::function<void(const QString &ticker)> update) override;
    // ---- ChartNoteHost, PortfolioHost ----
    void ShowNote(const std::shared_ptr<Note> &note) override;
    void RefreshTrades() override;

    // ---- Explorer and current object (ReruZuvudHosts.cpp) ----
    korvale::Explorer &Explorer() const override { return *m_explorer; }
    ObjectHost &Objects() const override { return *m_objects; }
    QObject *CurrentObject() const override;
    void SetCurrentObject(std::shared_ptr<QObject> object) override;
    void OpenObject(QObject *object) override;
    void EditObject(QObject *object) override;
    void SaveObject(QObject *object);
    void ShowProperties(PropertySheetPtr sheet) override;
    void ClearProperties(const PropertySheet &sheet) override;
    void SelectTreeViewNode(const QString &key) override;
    void AddExplorerNode(const QString &folderKey, const std::shared_ptr<QObject> &object) override;
    void RemoveExplorerNode(const QString &key) override;
    void RefreshExplorerNode(const QString &key) override;
    std::shared_ptr<QObject> SelectedExplorerObject() const override;
    QIcon ExplorerPicture(const QString &imageKey) const override;

    // ---- ChartHost ----
    bool WindowVisible() const override;
    void SetStatusPanel(const QString &text) override;
    void SetDiagramDragObject(QObject *object) override;
    void DisableControls() override;
    void EnableControls() override;
    void CurrentPeriodChanged(int period) override;
    void HideCrossHairs() override;
    void DrawCrossHairs() override;
    void DrawTrades() override;
    void DrawNotes() override;
    void ReanchorTrendlines() override;
    void ClearMarkers() override;
    void RefreshToolbar() override;
    void RefreshScrollBar() override;
    void ArrangePanes() override;
    void SetScrollBar(qint32 value, qint32 max, qint32 largeChange) override;
    // Picks, drops and deletions on the panes (ReruZuvudChartInput.cpp).
    bool DeleteDataSeries(DataSeries &series) override;
    void AddTrendline(const std::shared_ptr<TrendLine> &line) override;
    void RemoveTrendline(const QString &key) override;
    qint16 NewLineWeight() const override { return qint16(m_lineWeight); }
    void PopupMenu(const QString &name) override;
    void PopupMenuAt(const QString &name, const QPoint &globalPosition) override;
    void DeleteChartObject(QObject *object) override;
    void MakeWindowCurrent() override;
    void ShowLineProperties(QObject *line) override;
    void InsertOverlay(QObject *followItem) override;
    // The markers' own pointer events and selections (ReruZuvudAnnotations.cpp).
    void ResetMarkerSelections() override;
    void DeleteSelectedMarkers() override;
    void MarkerMouseDown(const CanvasItem &marker, int button) override;
    void MarkerClick(const CanvasItem &marker) override;
    void MarkerDblClick(const CanvasItem &marker) override;

    // ---- MarketHost ----
    qint16 RepPrice() const override { return m_repPrice; }
    bool UseIntraday() const override { return m_useIntraday; }
    QString ChartSymbol() const override { return m_symbolText; }
    QObject *CurrentSeries() const override;
    void RefreshChart(const QString &chartName, int chartIndex) override;
    int MaxIndicatorChartIndex() const override;
    int InsertChart() override;
    QDate Today() const override;
    // Redraws every pane.
    void Redraw() override;
    // Rebuilds the explorer tree.
    void RefreshTreeView() override;
    // Hands the chart's portfolio to the portfolio window when that is loaded.
    void RefreshPortfolioWindow() override;

    // ---- PortfolioHost (ReruZuvudHosts.cpp; the lines are PositionMarks) ----
    void MarkPosition(const QDate &enter, const QDate &exit, bool autoSeek) override;
    void HidePositionMarks() override;

    // ---- TrendLineHost ----
    PriceScaling PriceScale() const override;
    qint32 LineColor() const override { return m_lineColor; }
    float TrendlineOffset() const override { return m_trendlineOffset; }
    const TrendLines *Trendlines() const override { return m_trendlines.get(); }
    std::shared_ptr<TrendLine> SelectedLine() const override;
    void SetSelectedLine(const std::shared_ptr<TrendLine> &line) override;

    // ---- Trend lines and notes on the chart (ReruZuvudAnnotations.cpp) ----
    // The lines of the symbol shown; null before the first symbol.
    TrendLines *ChartTrendlines() override { return m_trendlines.get(); }
    void SetTrendlineOffset(float offset) override { m_trendlineOffset = offset; }
    // The notes of the symbol shown; null while their markers are hidden.
    KeyedCollection<std::shared_ptr<Note>> *NoteList() override { return m_notes.get(); }
    std::shared_ptr<Note> SelectedNote() const override { return m_selectedNote; }
    // Keeps the note and borders its marker.
    void SetSelectedNote(const std::shared_ptr<Note> &note) override;
    // Reads the notes of the symbol shown and makes their markers (DrawNotes places them).
    void PlaceNoteImages();
    // Puts a saved note on the chart; false, after telling the person, when the chart
    // already has one on its date.
    bool AddNote(const std::shared_ptr<Note> &note) override;
    // Unloads the markers and forgets the notes.
    void UnloadNotes();
    // The marker of a note; nullptr without one.
    NoteMarker *NoteImage(const QString &key) const;
    void ShowNoteText(const Note &note) override;
    void RenameNotesSymbol(const QString &oldSymbol, const QString &newSymbol) override;
    // A marker's click (selects its note), double click (edits it) and press (selects it;
    // the right button, 2, opens the notes popup at the pointer), found by the note's key.
    void NoteImage_Click(const QString &key);
    void NoteImage_DblClick(const QString &key) override;
    void NoteImage_MouseDown(const QString &key, int button);
    // Asks, then deletes the selected note with its marker; true when it went. A note kept
    // (its delete refused, or No) stays selected and current.
    bool DeleteSelectedNote() override;

    // ---- Trades on the chart (ChartTrades.cpp) ----
    ChartTrades &Trades() const override { return *m_trades; }

    // ---- FollowListHost ----
    bool SaveTrendlines() override;
    qint32 StudyPeriods() const override;
    bool Visible() const override;
    void ShowExplorer() override;
    QList<PositionState> PortfolioPositions() const override;
    ProgressReport &Progress() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Start-up
    void readWindowStateFile();
    void chooseSymbol();
    void chooseView();
    void ApplyUserPermissions();
    void OpenStartupForms();
    void Form_Activate();
    // Closing
    void writeWindowStateFile() const;
    void writeWorkspaceFile(const QString &openForms) const;
    // What the closing stores: the chart's trend lines and notes, the open windows' changes, the
    // run-long objects (ApplicationChangeSavers), the settings and the window's own.
    std::vector<ChangeSaver> changeSavers();
    // The notes, of the symbol shown or kept from before, that hold what their rows do not.
    std::vector<std::shared_ptr<Note>> unstoredNotes() const;
    // Layout
    void connectSplitters();
    void paneLoaded();
    QSizeF outerSize() const;
    // The shown tick editor goes to the period of the chart's series.
    void followInTickEditor(int period);
    // Symbol and view switches
    friend class WindowSettings;
    void setPanesVisible(bool price, bool indicators);
    void markSymbolNode(bool bold);
    void failedLoad(bool redrawOn);
    void finishSymbol(bool viewTrades, bool redrawOn);
    void leaveView(korvale::View &old);
    void enterView(const std::shared_ptr<korvale::View> &view);
    // Indicator panes (ReruZuvudPanes.cpp)
    void connectPanes();
    void unloadIndicatorCharts();
    // Explorer (ReruZuvudObjects.cpp)
    void connectExplorer();
    void connectDivider(SplitterBar *divider);
    void paneUnloading();

    korvale::Chart m_chart;
    CommandActions *m_commands;
    MainClientArea *m_client;
    MainStatusBar *m_status;
    MainMenuBar *m_menus;
    korvale::Explorer *m_explorer;
    ObjectHost *m_objects;
    StartupForms m_startupWindows;
    std::unique_ptr<TrendLines> m_trendlines;
    std::unique_ptr<KeyedCollection<std::shared_ptr<Note>>> m_notes;
    std::shared_ptr<Note> m_selectedNote;
    QString m_notesSymbol; // the symbol m_notes were read for
    // Changed notes whose markers went (another symbol, or notes hidden) before they were stored.
    std::vector<std::shared_ptr<Note>> m_keptNotes;
    std::unique_ptr<ChartTrades> m_trades;
    std::unique_ptr<PositionMarks> m_positionMarks;

    QString m_symbolText;
    qint16 m_repPrice = 0;
    bool m_useIntraday = false;
    qint32 m_lineColor = 0;
    float m_trendlineOffset = 0;
    int m_chartView = 0;
    // Whether the user's rights let the chart page offer the tick editor.
    bool m_tickDataAllowed = true;
    bool m_initializing = false;
    bool m_cancelRequest = false;
    bool m_onScreenChecked = false;
    bool m_unloaded = false;
    bool m_switchingDatabase = false; // CloseForAnotherDatabase is closing the window
    bool m_closingNotStored = false;  // the last closing could not store the changes
    // Confirmed in View > Settings, for the next start: remembered by the closing that ends
    // the program.
    std::optional<PendingConnections> m_chosenDatabases;
    qint32 m_lineWeight = 0;
    bool m_settingsPrompt = false;
    DisplayFit m_displayFit;
    QPointer<QObject> m_currentSeries;
    // Who follows the current period (FollowPeriod), in the order they registered.
    std::vector<std::function<void(int period)>> m_periodFollowers;
    std::unique_ptr<WindowSettings> m_settings;
};

} // namespace korvale
