#include "indicators/MovingAverageCalculators.h"

#include "indicators/CalculatorSupport.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/MovingAverageKernels.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"

#include <limits>

namespace korvale {

namespace {

// Origin, mean and deviation of an average are those of the series it smooths, so that it
// shares that series' scale.
void copyStatistics(DataSeries &result, const DataSeries &source)
{
    SetFixedStatistics(result, source.Mean, source.StdDeviation, source.Origin());
}

// The run-time error of an average that can't be formed: windows of less than one period,
// and the band's divisor periods x (periods - 1), a 32-bit integer, at 0 or past its range.
// Only a source that reaches a computed point meets it.
void checkWindow(const DataSeries &source, int periods, int offsetType)
{
    const int first = kernels::FirstIncluded(source.DataPoints);
    if (first == 0)
        return;
    if (periods == 0)
        throw Overflow();
    if (periods < 0)
        throw SubscriptOutOfRange();
    if (offsetType != int(choices::Offset::StdDev) || first + periods - 1 > source.Count())
        return;
    const qint64 divisor = qint64(periods) * (periods - 1);
    if (divisor == 0)
        throw DivisionByZero();
    if (divisor > std::numeric_limits<qint32>::max())
        throw Overflow();
}

} // namespace

SeriesPtr SimpleAverageOf(const DataSeries &source, int periods, int offsetType, float offsetAmount)
{
    if (source.Count() < periods)
        return nullptr;
    return ShowingErrors([&] {
        checkWindow(source, periods, offsetType);
        SeriesPtr result =
            NewResult(kernels::SimpleAverage(source.DataPoints, periods, offsetType, offsetAmount));
        SetIdentity(
            *result,
            FormulaText(QStringLiteral("SMA"), source.Formula, {periods, offsetType, offsetAmount}),
            QStringLiteral("SMA"), &source);
        copyStatistics(*result, source);
        return result;
    });
}

SeriesPtr ExponentialAverageOf(const DataSeries &source, int periods)
{
    SeriesPtr result = NewResult(kernels::ExponentialAverage(source.DataPoints, periods));
    SetIdentity(*result, FormulaText(QStringLiteral("EMA"), source.Formula, {periods}),
                QStringLiteral("EMA"), &source);
    copyStatistics(*result, source);
    return result;
}

SeriesPtr CalcSMA(const QString &source, int periods, int offsetType, float offsetAmount)
{
    const SeriesPtr series = ShowingErrors([&] { return RequiredSeries(source); });
    return series ? SimpleAverageOf(*series, periods, offsetType, offsetAmount) : nullptr;
}

SeriesPtr CalcSMSD(const QString &source, int periods)
{
    const SeriesPtr series = QuietSeries(source);
    if (!series || series->Count() < periods)
        return nullptr;
    SeriesPtr result = NewResult(kernels::MovingDeviation(series->DataPoints, periods));
    SetIdentity(*result, FormulaText(QStringLiteral("SMSD"), series->Formula, {periods}),
                QStringLiteral("SMSD"), series.get());
    SetOwnStatistics(*result);
    return result;
}

SeriesPtr CalcEMA(const QString &source, int periods)
{
    return ExponentialAverageOf(*RequiredSeries(source), periods);
}

SeriesPtr CalcTRIX(const QString &source, int periods)
{
    const PriceSeries &prices = SourceBars(source);
    const kernels::PriceColumns bars = ReadColumns(prices);
    SeriesPtr result = CreatedResult(kernels::TripleExponential(bars.close, periods));
    SetIdentity(*result, FormulaText(QStringLiteral("TRIX"), source, {periods}),
                QStringLiteral("TRIX"), &prices);
    SetOwnStatistics(*result, 0);
    return result;
}

} // namespace korvale
