#include "indicators/tests/CalculatorFixture.h"

#include "testing/CaseName.h"

#include <functional>

using namespace korvale;
using namespace korvale::testing;

namespace {

// The bars a loader puts before a symbol's first stored row: prices 0, excluded.
std::vector<Bar> Padding(int count)
{
    return std::vector<Bar>(std::size_t(count), Bar{0, 0, 0, 0, true});
}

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
