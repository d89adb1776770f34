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
void checkWindow(kernels::PointSpan source, int periods, int offsetType)
{
    const int first = kernels::FirstIncluded(source);
    if (first == 0)
        return;
    if (periods == 0)
        throw Overflow();
    if (periods < 0)
        throw SubscriptOutOfRange();
    if (offsetType != int(choices::Offset::StdDev) || first + periods - 1 > int(source.size()))
        return;
    const qint64 divisor = qint64(periods) * (periods - 1);
    if (divisor == 0)
        throw DivisionByZero();
    if (divisor > std::numeric_limits<qint32>::max())
        throw Overflow();
}

// An average of a source series as its calculator names it, with the source's statistics.
SeriesPtr averageOf(const DataSeries &source, kernels::Result average, const QString &code,
                    std::initializer_list<QVariant> arguments)
{
    SeriesPtr result = NewResult(std::move(average.points));
    SetIdentity(*result, FormulaText(code, source.Formula, arguments), code, &source);
    copyStatistics(*result, source);
    return result;
}

} // namespace

std::optional<kernels::Result> SimpleAveragePoints(kernels::PointSpan source, int periods,
                                                   int offsetType, float offsetAmount)
{
    if (int(source.size()) < periods)
        return std::nullopt;
    try {
        checkWindow(source, periods, offsetType);
    } catch (const Error &e) {
        ShowError(e);
        return std::nullopt;
    }
    return kernels::SimpleAverage(source, periods, offsetType, offsetAmount);
}

SeriesPtr CalcSMA(const QString &source, int periods, int offsetType, float offsetAmount)
{
    const SeriesPtr series = ShowingErrors([&] { return RequiredSeries(source); });
    if (!series)
        return nullptr;
    std::optional<kernels::Result> average =
        SimpleAveragePoints(series->DataPoints, periods, offsetType, offsetAmount);
    if (!average)
        return nullptr;
    return averageOf(*series, std::move(*average), QStringLiteral("SMA"),
                     {periods, offsetType, offsetAmount});
}

SeriesPtr CalcSMSD(const QString &source, int periods)
{
    const SeriesPtr series = QuietSeries(source);
    if (!series || series->Count() < periods)
        return nullptr;
    kernels::Result deviation = kernels::MovingDeviation(series->DataPoints, periods);
    SeriesPtr result = NewResult(std::move(deviation.points));
    SetIdentity(*result, FormulaText(QStringLiteral("SMSD"), series->Formula, {periods}),
                QStringLiteral("SMSD"), series.get());
    SetOwnStatistics(*result, deviation.moments);
    return result;
}

SeriesPtr CalcEMA(const QString &source, int periods)
{
    const SeriesPtr series = RequiredSeries(source);
    return averageOf(*series, kernels::ExponentialAverage(series->DataPoints, periods),
                     QStringLiteral("EMA"), {periods});
}

SeriesPtr CalcTRIX(const QString &source, int periods)
{
    const PriceSeries &prices = SourceBars(source);
    const DataBars bars = BarsWithData(prices);
    kernels::Result trix = bars.Padded(kernels::TripleExponential(bars.close, periods));
    SeriesPtr result = CreatedResult(std::move(trix.points));
    SetIdentity(*result, FormulaText(QStringLiteral("TRIX"), source, {periods}),
                QStringLiteral("TRIX"), &prices);
    SetOwnStatistics(*result, trix.moments, 0);
    return result;
}

} // namespace korvale
