// The Insert menu on the main window.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "workbench/Explorer.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainMenuTable.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Each test triggers commands by their menu names, or emits a menu's signal, and then reads the
// outcome from the view's series collection, the chart's panes, the explorer tree and the
// commands' enabled states.
class InsertMenu : public korvale::testing::MainWindowTest
{
protected:
    ReruZuvud *StartWithPrices()
    {
        Follow("IBM", 300);
        ReruZuvud *window = Start();
        if (window)
            window->SetSymbol("IBM");
        // These settings go on the shared RSI entry, which the insert command reads when it runs.
        // They are set outright because the tests find the new series by a formula that spells
        // them out: 14 and False in RSI(?,14,False).
        DSFunction &rsi = *Globals.DSFunctions->Item("RSI");
        rsi.SetProperty("Periods", 14);
        rsi.SetProperty("Normalize", false);
        return window;
    }
};

TEST_F(InsertMenu, EveryIndicatorItemRunsACommand)
{
    ASSERT_TRUE(Start());
    int items = 0;
    for (const MenuItemDef &def : MainMenuTable()) {
        if (def.Parent != QLatin1String("mnuStdInsertIndicator") || def.Kind != MenuItemDef::Item)
            continue;
        // The command is only looked up, not triggered, so this test needs no prices and adds no
        // series.
        EXPECT_TRUE(Main->Commands().HasCommand(def.Name)) << def.Name.toStdString();
        ++items;
    }
    // Separators were skipped by their Kind, so the 19 are items alone. The fixed number also
    // keeps the test from passing when a renamed parent leaves the loop with nothing to check.
    EXPECT_EQ(items, 19);
}

TEST_F(InsertMenu, RelativeStrengthIndexGoesOnTheFreePaneWithItsNode)
{
    ASSERT_TRUE(StartWithPrices());
    // Taken before the insert because the free pane is already part of this number: filling it
    // must leave the count alone, and only the second series may raise it.
    const int panes = Main->chart().IndicatorChartCount();

    ASSERT_TRUE(Main->Commands().Trigger("mnuStdInsertIndicatorRSI"));
    Settle();

    const auto rsi = CurrentViewOrNull()->DSCollection->FindByFormula("RSI(?,14,False)");
    ASSERT_TRUE(rsi);
    EXPECT_EQ(rsi->ChartName(), "IndicatorChart");
    EXPECT_EQ(rsi->ChartIndex(), 1);
    EXPECT_EQ(Main->chart().IndicatorChartCount(), panes);
    EXPECT_EQ(Main->CurrentSeries(), rsi.get());
    // The tree's key is "DataSeries." followed by the formula, so a change in how formulas are
    // written changes this key too.
    const ExplorerItem *node = Main->Explorer().Node("DataSeries.RSI(?,14,False)");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(0), rsi->Caption());

    // The next one takes a new pane, the first being in use.
    Main->SetCurrentSeries(nullptr);
    // This is the entry that StartWithPrices() set up, so Normalize is still False and only the
    // periods differ from the first series.
    DSFunction &rsi7 = *Globals.DSFunctions->Item("RSI");
    rsi7.SetProperty("Periods", 7);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdInsertIndicatorRSI"));
    EXPECT_EQ(Main->chart().IndicatorChartCount(), panes + 1);
}

TEST_F(InsertMenu, ChartAddsAPane)
{
    ASSERT_TRUE(StartWithPrices());
    const int panes = Main->chart().IndicatorChartCount();

    ASSERT_TRUE(Main->Commands().Trigger("mnuStdInsertChart"));

    EXPECT_EQ(Main->chart().IndicatorChartCount(), panes + 1);
}

