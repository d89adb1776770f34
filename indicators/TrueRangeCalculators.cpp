#include "indicators/IndicatorFunctions.h"

#include "indicators/CalculatorSupport.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/MovingAverageCalculators.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/MovingAverageKernels.h"
#include "indicators/kernels/TrueRangeKernels.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"

namespace korvale {

namespace {

constexpr int SimpleSmoothing = int(choices::Smoothing::Simple);
constexpr int ExponentialSmoothing = int(choices::Smoothing::Exponential);

struct DirectionalLine
{
    const char *code;
    kernels::Direction direction;
    qint32 color; // 0x00BBGGRR
    double mean, deviation;
};

SeriesPtr directional(const DirectionalLine &line, const QString &source, int periods)
{
    const PriceSeries &prices = SourceBars(source);
    const PriceColumns &bars = BarColumns(prices);
    SeriesPtr result = CreatedResult(
        kernels::DirectionalMovement(bars.high, bars.low, bars.excluded, periods, line.direction)
            .points);
    const QString code = QString::fromLatin1(line.code);
    SetIdentity(*result, FormulaText(code, source, {periods}), code, &prices);
    result->SetColor(line.color);
    SetFixedStatistics(*result, line.mean, line.deviation, 1);
    return result;
}

} // namespace

SeriesPtr CalcATR(const QString &source, int periods, int smoothing)
{
    if (smoothing != SimpleSmoothing && smoothing != ExponentialSmoothing)
        smoothing = SimpleSmoothing;
    const PriceSeries &prices = SourceBars(source);
    const PriceColumns &bars = BarColumns(prices);
    std::optional<kernels::Result> average =
        smoothing == SimpleSmoothing
            ? SimpleAveragePoints(kernels::TrueRanges(bars.high, bars.low, bars.excluded), periods,
                                  int(choices::Offset::None), 0)
            : kernels::AverageTrueRange(bars.high, bars.low, bars.excluded, periods);
    if (!average)
        throw ObjectNotSet();
    SeriesPtr result = NewResult(std::move(average->points));
    SetIdentity(*result, FormulaText(QStringLiteral("ATR"), prices.Key, {periods, smoothing}),
                QStringLiteral("ATR"), &prices);
    SetOwnStatistics(*result, average->moments, 1);
    return result;
}

SeriesPtr CalcADX(const QString &source, int periods)
{
    return directional({"ADX", kernels::Direction::Index, 0, 40, 100.0 / 6}, source, periods);
}

SeriesPtr CalcDIpos(const QString &source, int periods)
{
    return directional({"DIpos", kernels::Direction::Positive, 0xFF00, 25, 100.0 / 12}, source,
                       periods);
}

SeriesPtr CalcDIneg(const QString &source, int periods)
{
    return directional({"DIneg", kernels::Direction::Negative, 0xFF, 25, 100.0 / 12}, source,
                       periods);
}

} // namespace korvale
