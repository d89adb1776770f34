#include "indicators/tests/CalculatorFixture.h"

#include "testing/CaseName.h"

#include <functional>

using namespace korvale;
using namespace korvale::testing;

namespace {

std::vector<Bar> Joined(std::vector<Bar> front, const std::vector<Bar> &back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Some bars with data: closes that rise and fall, highs and lows around them.
std::vector<Bar> Data()
{
    const float closes[] = {10, 11, 10, 12, 12, 11, 13, 14, 12, 13, 15, 14};
    std::vector<Bar> bars;
    double volume = 1000;
    for (float c : closes) {
        bars.push_back({c + 0.5f, c - 0.75f, c, volume});
        volume += 250;
    }
    return bars;
}

} // namespace

TEST_F(CalculatorTest, RelativeStrengthGivesPaddingBarsNoValue)
{
    // Without the padding the RSI over closes of 0 would be 100, and the step from 0 to 10
    // a gain that lifts the first real values.
    SetBars(Joined(Padding(3), Closes({10, 11, 10, 12, 12, 11})));
    ExpectPoints(*CalcRSI("?", 3, false),
                 {X, X, X, X, X, 50, 80, 80, 100 - 100 / (1 + 32 / 35.0f)});
}

struct PaddingCase
{
    const char *name;
    std::function<SeriesPtr()> calculate;
};

void PrintTo(const PaddingCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaddingTable : public CalculatorTest, public ::testing::WithParamInterface<PaddingCase>
{
};

// A calculator over bars with padding in front gives an excluded point for each padding bar
// and then exactly the points it gives over the bars with data alone.
TEST_P(PaddingTable, PaddingBarsAreExcludedAndLeaveTheRestAsWithoutThem)
{
    SetBars(Data());
    std::vector<std::optional<float>> expected(5);
    for (std::optional<float> value : Values(*GetParam().calculate()))
        expected.push_back(value);

    SetBars(Joined(Padding(5), Data()));
    EXPECT_EQ(Values(*GetParam().calculate()), expected);
}

TEST_P(PaddingTable, OnlyPaddingBarsGiveOnlyExcludedPoints)
{
    SetBars(Padding(6));
    EXPECT_EQ(Values(*GetParam().calculate()), std::vector<std::optional<float>>(6, std::nullopt));
}

INSTANTIATE_TEST_SUITE_P(
    Calculators, PaddingTable,
    ::testing::Values(PaddingCase{"OBV", [] { return CalcOBV("?", 3); }},
                      PaddingCase{"RSI", [] { return CalcRSI("?", 3, false); }},
                      PaddingCase{"RVI", [] { return CalcRVI("?", 3, 3); }},
                      PaddingCase{"TRIX", [] { return CalcTRIX("?", 2); }},
                      PaddingCase{"STOC", [] { return CalcSTOC("?", 3, 3, 3); }},
                      PaddingCase{"STOR", [] { return CalcSTOR("?", 3, true); }}),
    CaseName());

namespace {

// Two bars of price 0 before the symbol's history, whose first two bars are excluded: the
// person chose not to plot them, but they have prices.
std::vector<Bar> ExcludedAfterPadding()
{
    return Joined(Padding(2), {{10.5f, 9.5f, 10, 100, true},
                               {11.5f, 10, 11, 200, true},
                               {12.5f, 11, 12, 300},
                               {12, 10.5f, 11, 400},
                               {13.5f, 12, 13, 500}});
}

struct ExcludedBarCase
{
    const char *name;
    std::function<SeriesPtr()> calculate;
    std::vector<float> expected;
};

void PrintTo(const ExcludedBarCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExcludedBarTable : public CalculatorTest,
                         public ::testing::WithParamInterface<ExcludedBarCase>
{
};

} // namespace

// The padding bars get excluded points; the excluded bars with prices enter the arithmetic
// as any other bar.
TEST_P(ExcludedBarTable, ExcludedBarsWithPricesAreComputedOver)
{
    SetBars(ExcludedAfterPadding());
    ExpectPoints(*GetParam().calculate(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calculators, ExcludedBarTable,
    ::testing::Values(
        // Gains 1, 1, then a loss of 1 and a gain of 2, smoothed by halves.
        ExcludedBarCase{"RSI",
                        [] { return CalcRSI("?", 2, false); },
                        {X, X, X, 100, 100, 100 - 100 / 1.75f, 100 - 100 / 5.75f}},
        // Windows of bars 1 to 3, 2 to 4 and 3 to 5.
        ExcludedBarCase{"STOC",
                        [] { return CalcSTOC("?", 2, 3, 3); },
                        {X, X, X, X, 250 / 3.0f, 40, 250 / 3.0f}},
        ExcludedBarCase{"STOR",
                        [] { return CalcSTOR("?", 2, true); },
                        {X, X, X, X, 0.25f, 2.5f / 11, 3 / 13.0f}},
        // Signed volume over the volume of the last two bars: 200/300, 500/500, -100/700,
        // 100/900.
        ExcludedBarCase{
            "OBV", [] { return CalcOBV("?", 2); }, {X, X, X, 2 / 3.0f, 1, -1 / 7.0f, 1 / 9.0f}},
        ExcludedBarCase{
            "RVI", [] { return CalcRVI("?", 2, 2); }, {X, X, X, 100, 100, 93.559013f, 95.358097f}},
        // Periods 1: the triple average is the close; percentage changes from the third bar.
        ExcludedBarCase{"TRIX",
                        [] { return CalcTRIX("?", 1); },
                        {X, X, X, X, 100 / 11.0f, -100 / 12.0f, 200 / 11.0f}}),
    CaseName());

// A view whose study periods reach back before the symbol's first stored row: the loader pads
// the periods before it, and the rows stored as excluded keep their prices.
TEST_F(CalculatorTest, LoadedPaddingIsPassedOverAndExcludedRowsAreNot)
{
    InsertPrices("IBM", {{"2024-01-01", 10, 10, 10, 10, 100, 10, PriceFlag::Excluded},
                         {"2024-01-02", 11, 11, 11, 11, 100, 11, PriceFlag::Excluded},
                         {"2024-01-03", 12, 12, 12, 12, 100, 12},
                         {"2024-01-04", 11, 11, 11, 11, 100, 11},
                         {"2024-01-05", 13, 13, 13, 13, 100, 13}});
    const auto series = Load("IBM", 8);
    ASSERT_EQ(series->Prices->Count(), 8);
    ASSERT_TRUE(series->Prices->Item(3).Missing());
    CurrentView().PSCollection->Add(series);
    ExpectPoints(*CalcRSI("?", 2, false),
                 {X, X, X, X, 100, 100, 100 - 100 / 1.75f, 100 - 100 / 5.75f});
}
