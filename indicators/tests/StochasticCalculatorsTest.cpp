#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// Windows of 3 bars (Periods 2). Bar 4 is excluded but counts; bar 6 has a low of 0, bars 7
// to 9 are flat at 11, bar 10 closes at 0.
const std::vector<Bar> SpanBars = {
    {10, 8, 9},  {11, 9, 10},  {12, 10, 12}, {12, 9, 9, 1000, true}, {11, 10, 10.5f},
    {11, 0, 10}, {11, 11, 11}, {11, 11, 11}, {11, 11, 11},           {11, 0, 0},
};

TEST_F(CalculatorTest, StochasticPlacesTheCloseInItsWindow)
{
    SetBars(SpanBars);
    SeriesPtr k = CalcSTOC("?", 2, 3, 4);
    EXPECT_EQ(k->Formula, QStringLiteral("STOC(?,2,3,4)"));
    EXPECT_EQ(k->Name(), QStringLiteral("Stochastic %K"));
    // Bars 1-3: 100*(12-8)/(12-8); bars 2-4: (9-9) -> 0; bars 3-5: 100*(10.5-9)/(12-9) = 50;
    // windows holding bar 6's or bar 10's low of 0 and the flat window 7-9 are excluded.
    ExpectPoints(*k, {X, X, 100, 0, 50, X, X, X, X, X});
    EXPECT_EQ(k->Mean, 50);
    EXPECT_EQ(k->StdDeviation, 100.0 / 6);
    EXPECT_EQ(k->Origin(), 1);
    EXPECT_FALSE(k->Keep);
    // The %D periods only name the series.
    SeriesPtr other = CalcSTOC("?", 2, 5, 5);
    EXPECT_EQ(other->Formula, QStringLiteral("STOC(?,2,5,5)"));
    EXPECT_EQ(Values(*other), Values(*k));
}

struct RangeCase
{
    const char *name;
    bool percent;
    const char *formula;
    std::vector<float> expected;
};

