#pragma once

#include <QDate>

#include <vector>

namespace korvale {

class FuzzyFunction;
struct Price;

// One trade of a back-test: its day, side, units and price.
struct FloorTrade
{
    QDate Date;
    bool Buy = false;
    float Units = 0;
    float Price = 0;

    bool operator==(const FloorTrade &) const = default;
};

// The trades of a run and the profit of its positions (the open one at the last close).
struct FloorRun
{
    std::vector<FloorTrade> Trades;
    double Profit = 0;
};

// The zones strategy of the back-test benchmark: an RSI normalised around 50 by a deviation of
// 100 / 6, graded by a "Buy" and a "Sell" zone function, the grades defuzzified by the
// maximum-mean method of a set of the two signal functions in their order (`signalBuyFirst`
// tells which comes first).
struct FloorRules
{
    int Periods = 14;
    const FuzzyFunction *BuyZone = nullptr;
    const FuzzyFunction *SellZone = nullptr;
    const FuzzyFunction *BuySignal = nullptr;
    const FuzzyFunction *SellSignal = nullptr;
    bool SignalBuyFirst = false;
    // The money of one new position.
    float Amount = 0;
};

// The floor of a back-test: the same relative strength, grades in thousandths, maximum-mean
// defuzzification and first-in first-out trades as the strategy engine's back-test of that
// net with a new strategy's settings (the first action passed over, no stops, no covers,
// trades at the adjusted close of the signal's bar, no fees), as one plain loop over the bars.
// `run` is cleared and filled; its vectors keep their room from one call to the next.
void BacktestFloor(const std::vector<Price> &bars, const FloorRules &rules, FloorRun &run);

} // namespace korvale