TEST_F(InsertMenu, OpeningWithASignalSeriesSelectedDisablesOnlyIndicator)
{
    ASSERT_TRUE(StartWithPrices());
    auto signal = std::make_shared<DataSeries>();
    signal->Formula = "@Strategy1";
    signal->SetSelected(true);
    CurrentViewOrNull()->DSCollection->Add(signal);
    // RedrawOn serves as a probe here. Opening the menu must leave it off while the signal series
    // is selected, and must switch it on once nothing of that kind is selected.
    Main->chart().State.RedrawOn = false;

    emit Main->Menus().Menu("mnuStdInsert")->aboutToShow();

    const CommandActions &commands = Main->Commands();
    EXPECT_FALSE(commands.Enabled("mnuStdInsertIndicator"));
    EXPECT_TRUE(commands.Enabled("mnuStdInsertChart"));
    EXPECT_FALSE(Main->chart().State.RedrawOn);

    // The test and the collection share this object, so clearing the flag here also changes the
    // series the view holds.
    signal->SetSelected(false);
    emit Main->Menus().Menu("mnuStdInsert")->aboutToShow();
    EXPECT_TRUE(commands.Enabled("mnuStdInsertIndicator"));
    EXPECT_TRUE(Main->chart().State.RedrawOn);
}

// Insert > Indicator > Scripted with "=" module "." function: the script's values become a
// series on a free pane, drawn about their mean, in either script language. The command was
// typed in its box of many lines and ends with a line break.
class ScriptedInsert : public InsertMenu,
                       public ::testing::WithParamInterface<std::pair<const char *, const char *>>
{
};

TEST_P(ScriptedInsert, TheScriptsSeriesGoesOnAFreePane)
{
    const auto [language, code] = GetParam();
    // The script is stored before the window starts, under the name that stands before the dot in
    // the command. Its text goes in as a bound value, so the line breaks need no escaping, and a
    // result of 0 means success.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Script\" (\"UserId\", \"Name\", \"ScriptText\") "
                              "VALUES (1, 'Demo', ?)",
                              {QString::fromLatin1(code)}),
              0);
    Globals.Settings.ScriptLanguage = QString::fromLatin1(language);
    ASSERT_TRUE(StartWithPrices());
    Globals.DSFunctions->Item("Scripted")->SetProperty("CommandString", "=Demo.Wave\r\n");

    ASSERT_TRUE(Main->Commands().Trigger("mnuStdInsertIndicatorScripted"));
    Settle();

    EXPECT_EQ(Dialogs.Messages(), QStringList());
    // The lookup has no line break although CommandString ended with one: it must be cut off
    // before the text becomes the formula.
    const auto wave = CurrentViewOrNull()->DSCollection->FindByFormula("=Demo.Wave");
    ASSERT_TRUE(wave);
    ASSERT_EQ(wave->Count(), 300);
    EXPECT_EQ(wave->Item(1).Value, 50.0f);
    // Items count from 1, so Item(300) is the script's element 299: 50 + 299 mod 5 = 54. The 300
    // values are 60 full runs of 50 to 54, which makes the mean exactly 52.
    EXPECT_EQ(wave->Item(300).Value, 54.0f);
    EXPECT_DOUBLE_EQ(wave->Mean, 52.0);
    EXPECT_EQ(wave->Origin(), 1);
    EXPECT_EQ(wave->ChartName(), "IndicatorChart");
    EXPECT_EQ(wave->ChartIndex(), 1);
    EXPECT_TRUE(Main->Explorer().Node("DataSeries.=Demo.Wave"));
}

// Both scripts return the same 300 values, so one set of expectations serves both; Dim a(299)
// names the highest index, not the size. The language also becomes the test's name, which may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, ScriptedInsert,
    ::testing::Values(std::pair{"VBScript", "Function Wave()\r\n"
                                            "  Dim a(299)\r\n"
                                            "  For i = 0 To 299: a(i) = 50 + i Mod 5: Next\r\n"
                                            "  Wave = a\r\n"
                                            "End Function\r\n"},
                      std::pair{"JScript", "function Wave() {\n"
                                           "  var a = [];\n"
                                           "  for (var i = 0; i < 300; i++) a.push(50 + i % 5);\n"
                                           "  return a;\n"
                                           "}\n"}),
    [](const auto &info) { return std::string(info.param.first); });

} // namespace
