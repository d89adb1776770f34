/*
 * Describes the main window's menus as one flat list of rows, from which MainMenuBar builds the
 * real menus and actions. Each group of menus has a function that returns its rows;
 * MainMenuTable() joins them on the first call and hands out that same list afterwards. A row
 * names the menu it belongs to, with an empty parent for a menu of the bar, so nesting comes from
 * names and the order within a menu from the order of rows. MainMenuBar files an entry's action
 * under the row's name, so a changed spelling or case breaks lookups by the old name.
 */
#include "workbench/MainMenuTable.h"

#include "indicators/IndicatorTable.h"

namespace korvale {

namespace {

using namespace menus;

QList<MenuItemDef> fileMenu()
{
    // The rows of the New submenu follow its own row and give it as their parent; from Open on,
    // the rows return to the File menu simply by naming mnuStdFile again.
    return {
        menu("mnuStdFile", "", "&File"),
        menu("mnustdFileNew", "mnuStdFile", "&New"),
        item("mnuStdFileNewSymbol", "mnustdFileNew", "Follow Item..."),
        item("mnuStdFileNewView", "mnustdFileNew", "View..."),
        item("mnuStdFileNewPortfolio", "mnustdFileNew", "Portfolio..."),
        item("mnuStdFileNewFuzzySet", "mnustdFileNew", "Fuzzy Set..."),
        item("mnuStdFileNewStrategy", "mnustdFileNew", "Strategy..."),
        item("mnustdFileNewMacro", "mnustdFileNew", "Macro..."),
        item("mnustdFileNewReport", "mnustdFileNew", "Report..."),
        item("mnustdFileNewWeblink", "mnustdFileNew", "Web Link..."),
        item("mnuStdFileOpen", "mnuStdFile", "Open ..."),
        separator("mnuStdFileSep1", "mnuStdFile"),
        item("mnuStdFileSave", "mnuStdFile", "Save"),
        item("mnuStdFileSaveAs", "mnuStdFile", "Save As..."),
        separator("mnuStdFileSep2", "mnuStdFile"),
        item("mnuStdFileImportView", "mnuStdFile", "Import View..."),
        item("mnuStdFileExportView", "mnuStdFile", "Export View"),
        separator("mnuStdFileSep3", "mnuStdFile"),
        item("mnuStdFileImport", "mnuStdFile", "Import Prices..."),
        item("mnuStdFileExport", "mnuStdFile", "Export Data..."),
        separator("mnuStdFileSep4", "mnuStdFile"),
        item("mnuStdFileExit", "mnuStdFile", "E&xit"),
    };
}

// Key letters are shared out per parent, so a submenu starts with a fresh set: Copy has C in Edit,
// which leaves L for Clear, while Chart inside the Clear submenu can still take C.
QList<MenuItemDef> editMenu()
{
    return {
        menu("mnuStdEdit", "", "&Edit"),
        item("mnuStdEditUndo", "mnuStdEdit", "Undo"),
        separator("mnuStdEditSepCopy", "mnuStdEdit"),
        item("mnuStdEditCopy", "mnuStdEdit", "Copy"),
        item("mnuStdEditPaste", "mnuStdEdit", "Paste"),
        menu("mnuStdEditClear", "mnuStdEdit", "Clear"),
        item("mnuStdEditClearTrendLines", "mnuStdEditClear", "Trend Lines"),
        item("mnuStdEditClearFibonacci", "mnuStdEditClear", "Fibonacci Lines"),
        item("mnuStdEditClearDataSeries", "mnuStdEditClear", "Data Series"),
        item("mnuStdEditClearOverlays", "mnuStdEditClear", "Overlays"),
        separator("mnuStdEditClearSep1", "mnuStdEditClear"),
        item("mnuStdEditClearChart", "mnuStdEditClear", "Chart"),
        item("mnuStdEditRemove", "mnuStdEdit", "Remove"),
        item("mnuStdEditDelete", "mnuStdEdit", "Delete"),
        item("mnuStdEditSelectAll", "mnuStdEdit", "Select All"),
        item("mnuStdEditExtendTrendlines", "mnuStdEdit", "Extend Trendlines"),
        separator("mnuStdEditSeperator1", "mnuStdEdit"),
        item("mnuStdEditTickData", "mnuStdEdit", "Tick Data..."),
    };
}

// Separators have names of their own, numbered by hand, because MainMenuBar looks up the built
// action of a row by its name. A new separator needs a name no other row uses, or the two could
// not be told apart.
QList<MenuItemDef> viewMenu()
{
    return {
        menu("mnuStdView", "", "&View"),
        menu("mnuStdViewZoom", "mnuStdView", "Zoom"),
        item("mnuStdViewZoomIn", "mnuStdViewZoom", "In"),
        item("mnuStdViewZoomOut", "mnuStdViewZoom", "Out"),
        separator("mnuStdViewSep1", "mnuStdView"),
        item("mnuStdViewIntradayChart", "mnuStdView", "Intraday Chart"),
        item("mnuStdViewNews", "mnuStdView", "News"),
        item("mnuStdViewEarningsCalendar", "mnuStdView", "Earnings Calendar"),
        separator("mnuStdViewSep2", "mnuStdView"),
        checkItem("mnuStdViewNotes", "mnuStdView", "Notes"),
        checkItem("mnuStdViewTrades", "mnuStdView", "Trades"),
        separator("mnuStdViewSep3", "mnuStdView"),
        item("mnuStdViewRefresh", "mnuStdView", "Refresh"),
        separator("mnuStdViewSep4", "mnuStdView"),
        item("mnuStdViewSettings", "mnuStdView", "Settings ..."),
    };
}

// The items of Insert > Indicator, from the indicator table.
QList<MenuItemDef> indicatorItems()
{
    // Serves both as the parent of the rows and as the prefix of their names, so it has to match
    // the name of the Indicator submenu in insertMenu().
    const QString parent = QStringLiteral("mnuStdInsertIndicator");
    QList<MenuItemDef> items;
    int separators = 0;
    // row->menu is read without a null check: the rows from IndicatorMenuRows() must all have
    // their menu part set.
    for (const IndicatorDescriptor *row : IndicatorMenuRows()) {
        // The flag sits on the row below the line, so the separator is appended before that row's
        // item. The number counts separators, not rows: if the third and the sixth row have the
        // flag, the names end in Sep1 and Sep2, and flagging an earlier row renumbers those after
        // it.
        if (row->menu->separatorBefore)
            items.append({parent + QStringLiteral("Sep%1").arg(++separators), parent, QString(),
                          MenuItemDef::Separator});
        // No kind is given, so the row keeps the default kind of MenuItemDef. The caption is
        // decoded as UTF-8, which lets the indicator table use characters beyond ASCII.
        items.append(
            {parent + IndicatorMenuName(*row), parent, QString::fromUtf8(row->menu->caption)});
    }
    return items;
}

// Built in steps rather than as one literal, because the indicator rows are computed from a table
// while the rest is fixed.
QList<MenuItemDef> insertMenu()
{
    QList<MenuItemDef> menus{
        menu("mnuStdInsert", "", "&Insert"),
        menu("mnuStdInsertIndicator", "mnuStdInsert", "Indicator"),
    };
    // Added right after the row of the Indicator submenu, which keeps the table's rule that a menu
    // comes before its entries.
    menus += indicatorItems();
    // These rows have Insert as their parent, so they come below the Indicator entry in the menu
    // however many indicators were added in between.
    menus += QList<MenuItemDef>{
        separator("mnuStdInsertSep1", "mnuStdInsert"),
        item("mnuStdInsertTrendline", "mnuStdInsert", "Trend Line..."),
        item("mnuStdInsertNote", "mnuStdInsert", "Note..."),
        separator("mnuStdInsertSep2", "mnuStdInsert"),
        item("mnuStdInsertChart", "mnuStdInsert", "Chart"),
    };
    return menus;
}

// The Utilities submenu shows how captions that begin alike get their keys: Change a Symbol takes
// C, Change User Property moves on to H, and Compact Database, with C taken, gets O. Backup,
// Switch and Purge then find their first letters free.
QList<MenuItemDef> toolsMenu()
{
    return {
        menu("mnuStdTools", "", "&Tools"),
        item("mnuStdToolsUpdatePrices", "mnuStdTools", "Update Prices ..."),
        item("mnuStdToolsRefeshIntraday", "mnuStdTools", "Refesh Intraday"),
        separator("mnuStdToolsSep1", "mnuStdTools"),
        checkItem("mnuStdToolsCrosshair", "mnuStdTools", "Crosshairs"),
        separator("mnuStdToolsSep2", "mnuStdTools"),
        item("mnuStdToolsFilter", "mnuStdTools", "Filter..."),
        item("mnuStdToolsCurrentSignals", "mnuStdTools", "Current signals"),
        item("mnuStdToolsClearFlags", "mnuStdTools", "Clear flags"),
        item("mnuStdToolsExtendTrendlines", "mnuStdTools", "Extend All Trendlines"),
        menu("mnuStdToolsReports", "mnuStdTools", "Reports"),
        item("mnuStdToolsReportsTechnical", "mnuStdToolsReports", "Trends and Signals"),
        separator("mnuStdToolsSep3", "mnuStdTools"),
        item("mnuStdToolsScheduler", "mnuStdTools", "Scheduler..."),
        item("mnuStdToolsScripting", "mnuStdTools", "Scripting..."),
        separator("mnuStdToolsSep4", "mnuStdTools"),
        menu("mnuStdToolsUtilities", "mnuStdTools", "Utilities"),
        item("mnuStdToolsUtilitiesChangeSymbol", "mnuStdToolsUtilities", "Change a Symbol..."),
        item("mnuStdToolsUtilitiesChangeUserProperty", "mnuStdToolsUtilities",
             "Change User Property..."),
        item("mnuStdToolsUtilitiesCompactDatabase", "mnuStdToolsUtilities", "Compact Database"),
        item("mnuStdToolsUtilitiesCopyDatabase", "mnuStdToolsUtilities", "Backup Database..."),
        item("mnuStdToolsUtilitiesSwitchDatabase", "mnuStdToolsUtilities", "Switch Database..."),
        item("mnuStdToolsUtilitiesPurgeSymbol", "mnuStdToolsUtilities", "Purge Symbol..."),
    };
}

// Three rows start in a state other than the default, so they are made as variables, adjusted, and
// then put in their places in the list.
QList<MenuItemDef> strategyMenu()
{
    MenuItemDef reset = item("mnuStdStrategyReset", "mnuStdStrategy", "Reset Charts");
    // Only the starting state: the action is filed under this name in CommandActions, through
    // which it can be enabled later.
    reset.Enabled = false;
    MenuItemDef testSeparator = separator("mnuStdStrategyTestSep", "mnuStdStrategy");
    // Hidden along with Test, since the line would otherwise have no visible entry below it. The
    // two are separate rows with separate flags, so code that shows Test has to show this one as
    // well.
    testSeparator.Visible = false;
    MenuItemDef test = checkItem("mnuStdStrategyTest", "mnuStdStrategy", "Test");
    test.Visible = false;
    return {
        menu("mnuStdStrategy", "", "&Strategy"),
        item("mnuStdStrategyView", "mnuStdStrategy", "View"),
        separator("mnuStdStrategySeperator1", "mnuStdStrategy"),
        item("mnuStdStrategyShowSignal", "mnuStdStrategy", "Show Signal"),
        item("mnuStdStrategyDebug", "mnuStdStrategy", "Show Case"),
        separator("mnuStdStrategySeperator2", "mnuStdStrategy"),
        reset,
        separator("mnuStdStrategySeperator3", "mnuStdStrategy"),
        item("mnuStdStrategyBacktest", "mnuStdStrategy", "Backtest"),
        item("mnuStdStrategyBacktestAll", "mnuStdStrategy", "Backtest All"),
        testSeparator,
        test,
    };
}

// Keys again go by row order: Clear Symbol takes C, so Clear All gets L; in the Reports submenu
// Returns by Symbol takes R and Returns by Portfolio gets E.
QList<MenuItemDef> portfolioMenu()
{
    return {
        menu("mnuStdPortfolio", "", "&Portfolio"),
        item("mnuStdPortfolioView", "mnuStdPortfolio", "View"),
        separator("mnuStdPortfolioSep1", "mnuStdPortfolio"),
        item("mnuStdPortfolioTrade", "mnuStdPortfolio", "Trade"),
        separator("mnuStdPortfolioSep2", "mnuStdPortfolio"),
        item("mnuStdPortfolioClear", "mnuStdPortfolio", "Clear Symbol..."),
        item("mnuStdPortfolioClearAll", "mnuStdPortfolio", "Clear All"),
        separator("mnuStdPortfolioSep3", "mnuStdPortfolio"),
        menu("mnuStdPortfolioReports", "mnuStdPortfolio", "Reports"),
        item("mnuStdPortfolioReportsReturnsBySymbol", "mnuStdPortfolioReports",
             "Returns by Symbol..."),
        item("mnuStdPortfolioReportsReturnsByPortfolio", "mnuStdPortfolioReports",
             "Returns by Portfolio..."),
    };
}

// The menus that close the bar. The list() rows are placeholders: MainMenuBar remembers them by
// name, and SetList() inserts the current links or windows right after them. Both stand last in
// their menu, so the inserted entries run to its end; a row added below one of them would end up
// under the whole list.
QList<MenuItemDef> lastMenus()
{
    MenuItemDef topics = item("mnuStdHelpTopics", "mnuStdHelp", "Topics");
    // Set on a copy before the list is built, like the altered rows in strategyMenu().
    topics.Shortcut = QStringLiteral("F1");
    return {
        menu("mnustdLinks", "", "&Links"),
        item("mnustdLinksAdd", "mnustdLinks", "Add..."),
        separator("mnustdLinksSep1", "mnustdLinks"),
        list("mnustdLinksLink", "mnustdLinks", "Link1"),
        menu("mnuStdAdminister", "", "&Administer"),
        item("mnuStdAdministerUsers", "mnuStdAdminister", "Users..."),
        menu("mnuStdWindow", "", "&Window"),
        item("mnuStdWindowCascade", "mnuStdWindow", "Cascade"),
        separator("mnuStdWindowSep1", "mnuStdWindow"),
        list("mnuStdWindowWindow", "mnuStdWindow", "Window1"),
        menu("mnuStdHelp", "", "&Help"),
        topics,
        item("mnuStdHelpContents", "mnuStdHelp", "Contents"),
        item("mnuStdHelpIndex", "mnuStdHelp", "Index"),
        separator("mnuStdHelpSep2", "mnuStdHelp"),
        item("mnuStdHelpWebsite", "mnuStdHelp", "Online Help"),
        separator("mnuStdHelpSep3", "mnuStdHelp"),
        item("mnuStdHelpAbout", "mnuStdHelp", "About"),
    };
}

// The menus the chart and the explorer open at the pointer.
QList<MenuItemDef> popupMenus()
{
    // A popup has a name and a caption but no parent argument, and is opened by name through
    // MainMenuBar::Popup(). The parent argument alone decides where an entry goes, not its name's
    // prefix: mnuTradesEdit belongs to mnuTrade. Popups get key letters like other menus: in
    // Trendline, Extend takes E and Delete D, so Extend All gets X and Delete All, passing D and
    // E, gets L.
    return {
        popup("mnuExplorerPopup", "Didorovo"),
        item("mnuExplorerPopupRun", "mnuExplorerPopup", "Run"),
        separator("mnuExplorerPopupSepRun", "mnuExplorerPopup"),
        item("mnuExplorerPopupAdd", "mnuExplorerPopup", "New"),
        item("mnuExplorerPopupOpen", "mnuExplorerPopup", "Open"),
        item("mnuExplorerPopupDelete", "mnuExplorerPopup", "Delete"),
        item("mnuExplorerPopupEdit", "mnuExplorerPopup", "Edit"),
        separator("mnuExplorerPopupSep1", "mnuExplorerPopup"),
        item("mnuExplorerPopupProperties", "mnuExplorerPopup", "Properties"),
        separator("mnuExplorerPopupSep2", "mnuExplorerPopup"),
        checkItem("mnuExplorerPopupPositive", "mnuExplorerPopup", "Positive"),
        checkItem("mnuExplorerPopupNeutral", "mnuExplorerPopup", "Neutral"),
        checkItem("mnuExplorerPopupNegative", "mnuExplorerPopup", "Negative"),
        separator("mnuExplorerPopupSep3", "mnuExplorerPopup"),
        checkItem("mnuExplorerPopupFlag", "mnuExplorerPopup", "Flag"),
        separator("mnuExplorerPopupSep4", "mnuExplorerPopup"),
        item("mnuExplorerPopupSort", "mnuExplorerPopup", "Sort"),

        popup("mnuCrosshair", "Crosshair Menu"),
        item("mnuCrosshairZoom", "mnuCrosshair", "Zoom"),
        item("mnuCrosshairExtendTrendlines", "mnuCrosshair", "Extend Trendlines"),
        separator("mnuCrosshairSep1", "mnuCrosshair"),
        item("mnuCrosshairTrade", "mnuCrosshair", "Trade"),
        separator("mnuCrosshairSep2", "mnuCrosshair"),
        item("mnuCrosshairTickData", "mnuCrosshair", "Tick Data"),

        popup("mnuTrendline", "Trendline"),
        item("mnuTrendlineFit", "mnuTrendline", "Fit"),
        item("mnuTrendlineExtend", "mnuTrendline", "Extend"),
        item("mnuTrendlineExtendAll", "mnuTrendline", "Extend All"),
        item("mnuTrendlineDelete", "mnuTrendline", "Delete"),
        item("mnuTrendlineDeleteAll", "mnuTrendline", "Delete All"),
        menu("mnuTrendlineNew", "mnuTrendline", "New"),
        item("mnuTrendlineNewTrendline", "mnuTrendlineNew", "Trendline"),
        item("mnuTrendlineNewResistanceSupport", "mnuTrendlineNew", "Resistance/Support"),
        item("mnuTrendlineNewFibonacciRetracement", "mnuTrendlineNew", "Fibionacci Retracement"),
        item("mnuTrendlineNewFibonacciExtensions", "mnuTrendlineNew", "Fibionacci Extensions"),
        item("mnuTrendlineSettings", "mnuTrendline", "Settings..."),

        popup("mnuNotes", "Notes"),
        item("mnuNotesEdit", "mnuNotes", "Edit"),
        item("mnuNotesDelete", "mnuNotes", "Delete"),

        popup("mnuTrade", "Trade"),
        item("mnuTradesEdit", "mnuTrade", "Edit"),
        item("mnuTradesDelete", "mnuTrade", "Delete"),
    };
}

} // namespace

// MainMenuBar walks this list more than once and matches its rows to the built actions by name, so
// it relies on getting the same rows each time. The captions here stay without the assigned keys,
// as keyedTable() marks them in a copy.
const QList<MenuItemDef> &MainMenuTable()
{
    // Initialised once, on the first call, so the indicator rows are fixed from then on. The order
    // of the terms is the order of the menus along the bar, with the popups, which are not on the
    // bar, at the end.
    static const QList<MenuItemDef> table = fileMenu() + editMenu() + viewMenu() + insertMenu() +
                                            toolsMenu() + strategyMenu() + portfolioMenu() +
                                            lastMenus() + popupMenus();
    return table;
}

// Removes every "&", not just the first: "E&xit" becomes "Exit", and a doubled "&&" vanishes
// altogether.
QString PlainCaption(const QString &caption)
{
    // remove() changes the string in place, so it works on a copy and the caller's caption keeps
    // its mark.
    QString plain = caption;
    return plain.remove(QLatin1Char('&'));
}

} // namespace korvale