class StochasticRangeTable : public CalculatorTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(StochasticRangeTable, MeasuresTheSpan)
{
    SetBars(SpanBars);
    SeriesPtr r = CalcSTOR("?", 2, GetParam().percent);
    EXPECT_EQ(r->Formula, QString::fromLatin1(GetParam().formula));
    EXPECT_EQ(r->Name(), QStringLiteral("Stochastic Range"));
    ExpectPoints(*r, GetParam().expected);
    EXPECT_EQ(r->Origin(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StochasticRangeTable,
    ::testing::Values(
        // Spans 12-8, 12-9, 12-9, 12-0, 11-0, 11-0, 11-11; close 0 at bar 10: excluded.
        RangeCase{"Span", false, "STOR(?,2,False)", {X, X, 4, 3, 3, 12, 11, 11, 0, X}},
        // The same over the close: 4/12, 3/9, 3/10.5, 12/10, 11/11, 11/11, 0/11.
        RangeCase{"SpanOverTheClose",
                  true,
                  "STOR(?,2,True)",
                  {X, X, 1 / 3.0f, 1 / 3.0f, 3 / 10.5f, 1.2f, 1, 1, 0, X}}),
    CaseName());

TEST_F(CalculatorTest, StochasticRangeOfOneBarIsItsSpanOrItsFraction)
{
    SetBars({{105, 95, 100}});
    ExpectPoints(*CalcSTOR("?", 0, false), {10});
    ExpectPoints(*CalcSTOR("?", 0, true), {0.1f});
}

TEST_F(CalculatorTest, StochasticsWithoutEnoughBarsExcludeEveryPoint)
{
    SetBars({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}});
    ExpectPoints(*CalcSTOC("?", 3, 3, 3), {X, X, X});
    ExpectPoints(*CalcSTOR("?", 5, false), {X, X, X});
    EXPECT_THROW(CalcSTOC("?", -1, 3, 3), Error);
}

TEST_F(CalculatorTest, DataStochasticStartsAtTheFirstIncludedPoint)
{
    SeriesPtr source = AddSeries("SRC", {X, X, 10, 12, 11, 11, 11, 14, X, 7});
    source->SetName("Fast");
    SeriesPtr d = CalcDSTOC("SRC", 2);
    EXPECT_EQ(d->Formula, QStringLiteral("DSTOC(SRC,2)"));
    EXPECT_EQ(d->Name(), QStringLiteral("DSTOC(Fast)"));
    // Points 1-2 lead, 3-4 fill the window. Points 3-5: 100*(11-10)/(12-10) = 50; 4-6:
    // (11-11) -> 0; 5-7 flat -> 0, included; 6-8: 100*(14-11)/3 = 100; 7-9 with the stored 0
    // of point 9: 100*(0-0)/14 = 0; 8-10: 100*(7-0)/(14-0) = 50.
    ExpectPoints(*d, {X, X, X, X, 50, 0, 0, 100, 0, 50});
    EXPECT_EQ(d->Mean, 50);
    EXPECT_EQ(d->StdDeviation, 100.0 / 6);
    EXPECT_EQ(d->Origin(), 1);
}

TEST_F(CalculatorTest, DataStochasticOfAShortOrMissingSource)
{
    AddSeries("SRC", {1, 2, 3});
    ExpectPoints(*CalcDSTOC("SRC", 5), {X, X, X});
    // A source with no included point has nothing to place.
    AddSeries("NONE", {X, X, X});
    ExpectPoints(*CalcDSTOC("NONE", 1), {X, X, X});
    EXPECT_THROW(CalcDSTOC("nothing", 2), Error);
}

// Bars 3 and 4 excluded; bar 2's low is 0.
const std::vector<Bar> ChannelBars = {
    {10, 8, 9}, {11, 0, 1}, {12, 9, 10, 1000, true}, {9, 7, 8, 1000, true}, {13, 10, 11}, {8, 6, 7},
};

struct ChannelCase
{
    const char *name;
    int periods, option;
    const char *label;
    std::vector<float> expected;
};

class ChannelTable : public CalculatorTest, public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(ChannelTable, FollowsTheWindowsExtremes)
{
    SetBars(ChannelBars);
    const ChannelCase &c = GetParam();
    SeriesPtr r = CalcRNG("?", c.periods, c.option);
    EXPECT_EQ(r->Formula, QStringLiteral("RNG(?,%1,%2)").arg(c.periods).arg(c.option));
    EXPECT_EQ(r->Name(), QString::fromLatin1(c.label));
    ExpectPoints(*r, c.expected);
    EXPECT_EQ(r->Origin(), 1);
    EXPECT_EQ(r->Mean, 0);
    EXPECT_EQ(r->StdDeviation, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelTable,
    ::testing::Values(
        // Periods 3: points 1-2 lead, bars 3 and 4 are excluded, bar 5 is the first value.
        // Windows 3-5 and 4-6: highs 12,9,13 -> 13 and 9,13,8 -> 13.
        ChannelCase{"HighestHigh", 3, 0, "Upper Donchian", {X, X, X, X, 13, 13}},
        // Lows 9,7,10 -> 7 and 7,10,6 -> 6.
        ChannelCase{"LowestLow", 3, 1, "Lower Donchian", {X, X, X, X, 7, 6}},
        // (7+13)/2 and (6+13)/2.
        ChannelCase{"Average", 3, 2, "Mid Donchian", {X, X, X, X, 10, 9.5f}},
        ChannelCase{"UnknownOption", 3, 5, "", {X, X, X, X, 0, 0}},
        // Periods 2 from bar 2: its own low of 0 stands; in window 2-3 it is passed over (9).
        ChannelCase{"OwnLowOfZero", 2, 1, "Lower Donchian", {X, 0, 9, 7, 7, 6}}),
    CaseName());

TEST_F(CalculatorTest, ChannelNeedsBarPeriods)
{
    SetBars(ChannelBars);
    EXPECT_THROW(CalcRNG("?", 0, 0), Error);
    EXPECT_THROW(CalcRNG("?", 7, 0), Error);
    ExpectPoints(*CalcRNG("?", 6, 0), {X, X, X, X, X, 13});
}

TEST_F(CalculatorTest, StochasticFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcSTOC("?", 14, 3, 3), n, 14);
    ExpectSound(*CalcSTOR("?", 14, true), n, 14);
    ExpectSound(*CalcDSTOC("CLOSE", 14), n, 14);
    for (int option = 0; option <= 2; ++option)
        ExpectSound(*CalcRNG("?", 20, option), n, 19);
    // Inside the flat stretch the span is empty.
    EXPECT_TRUE(CalcSTOC("?", 14, 3, 3)->Item(1539).Excluded());
    EXPECT_EQ(CalcSTOR("?", 14, false)->Item(1539).Value, 0);
}

} // namespace
