#include "bench/BacktestFloor.h"

#include "fuzzy/FuzzyFunction.h"
#include "market/Price.h"

#include <cmath>

namespace korvale {

namespace {

// A value in thousandths, rounded half to even as the places of a net hold it.
float thousandths(float value)
{
    return float(std::nearbyint(double(value * 1000.0f)));
}

// A grade in thousandths of the zone for the token of a normalised value.
float grade(const FuzzyFunction &zone, float token)
{
    return thousandths(zone.Confidence(float(double(token) / 1000)));
}

} // namespace

void BacktestFloor(const std::vector<Price> &bars, const FloorRules &rules, FloorRun &run)
{
    run.Trades.clear();
    run.Profit = 0;
    const int periods = rules.Periods;
    const double deviation = 100.0 / 6;
    // The relative strength, as Wilder smooths it.
    float gains = 0, losses = 0, up = 0, down = 0, gain = 0, loss = 0;
    // The signal run and the first action passed over.
    int firstAction = 0; // 0 none yet, +1 buy, -1 sell
    bool firstDone = false;
    // The open position: its side (0 none), units, entry price and cost.
    int side = 0;
    float units = 0, enter = 0, cost = 0;
    float close = 0;
    const int n = int(bars.size());
    for (int i = 1; i <= n; ++i) {
        const Price &bar = bars[std::size_t(i - 1)];
        const float factor =
            bar.ActualClose != 0 ? float(double(bar.AdjustedClose) / double(bar.ActualClose)) : 1;
        close = bar.ActualClose * factor;
        if (i >= 2) {
            const float change = bar.ClosePrice - bars[std::size_t(i - 2)].ClosePrice;
            gain = change > 0 ? change : 0;
            loss = change > 0 ? 0 : -change;
            gains += gain;
            losses += loss;
        }
        if (i < periods) {
            up = float(double(gains) / i);
            down = float(double(losses) / i);
            continue;
        }
        up = float((double(up) * (periods - 1) + gain) / periods);
        down = float((double(down) * (periods - 1) + loss) / periods);
        const float rsi = down == 0 ? 100.0f : 100 - 100 / (1 + up / down);

        // Fuzzified into the zones, defuzzified by the strongest signal function.
        const float token = thousandths(float((double(rsi) - 50) / deviation));
        const float buy = grade(*rules.BuyZone, token);
        const float sell = grade(*rules.SellZone, token);
        int signal = 0;
        float strongest = 0;
        const FuzzyFunction *winner = nullptr;
        for (const int candidate : {rules.SignalBuyFirst ? 1 : -1, rules.SignalBuyFirst ? -1 : 1})
            if (const float strength = candidate > 0 ? buy : sell; strength > strongest) {
                strongest = strength;
                signal = candidate;
                winner = candidate > 0 ? rules.BuySignal : rules.SellSignal;
            }
        if (!winner || winner->MassMoment(strongest).Centroid == 0)
            continue;

        if (!firstDone) {
            if (firstAction == 0 || signal == firstAction) {
                firstAction = signal;
                continue;
            }
            firstDone = true;
        }
        if (signal == side)
            continue;
        const float size = float(double(rules.Amount) / double(close));
        run.Trades.push_back({bar.PeriodDate, signal > 0, side != 0 ? units + size : size, close});
        if (side != 0) {
            const float moved = (close - enter) * units;
            run.Profit += side > 0 ? moved : -moved;
        }
        side = signal;
        units = size;
        enter = close;
        cost = enter * units;
    }
    if (side != 0) {
        const double value = double(units) * close;
        run.Profit += float(side > 0 ? value - cost : cost - value);
    }
}

} // namespace korvale
