/*
 * Checks the flat list that MainMenuTable() returns, in which the menu tree exists only through
 * each entry's Parent name and the order of the rows. Two helpers scan that list: entriesOf turns
 * the rows under one parent into comparable strings, and find fetches a single row for its flags
 * and caption. One test holds the structural rules for the whole table, and the others pin down
 * single menus, their initial states and their exact texts. No window or QMenu is created, so a
 * failure here points to the table itself.
 */
#include "workbench/MainMenuTable.h"

#include <QSet>
#include <gtest/gtest.h>

// The main window's menus as one table.

using namespace korvale;

namespace {

// The entries under a menu, in order, as "name caption" ("name -" for a separator).
QStringList entriesOf(const QString &parent)
{
    // Only direct children are collected: a submenu appears as one line, and its own entries need
    // a second call with its name. Hidden and disabled rows are included, and an unknown parent
    // gives an empty list.
    QStringList entries;
    for (const MenuItemDef &def : MainMenuTable())
        if (def.Parent == parent)
            entries << def.Name + QLatin1Char(' ') +
                           (def.Kind == MenuItemDef::Separator ? QStringLiteral("-") : def.Caption);
    return entries;
}

// Returns the first row with that name, or null when there is none. The pointer leads into the
// table itself, so it relies on MainMenuTable() handing out a table that outlives the call.
const MenuItemDef *find(const QString &name)
{
    for (const MenuItemDef &def : MainMenuTable())
        if (def.Name == name)
            return &def;
    return nullptr;
}

TEST(MainMenuTable, TheMenuBarInItsOrder)
{
    QStringList bar;
    // Popups have no parent either, so the Kind has to be tested as well to keep them out of the
    // bar.
    for (const MenuItemDef &def : MainMenuTable())
        if (def.Kind == MenuItemDef::Menu && def.Parent.isEmpty())
            bar << PlainCaption(def.Caption);
    EXPECT_EQ(bar, QStringList({"File", "Edit", "View", "Insert", "Tools", "Strategy", "Portfolio",
                                "Links", "Administer", "Window", "Help"}));
}

TEST(MainMenuTable, EveryNameOnceAndEveryParentAMenuBeforeItsEntries)
{
    QSet<QString> menus;
    QSet<QString> names;
    for (const MenuItemDef &def : MainMenuTable()) {
        EXPECT_FALSE(names.contains(def.Name)) << def.Name.toStdString();
        names.insert(def.Name);
        // The set holds only menus from earlier rows, so this checks the order as well as the
        // name. The row itself is added afterwards, which means a menu naming itself as parent
        // fails too.
        EXPECT_TRUE(def.Parent.isEmpty() || menus.contains(def.Parent)) << def.Name.toStdString();
        if (def.Kind == MenuItemDef::Menu || def.Kind == MenuItemDef::Popup)
            menus.insert(def.Name);
        // Popups are exactly the rows without a parent that are not menus. An item or separator
        // with an empty Parent makes the right side true and the left false, and a popup with a
        // parent does the reverse; both fail.
        EXPECT_EQ(def.Kind == MenuItemDef::Popup,
                  def.Parent.isEmpty() && def.Kind != MenuItemDef::Menu)
            << def.Name.toStdString();
    }
    // The sibling program is not part of this build.
    EXPECT_EQ(find("mnuStdViewBalvane"), nullptr);
}

TEST(MainMenuTable, TheWindowHelpAndAdministerMenus)
{
    EXPECT_EQ(entriesOf("mnuStdWindow"),
              QStringList({"mnuStdWindowCascade Cascade", "mnuStdWindowSep1 -",
                           "mnuStdWindowWindow Window1"}));
    // This row has a Kind of its own and starts hidden, yet entriesOf lists it with its caption,
    // because only separators are written as a dash.
    EXPECT_EQ(find("mnuStdWindowWindow")->Kind, MenuItemDef::List);
    EXPECT_FALSE(find("mnuStdWindowWindow")->Visible);
    EXPECT_EQ(
        entriesOf("mnuStdHelp"),
        QStringList({"mnuStdHelpTopics Topics", "mnuStdHelpContents Contents",
                     "mnuStdHelpIndex Index", "mnuStdHelpSep2 -", "mnuStdHelpWebsite Online Help",
                     "mnuStdHelpSep3 -", "mnuStdHelpAbout About"}));
    EXPECT_EQ(entriesOf("mnuStdAdminister"), QStringList({"mnuStdAdministerUsers Users..."}));
}

TEST(MainMenuTable, TheEditMenuAndItsClearSubmenu)
{
    EXPECT_EQ(
        entriesOf("mnuStdEdit"),
        QStringList({"mnuStdEditUndo Undo", "mnuStdEditSepCopy -", "mnuStdEditCopy Copy",
                     "mnuStdEditPaste Paste", "mnuStdEditClear Clear", "mnuStdEditRemove Remove",
                     "mnuStdEditDelete Delete", "mnuStdEditSelectAll Select All",
                     "mnuStdEditExtendTrendlines Extend Trendlines", "mnuStdEditSeperator1 -",
                     "mnuStdEditTickData Tick Data..."}));
    // Clear is both an entry of Edit and the parent of these rows, so its name occurs in the table
    // once as a Name and six times as a Parent.
    EXPECT_EQ(
        entriesOf("mnuStdEditClear"),
        QStringList({"mnuStdEditClearTrendLines Trend Lines",
                     "mnuStdEditClearFibonacci Fibonacci Lines",
                     "mnuStdEditClearDataSeries Data Series", "mnuStdEditClearOverlays Overlays",
                     "mnuStdEditClearSep1 -", "mnuStdEditClearChart Chart"}));
}

TEST(MainMenuTable, TheStrategyMenuKeepsItsDesignStates)
{
    // The 11 include separators and hidden rows, among them the Test entry and its separator, so
    // this is more than a person sees when the menu first opens.
    EXPECT_EQ(entriesOf("mnuStdStrategy").size(), 11);
    EXPECT_FALSE(find("mnuStdStrategyReset")->Enabled);
    EXPECT_FALSE(find("mnuStdStrategyTestSep")->Visible);
    EXPECT_FALSE(find("mnuStdStrategyTest")->Visible);
    // Being checkable does not depend on being visible: the entry is hidden but already has its
    // check behaviour when it is shown.
    EXPECT_TRUE(find("mnuStdStrategyTest")->Checkable);
    EXPECT_EQ(find("mnuStdStrategyDebug")->Caption, QStringLiteral("Show Case"));
}

// The items come from the indicator table, in their places, the separator before Scripted.
TEST(MainMenuTable, TheIndicatorMenuInItsOrder)
{
    // These are 19 items and one separator. The order is fixed by the table and is not a sort by
    // caption: sorting would put Directional Indicators before Donchian Channels. The blanks at
    // the end of the CCI and RVI captions belong to the texts.
    EXPECT_EQ(entriesOf(QStringLiteral("mnuStdInsertIndicator")),
              QStringList({"mnuStdInsertIndicatorATR Average True Range",
                           "mnuStdInsertIndicatorBollinger Bollinger Bands",
                           "mnuStdInsertIndicatorCMF Chaikin Money Flow",
                           "mnuStdInsertIndicatorCCI Commodity Channel Index ",
                           "mnuStdInsertIndicatorDonchian Donchian Channels",
                           "mnuStdInsertIndicatorADX Directional Indicators",
                           "mnuStdInsertIndicatorEMA Exponential Moving Avg",
                           "mnuStdInsertIndicatorKeltner Keltner Bands",
                           "mnuStdInsertIndicatorLREG Linear Regression",
                           "mnuStdInsertIndicatorMACD MACD Oscillators",
                           "mnuStdInsertIndicatorOBV On-balance Volume",
                           "mnuStdInsertIndicatorPRC Percent Rate of Change",
                           "mnuStdInsertIndicatorROC Rate of Change",
                           "mnuStdInsertIndicatorRSI Relative Strength Index",
                           "mnuStdInsertIndicatorRVI Relative Volatility Index ",
                           "mnuStdInsertIndicatorSMA Simple Moving Avg",
                           "mnuStdInsertIndicatorSTOC Stochastic Oscillators",
                           "mnuStdInsertIndicatorTRIX Triple-smoothed Exp. Mavg",
                           "mnuStdInsertIndicatorSep1 -",
                           "mnuStdInsertIndicatorScripted Scripted"}));
}

// Texts are the program's own, slips included.
TEST(MainMenuTable, CaptionsAsThePersonSeesThem)
{
    // Both the name and the caption have this spelling. Changing the name would make find return
    // null, and commands are looked up by these names as well.
    EXPECT_EQ(find("mnuStdToolsRefeshIntraday")->Caption, QStringLiteral("Refesh Intraday"));
    EXPECT_EQ(find("mnuStdInsertIndicatorCCI")->Caption,
              QStringLiteral("Commodity Channel Index "));
    EXPECT_EQ(find("mnuTrendlineNewFibonacciRetracement")->Caption,
              QStringLiteral("Fibionacci Retracement"));
    EXPECT_EQ(find("mnuStdViewSettings")->Caption, QStringLiteral("Settings ..."));
    EXPECT_EQ(find("mnuStdFileOpen")->Caption, QStringLiteral("Open ..."));
    // The caption says Backup although the name says Copy, so neither can be derived from the
    // other.
    EXPECT_EQ(find("mnuStdToolsUtilitiesCopyDatabase")->Caption,
              QStringLiteral("Backup Database..."));
    EXPECT_EQ(find("mnuExplorerPopup")->Caption, QStringLiteral("Didorovo"));
    EXPECT_EQ(PlainCaption(QStringLiteral("&New")), QStringLiteral("New"));
}

TEST(MainMenuTable, TheViewExchangeLiesBetweenTheSecondAndThirdSeparators)
{
    const QStringList file = entriesOf("mnuStdFile");
    const qsizetype second = file.indexOf("mnuStdFileSep2 -");
    // Taking three rows from just after the separator proves that exactly two entries lie between
    // it and the third one. If the separator were missing, indexOf would give -1 and the first
    // three rows of the menu would be compared instead.
    EXPECT_EQ(file.mid(second + 1, 3),
              QStringList({"mnuStdFileImportView Import View...",
                           "mnuStdFileExportView Export View", "mnuStdFileSep3 -"}));
    // The ampersand is still there because entriesOf uses the raw caption; PlainCaption would have
    // removed it.
    EXPECT_EQ(file.last(), QStringLiteral("mnuStdFileExit E&xit"));
}

} // namespace
