#include "indicators/IndicatorFunctions.h"

#include "indicators/CalculatorSupport.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/StochasticKernels.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"

namespace korvale {

namespace {

// A window that reaches back a negative number of bars starts past the end of the data.
void checkLookBack(int periods)
{
    if (periods < 0)
        throw SubscriptOutOfRange();
}

QString donchianLabel(int option)
{
    switch (option) {
    case int(choices::Range::HighestHigh):
        return QStringLiteral("Upper Donchian");
    case int(choices::Range::LowestLow):
        return QStringLiteral("Lower Donchian");
    case int(choices::Range::Average):
        return QStringLiteral("Mid Donchian");
    default:
        return {};
    }
}

} // namespace

SeriesPtr CalcSTOC(const QString &source, int periods, int periods2, int periods3)
{
    const PriceSeries &prices = SourceBars(source);
    checkLookBack(periods);
    const DataBars bars = BarsWithData(prices);
    SeriesPtr result = NewResult(
        bars.Padded(kernels::StochasticK(bars.high, bars.low, bars.close, periods)).points);
    // The %D periods only name the series; the Insert menu smooths %K with them.
    SetIdentity(*result,
                FormulaText(QStringLiteral("STOC"), prices.Key, {periods, periods2, periods3}),
                QStringLiteral("Stochastic %K"), &prices);
    SetFixedStatistics(*result, 50, 100.0 / 6, 1);
    return result;
}

SeriesPtr CalcSTOR(const QString &source, int periods, bool outputPercent)
{
    const PriceSeries &prices = SourceBars(source);
    checkLookBack(periods);
    const DataBars bars = BarsWithData(prices);
    kernels::Result range = bars.Padded(
        kernels::StochasticRange(bars.high, bars.low, bars.close, periods, outputPercent));
    SeriesPtr result = NewResult(std::move(range.points));
    SetIdentity(*result, FormulaText(QStringLiteral("STOR"), prices.Key, {periods, outputPercent}),
                QStringLiteral("Stochastic Range"), &prices);
    SetOwnStatistics(*result, range.moments, 1);
    return result;
}

SeriesPtr CalcDSTOC(const QString &source, int periods)
{
    const SeriesPtr series = RequiredSeries(source);
    checkLookBack(periods);
    SeriesPtr result = NewResult(kernels::DataStochastic(series->DataPoints, periods).points);
    SetIdentity(*result, FormulaText(QStringLiteral("DSTOC"), series->Formula, {periods}),
                QStringLiteral("DSTOC"), series.get());
    SetFixedStatistics(*result, 50, 100.0 / 6, 1);
    return result;
}

SeriesPtr CalcRNG(const QString &source, qint32 periods, int option)
{
    const PriceSeries &prices = SourceBars(source);
    // The first computed point is bar `periods`, which must exist.
    if (periods < 1 || periods > prices.Prices->Count())
        throw SubscriptOutOfRange();
    const PriceColumns &bars = BarColumns(prices);
    SeriesPtr result = NewResult(
        kernels::DonchianChannel(bars.high, bars.low, bars.excluded, periods, option).points);
    SetIdentity(*result, FormulaText(QStringLiteral("RNG"), prices.Key, {periods, option}),
                donchianLabel(option), &prices);
    result->SetOrigin(1);
    return result;
}

} // namespace korvale
