#include "indicators/IndicatorFunctions.h"

#include "indicators/CalculatorSupport.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/RegressionKernels.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/SeriesStatistics.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

struct RegressionLine
{
    const char *code;
    kernels::Fit fit;
    double deviation; // the display scale when not normalised
    int origin;
};

SeriesPtr regression(const RegressionLine &line, const DataSeries &source, int periods,
                     bool normalize)
{
    kernels::Result fit = kernels::LinearRegression(source.DataPoints, periods, line.fit);
    SeriesPtr result = NewResult(std::move(fit.points));
    const QString code = QString::fromLatin1(line.code);
    // Named after the chart's selection, not after the source.
    SetIdentity(*result, FormulaText(code, source.Formula, {periods, normalize}), code,
                Host().CurrentSeries());
    SetFixedStatistics(*result, fit.moments.Mean(),
                       normalize ? fit.moments.Deviation() : line.deviation, line.origin);
    return result;
}

// The error, the correlation: a fit that fails leaves its point excluded, and a source that
// can't be found or is shorter than the window gives nothing.
SeriesPtr carriedOn(const RegressionLine &line, const QString &source, int periods, bool normalize)
{
    const SeriesPtr series = QuietSeries(source);
    if (!series || series->Count() < periods)
        return nullptr;
    return regression(line, *series, periods, normalize);
}

} // namespace

SeriesPtr CalcLREGm(const QString &source, int periods, bool normalize)
{
    return ShowingErrors([&]() -> SeriesPtr {
        const SeriesPtr series = RequiredSeries(source);
        if (series->Count() < periods) {
            MsgBoxShow(QStringLiteral("Too few periods to perform the operation."),
                       MsgBox::Exclamation, QStringLiteral("LREGm"));
            return nullptr;
        }
        // A window of fewer than two points has no slope: the first fit divides by zero.
        const int first = kernels::FirstIncluded(series->DataPoints);
        if (periods < 2 && first > 0 && first + periods <= series->Count())
            throw periods < 0 ? SubscriptOutOfRange() : DivisionByZero();
        return regression({"LREGm", kernels::Fit::Slope, 180.0 / 6, 0}, *series, periods,
                          normalize);
    });
}

SeriesPtr CalcLREGe(const QString &source, int periods, bool normalize)
{
    return carriedOn({"LREGe", kernels::Fit::Error, 180.0 / 6, 0}, source, periods, normalize);
}

SeriesPtr CalcLREGr(const QString &source, int periods, bool normalize)
{
    return carriedOn({"LREGr", kernels::Fit::Determination, 100.0 / 6, 1}, source, periods,
                     normalize);
}

} // namespace korvale
