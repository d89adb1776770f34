/*
 * Screens a follow list through the filter and checks which items end up marked as passing.
 * Conditions come from two places: those handed to each run (algorithm, flag, reset) and those
 * already set on the shared global filter (property values, open positions), and an item has to
 * meet them all. A finished run writes the marks to the list's items, switches the filter on and
 * may move the chart, while a cancelled one changes neither marks nor filter. Property tests call
 * GetProperties before SetProperty, because the first builds the list that the second changes.
 */
#include "annotations/Filter.h"
#include "annotations/FilterScreen.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "testing/CaseName.h"

namespace korvale::testing {
namespace {

// The same text stands for no condition both as the algorithm and as the wanted value of a
// property.
const QString All = QStringLiteral("<All>");

// AAA (on the chart), BBB and CCC, each with ten flat bars from Monday 1 January 2024 (low 9,
// high 11).
class FilterTest : public FollowCommandsTest
{
protected:
    // The bars run to Friday 12 January, so a line ending on 1/5 still has bars after its end for
    // the breakout scan to test.
    void SetUp() override
    {
        Follow({QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC")});
        for (const QString &symbol :
             {QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC")})
            InsertFlatWeekdays(symbol, QDate(2024, 1, 1), 10);
    }

    // Each call makes a new screen over the same global filter, so property values and
    // FilterOpenPositions set earlier in a test take part as well. The result is false when the
    // scan is cancelled.
    bool Apply(const QString &algorithm = All, bool flagged = false, bool resetCustom = false)
    {
        FilterScreen::Conditions conditions;
        conditions.Algorithm = algorithm;
        conditions.Flagged = flagged;
        conditions.ResetCustom = resetCustom;
        return FilterScreen(GlobalFilter()).Apply(conditions);
    }

    // The symbols that pass, in list order.
    QStringList Passing()
    {
        QStringList symbols;
        // Reads the items' own marks and not FilterOn, so it gives the last result even after the
        // filter is switched off.
        for (const auto &entry : List())
            if (entry.value->Filtered)
                symbols << entry.value->Symbol;
        return symbols;
    }

    // The user-defined properties Sector (text) and Core (yes/no), valued for AAA (Tech, True)
    // and BBB (tech, False); CCC has no values. The list is read again with them.
    void DefineProperties()
    {
        const qint64 sector = InsertDefinition(QStringLiteral("Sector"), PropertyType::Text, 1);
        const qint64 core = InsertDefinition(QStringLiteral("Core"), PropertyType::YesNo, 2);
        const qint64 aaa = List().Item(QStringLiteral("AAA"))->RecId;
        const qint64 bbb = List().Item(QStringLiteral("BBB"))->RecId;
        // Tech and tech differ only in case: the option list has to merge them, while the screen
        // has to tell them apart.
        InsertValue(sector, aaa, QStringLiteral("Tech"));
        InsertValue(core, aaa, QStringLiteral("True"));
        InsertValue(sector, bbb, QStringLiteral("tech"));
        InsertValue(core, bbb, QStringLiteral("False"));
        // The values were inserted straight into the database, so the list is read again to bring
        // them into its items. A failed assertion here leaves only this helper; the calling test
        // runs on.
        ASSERT_TRUE(List().Read());
    }
};

TEST_F(FilterTest, AllWithoutFurtherConditionsPassesEveryItemAndResetSwitchesTheFilterOff)
{
    Filter &filter = GlobalFilter();
    EXPECT_FALSE(filter.FilterOn);
    EXPECT_EQ(filter.FolderText(QStringLiteral("FollowList")), "FollowList");
    int applied = 0;
    int cleared = 0;
    QObject::connect(&filter, &Filter::Applied, [&] { ++applied; });
    QObject::connect(&filter, &Filter::Cleared, [&] { ++cleared; });

    EXPECT_TRUE(Apply());
    EXPECT_EQ(Passing(), (QStringList{"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(filter.FilterOn);
    EXPECT_EQ(filter.FolderText(QStringLiteral("FollowList")), "FollowList - Filtered");
    EXPECT_EQ(applied, 1);

    FilterScreen(filter).Reset();
    EXPECT_FALSE(filter.FilterOn);
    EXPECT_EQ(filter.FolderText(QStringLiteral("FollowList")), "FollowList");
    EXPECT_EQ(Passing(), (QStringList{"AAA", "BBB", "CCC"})); // the marks stay
    EXPECT_EQ(cleared, 1);
}

TEST_F(FilterTest, TheExplorerShowsOnlyPassingItemsWhileTheFilterIsOn)
{
    List().Item(QStringLiteral("BBB"))->Flag = true;
    ASSERT_TRUE(Apply(All, true));
    const Filter &filter = GlobalFilter();
    EXPECT_FALSE(filter.Shows(*List().Item(QStringLiteral("AAA"))));
    EXPECT_TRUE(filter.Shows(*List().Item(QStringLiteral("BBB"))));
    // AAA keeps its failing mark; it is shown again only because the filter is off.
    GlobalFilter().FilterOn = false;
    EXPECT_TRUE(filter.Shows(*List().Item(QStringLiteral("AAA"))));
}

TEST_F(FilterTest, InFilteredListGivesTheMarkOfTheSymbolsItemWhateverFilterOn)
{
    List().Item(QStringLiteral("CCC"))->Flag = true;
    ASSERT_TRUE(Apply(All, true));
    // Reset turns FilterOn off but keeps the marks, so the answers below can come only from the
    // marks. The lower-case ccc still finds CCC, and a symbol that is not in the list counts as
    // not passing.
    FilterScreen(GlobalFilter()).Reset();
    const Filter &filter = GlobalFilter();
    EXPECT_TRUE(filter.InFilteredList(QStringLiteral("ccc")));
    EXPECT_FALSE(filter.InFilteredList(QStringLiteral("AAA")));
    EXPECT_FALSE(filter.InFilteredList(QStringLiteral("ZZZ")));
}

struct GapCase
{
    const char *name;
    QList<Bar> bars;
    bool passes;
};

// Built on the commands fixture and not on FilterTest, so the list holds just the two symbols the
// test follows.
class Gaps : public FollowCommandsTest, public ::testing::WithParamInterface<GapCase>
{
};

TEST_P(Gaps, CompareTheLastBarWithTheOneBefore)
{
    Follow({QStringLiteral("GAP"), QStringLiteral("NEXT")});
    InsertBars(QStringLiteral("GAP"), GetParam().bars);
    // The item after it is still screened: a gap up on its last bar.
    InsertBars(QStringLiteral("NEXT"),
               {{"2024-01-02", 10, 10.4, 10, 10}, {"2024-01-03", 11, 12, 11, 11}});
    FilterScreen::Conditions gaps;
    gaps.Algorithm = QStringLiteral("Gaps");
    ASSERT_TRUE(FilterScreen(GlobalFilter()).Apply(gaps));
    // NEXT passes in every case (low 11 above the previous high of 10.4), which shows that an item
    // with one bar or none does not end the run early.
    EXPECT_EQ(List().Item(QStringLiteral("GAP"))->Filtered, GetParam().passes);
    EXPECT_TRUE(List().Item(QStringLiteral("NEXT"))->Filtered);
}

// A gap is strict: a low of 10.5 over a high of 10.4 passes and 10.4 over 10.4 does not; likewise
// a high of 9.9 under a low of 10 passes and 10 does not. In the first case the oldest bar reaches
// 12, above the last low of 10.5, so the case passes only if that bar is ignored. With fewer than
// two bars there is nothing to compare and the item fails.
INSTANTIATE_TEST_SUITE_P(
    LastTwoBars, Gaps,
    ::testing::Values(GapCase{"LowAboveThePreviousHigh",
                              {{"2024-01-01", 9, 12, 9, 11},
                               {"2024-01-02", 10, 10.4, 10, 10},
                               {"2024-01-03", 11, 11, 10.5, 11}},
                              true},
                      GapCase{"LowOnThePreviousHigh",
                              {{"2024-01-02", 10, 10.4, 10, 10}, {"2024-01-03", 11, 11, 10.4, 11}},
                              false},
                      GapCase{"HighBelowThePreviousLow",
                              {{"2024-01-02", 10, 11, 10, 10}, {"2024-01-03", 9, 9.9, 9, 9}},
                              true},
                      GapCase{"HighOnThePreviousLow",
                              {{"2024-01-02", 10, 11, 10, 10}, {"2024-01-03", 9, 10, 9, 9}},
                              false},
                      GapCase{"OverlappingBars",
                              {{"2024-01-02", 10, 11, 9, 10}, {"2024-01-03", 10, 12, 10, 11}},
                              false},
                      GapCase{"OneBar", {{"2024-01-03", 11, 11, 10.5, 11}}, false},
                      GapCase{"NoBars", {}, false}),
    CaseName());

TEST_F(FilterTest, BreakoutsKeepItemsWhoseSupportOrResistanceLineWasBroken)
{
    Line broken; // flat at 9.5: the lows of 9 break it from its end, 1/5, on
    broken.y1 = broken.y2 = 9.5;
    InsertLine("AAA", broken);
    // Touching is not breaking: highs equal to the line leave BBB out.
    Line onTheLine; // flat at 11 against highs of 11
    onTheLine.lineType = LineTypeCode::Resistance;
    onTheLine.y1 = onTheLine.y2 = 11;
    InsertLine("BBB", onTheLine);
    // The copy keeps the level of 9.5 that the lows break for AAA, so only the kind of line, or
    // the inactive mark, can keep CCC out.
    Line otherKinds = broken; // the same line as a plain, a Fibonacci and an inactive line
    otherKinds.lineType = LineTypeCode::Plain;
    InsertLine("CCC", otherKinds);
    otherKinds.lineType = LineTypeCode::Fibonacci;
    InsertLine("CCC", otherKinds);
    otherKinds.lineType = LineTypeCode::Support;
    otherKinds.active = false;
    InsertLine("CCC", otherKinds);

    ASSERT_TRUE(Apply(QStringLiteral("Breakouts")));

    EXPECT_EQ(Passing(), QStringList{"AAA"});
    // One save covers the whole run, not one for each symbol.
    EXPECT_EQ(Window.Saves, 1);
    EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 3", "value 1", "value 2", "value 3", "end"}));
}

TEST_F(FilterTest, ABreakBeforeTheLinesEndOrAnEndAfterTheLastBarDoesNotCount)
{
    // The low of 5 on 1/2 is under the line at 8, but the bar on the line's end date has a low of
    // 9, so testing from the end onwards finds no break.
    InsertBars(QStringLiteral("DIP"), {{"2024-01-01", 10, 11, 9, 10},
                                       {"2024-01-02", 10, 11, 5, 10},
                                       {"2024-01-03", 10, 11, 9, 10}});
    List().AddItem(QStringLiteral("DIP"));
    Line beforeEnd; // at 8 to 1/3: only the bar of 1/2 goes below it
    beforeEnd.x2Date = "2024-01-03";
    beforeEnd.y1 = beforeEnd.y2 = 8;
    InsertLine("DIP", beforeEnd);
    // At 20 the line lies far above the lows of 9 and would count as broken if any bar were
    // tested; only its end date, after the last bar on 1/12, prevents that.
    Line pastTheBars; // ends after the last bar of AAA: no bar is tested
    pastTheBars.x2Date = "2024-01-31";
    pastTheBars.y1 = pastTheBars.y2 = 20;
    InsertLine("AAA", pastTheBars);

    ASSERT_TRUE(Apply(QStringLiteral("Breakouts")));

    EXPECT_TRUE(Passing().isEmpty());
}

TEST_F(FilterTest, EscDuringTheScanLeavesTheMarksAndTheFilterAsTheyWere)
{
    // BBB has no lines, so a completed scan would clear this mark. Finding it afterwards shows
    // that the cancelled run did not touch the marks.
    List().Item(QStringLiteral("BBB"))->Filtered = true;
    Window.Bar.CancelAfterValues = 1;

    EXPECT_FALSE(Apply(QStringLiteral("Breakouts")));

    EXPECT_EQ(Passing(), QStringList{"BBB"});
    EXPECT_FALSE(GlobalFilter().FilterOn);
    EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 3", "value 1", "end"}));
}

TEST_F(FilterTest, ThePropertyListOffersEachStoredValueOnceAfterTheFixedOptions)
{
    DefineProperties();
    // A stored value equal to the fixed option must not be offered a second time.
    InsertValue(1, List().Item(QStringLiteral("CCC"))->RecId, All);

    const PropertyItems items = GlobalFilter().GetProperties();

    QStringList described;
    for (const auto &entry : items) {
        QStringList prompts;
        for (const auto &option : entry.value->Options)
            prompts << option.value->Prompt;
        described << QStringLiteral("%1 %2 %3: %4")
                         .arg(entry.key, entry.value->Name)
                         .arg(entry.value->DataType)
                         .arg(prompts.join(QLatin1Char('|')));
        EXPECT_EQ(entry.value->Value, All);
    }
    // The two bars in a row enclose the empty option, which asks for items without a value. Tech
    // and tech give one entry, and False comes before True although True was stored first.
    EXPECT_EQ(described,
              (QStringList{"Sector Sector 0: <All>||Tech", "Core Core 7: <All>||False|True"}));
}

// A definition alone is not enough: with no stored values PropertyFilter stays unset, so it has to
// be tested before it is used.
TEST_F(FilterTest, WithoutStoredValuesThereIsNoPropertyList)
{
    InsertDefinition(QStringLiteral("Sector"), PropertyType::Text, 1);
    EXPECT_TRUE(GlobalFilter().GetProperties().IsEmpty());
    EXPECT_FALSE(GlobalFilter().PropertyFilter);
}

TEST_F(FilterTest, SetPropertyTakesTheNameExactly)
{
    DefineProperties();
    Filter &filter = GlobalFilter();
    filter.GetProperties();
    // The lower-case name matches no property and is ignored, so Sector keeps its starting value.
    filter.SetProperty(QStringLiteral("sector"), QStringLiteral("Tech"));
    filter.SetProperty(QStringLiteral("Core"), QStringLiteral("True"));
    EXPECT_EQ(filter.PropertyFilter->Item(QStringLiteral("Sector"))->Value, All);
    EXPECT_EQ(filter.PropertyFilter->Item(QStringLiteral("Core"))->Value, "True");
}

struct PropertyCase
{
    const char *name;
    const char *sector;
    // A QVariant, so that a case can pass either text or a real boolean.
    QVariant core;
    QStringList passing;
};

class PropertyScreens : public FilterTest, public ::testing::WithParamInterface<PropertyCase>
{
};

TEST_P(PropertyScreens, MatchTheValuesWanted)
{
    DefineProperties();
    Filter &filter = GlobalFilter();
    filter.GetProperties();
    filter.SetProperty(QStringLiteral("Sector"), QString::fromUtf8(GetParam().sector));
    filter.SetProperty(QStringLiteral("Core"), GetParam().core);
    ASSERT_TRUE(Apply());
    EXPECT_EQ(Passing(), GetParam().passing);
}

// An empty text value selects CCC, which has none, but an empty yes/no value selects nothing, and
// CCC does not count as False either. In the last case BBB has the sector but not the True, and
// AAA the True but not the exact sector, so neither passes.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertyScreens,
    ::testing::Values(PropertyCase{"AllMatchesAnyValue", "<All>", "<All>", {"AAA", "BBB", "CCC"}},
                      PropertyCase{"TextComparesExactly", "Tech", "<All>", {"AAA"}},
                      PropertyCase{"EmptyMatchesItemsWithoutAValue", "", "<All>", {"CCC"}},
                      PropertyCase{"YesNoComparesAsBoolean", "<All>", "True", {"AAA"}},
                      PropertyCase{"YesNoFromTheGrid", "<All>", QVariant(false), {"BBB"}},
                      PropertyCase{"AnEmptyYesNoMatchesNothing", "<All>", "", {}},
                      PropertyCase{"EveryValueMustMatch", "tech", "True", {}}),
    CaseName());

TEST_F(FilterTest, AValueChangedInTheItemsSheetCountsBeforeItIsSaved)
{
    DefineProperties();
    FollowItem &ccc = *List().Item(QStringLiteral("CCC"));
    // Changes only the item in memory; the list is not read again, so the screen has to use the
    // item's current value for CCC to pass.
    ccc.SetProperty(QStringLiteral("Sector"), QStringLiteral("Tech"));
    Filter &filter = GlobalFilter();
    filter.GetProperties();
    filter.SetProperty(QStringLiteral("Sector"), QStringLiteral("Tech"));
    ASSERT_TRUE(Apply());
    EXPECT_EQ(Passing(), (QStringList{"AAA", "CCC"}));
}

TEST_F(FilterTest, OpenPositionsOfTheChartsPortfolioCountTrimmed)
{
    // The trailing blanks have to be trimmed for AAA to match, and a closed position does not
    // count.
    Window.Positions = {{QStringLiteral("AAA  "), QStringLiteral("Open")},
                        {QStringLiteral("BBB"), QStringLiteral("Closed")}};
    GlobalFilter().FilterOpenPositions = true;
    ASSERT_TRUE(Apply());
    EXPECT_EQ(Passing(), QStringList{"AAA"});

    Window.Positions.clear(); // no portfolio on the chart: no open position
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(Passing().isEmpty());
}

TEST_F(FilterTest, TheFlagStageKeepsFlaggedItems)
{
    List().Item(QStringLiteral("BBB"))->Flag = true;
    ASSERT_TRUE(Apply(All, true));
    EXPECT_EQ(Passing(), QStringList{"BBB"});
}

TEST_F(FilterTest, ResettingCustomPropertiesFirstLeavesTheTechnicalAndFlagStagesOnly)
{
    DefineProperties();
    Filter &filter = GlobalFilter();
    filter.GetProperties();
    filter.SetProperty(QStringLiteral("Sector"), QStringLiteral("Tech"));
    filter.FilterOpenPositions = true;
    List().Item(QStringLiteral("BBB"))->Flag = true;
    List().Item(QStringLiteral("CCC"))->Flag = true;

    // The reset has to come before the stages run: with Sector still at Tech only AAA could pass,
    // and as it is not flagged nothing would be left.
    ASSERT_TRUE(Apply(All, true, true));

    EXPECT_EQ(Passing(), (QStringList{"BBB", "CCC"}));
    EXPECT_EQ(filter.PropertyFilter->Item(QStringLiteral("Sector"))->Value, All);
    EXPECT_FALSE(filter.FilterOpenPositions);
    EXPECT_TRUE(filter.FilterOn);
}

TEST_F(FilterTest, TheChartMovesToTheFirstPassingItemWhenItsOwnSymbolFails)
{
    List().Item(QStringLiteral("BBB"))->Flag = true;
    List().Item(QStringLiteral("CCC"))->Flag = true;
    ASSERT_TRUE(Apply(All, true));
    EXPECT_EQ(Window.SymbolsShown, QStringList{"BBB"});

    // CCC passes, so the chart stays on it even though BBB comes first in the list. SymbolsShown
    // adds up over the runs, so an unchanged list means no further move.
    Market.Chart = QStringLiteral("CCC");
    ASSERT_TRUE(Apply(All, true));
    EXPECT_EQ(Window.SymbolsShown, QStringList{"BBB"});

    // With no item passing there is nowhere to move to, and the chart keeps its symbol.
    List().Item(QStringLiteral("BBB"))->Flag = false;
    List().Item(QStringLiteral("CCC"))->Flag = false;
    ASSERT_TRUE(Apply(All, true));
    EXPECT_EQ(Window.SymbolsShown, QStringList{"BBB"});
}

} // namespace
} // namespace korvale::testing
