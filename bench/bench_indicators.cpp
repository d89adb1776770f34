// The indicator calculators over a 100,000-bar daily history held in memory: each calculator
// alone with common arguments, then all of them in one run as a view recomputing its
// catalogue would. The "per_bar" counter is the time per bar (a figure like 4.2n is 4.2 ns);
// every calculator should stay linear in the bars for fixed arguments.
#include "bench/GeneratedHistory.h"
#include "core/Globals.h"
#include "indicators/IndicatorFunctions.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

using namespace korvale;

namespace {

constexpr int Bars = 100000;
// The data-series calculators read the closes, as the chart's representative price.
const QString Closes = QStringLiteral("?.0");
const QString MacdLine = QStringLiteral("MACD(?.0,12,26,2,False)");

struct Calculator
{
    const char *name;
    std::function<SeriesPtr()> run;
};

// Each code with the arguments a chart commonly uses.
const std::vector<Calculator> &calculators()
{
    static const std::vector<Calculator> all = {
        {"ADX", [] { return CalcADX("?", 14); }},
        {"ATR_Simple", [] { return CalcATR("?", 14, 1); }},
        {"ATR_Exponential", [] { return CalcATR("?", 14, 2); }},
        {"CCI", [] { return CalcCCI("?", 20); }},
        {"CMF_Simple", [] { return CalcCMF("?", 20, 1); }},
        {"CMF_Exponential", [] { return CalcCMF("?", 20, 2); }},
        {"DIneg", [] { return CalcDIneg("?", 14); }},
        {"DIpos", [] { return CalcDIpos("?", 14); }},
        {"DSTOC", [] { return CalcDSTOC(Closes, 14); }},
        {"EMA", [] { return CalcEMA(Closes, 20); }},
        {"LREGm", [] { return CalcLREGm(Closes, 20, false); }},
        {"LREGe", [] { return CalcLREGe(Closes, 20, false); }},
        {"LREGr", [] { return CalcLREGr(Closes, 20, false); }},
        {"MACD", [] { return CalcMACD(Closes, 12, 26, 2, false); }},
        {"MACDh",
         [] {
             SeriesPtr histogram = CalcMACDh(Closes, 12, 26, 9, 2, false);
             // The histogram leaves its MACD line in the view; take it out so that every
             // run computes the line again.
             G().CurrentView->DSCollection->Remove(MacdLine);
             return histogram;
         }},
        {"OBV", [] { return CalcOBV("?", 20); }},
        {"PRC", [] { return CalcPRC(Closes, 10); }},
        {"RNG", [] { return CalcRNG("?", 20, 2); }},
        {"ROC", [] { return CalcROC(Closes, 10); }},
        {"RSI", [] { return CalcRSI("?", 14, false); }},
        {"RVI", [] { return CalcRVI("?", 10, 14); }},
        {"SMA", [] { return CalcSMA(Closes, 20, 0, 0); }},
        {"SMA_Bollinger", [] { return CalcSMA(Closes, 20, 2, 2); }},
        {"SMSD", [] { return CalcSMSD(Closes, 20); }},
        {"STOC", [] { return CalcSTOC("?", 14, 3, 3); }},
        {"STOR", [] { return CalcSTOR("?", 14, false); }},
        {"TRIX", [] { return CalcTRIX("?", 15); }},
    };
    return all;
}

void perBar(benchmark::State &state, int barsPerIteration)
{
    state.counters["per_bar"] =
        benchmark::Counter(double(barsPerIteration), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void runOne(benchmark::State &state, const Calculator *calculator)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator->run());
    perBar(state, Bars);
}

void BM_AllCalculators(benchmark::State &state)
{
    for (auto _ : state)
        for (const Calculator &c : calculators())
            benchmark::DoNotOptimize(c.run());
    perBar(state, Bars);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Globals globals;
    globals.CurrentView = std::make_shared<View>();
    globals.CurrentPriceSeries = GeneratedHistory(Bars);
    globals.CurrentView->PSCollection->Add(globals.CurrentPriceSeries);
    globals.CurrentView->DSCollection->Add(globals.CurrentPriceSeries->GetRepPrices(0));

    for (const Calculator &c : calculators())
        benchmark::RegisterBenchmark(c.name, runOne, &c)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AllCalculators", BM_AllCalculators)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
