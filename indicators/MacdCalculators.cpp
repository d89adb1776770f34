#include "indicators/IndicatorFunctions.h"

#include "core/Globals.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/MovingAverageCalculators.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/MacdKernels.h"
#include "indicators/kernels/MovingAverageKernels.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"

#include <optional>

namespace korvale {

namespace {

// The average of a series' points by the choices::Smoothing code, or nothing when it can't
// be formed (more periods than points). Any other code leaves nothing to subtract: a
// run-time error.
std::optional<kernels::Result> averageIfFormed(const DataSeries &source, int periods, int smoothing)
{
    if (smoothing == int(choices::Smoothing::Simple))
        return SimpleAveragePoints(source.DataPoints, periods, int(choices::Offset::None), 0);
    if (smoothing == int(choices::Smoothing::Exponential))
        return kernels::ExponentialAverage(source.DataPoints, periods);
    throw ObjectNotSet();
}

// As averageIfFormed, where an average that can't be formed is a run-time error as well.
kernels::Points average(const DataSeries &source, int periods, int smoothing)
{
    std::optional<kernels::Result> result = averageIfFormed(source, periods, smoothing);
    if (!result)
        throw ObjectNotSet();
    return std::move(result->points);
}

// The MACD line: every point excluded while the long average can't be formed.
kernels::Result macdLine(const DataSeries &source, int periods1, int periods2, int smoothing,
                         bool outputPercent)
{
    const int count = source.Count();
    if (smoothing == int(choices::Smoothing::Exponential))
        return kernels::MacdOfExponentials(source.DataPoints, periods1, periods2, outputPercent,
                                           count);
    std::optional<kernels::Result> longAverage = averageIfFormed(source, periods2, smoothing);
    if (!longAverage) {
        kernels::Points none;
        return kernels::ResultWriter(none, count).Finish();
    }
    const kernels::Points shortAverage = average(source, periods1, smoothing);
    return kernels::MacdLine(shortAverage, longAverage->points, outputPercent, count);
}

} // namespace

SeriesPtr CalcMACD(const QString &source, int periods1, int periods2, int smoothing,
                   bool outputPercent)
{
    const SeriesPtr series = RequiredSeries(source);
    kernels::Result line = macdLine(*series, periods1, periods2, smoothing, outputPercent);
    SeriesPtr result = NewResult(std::move(line.points));
    SetIdentity(*result,
                FormulaText(QStringLiteral("MACD"), series->Formula,
                            {periods1, periods2, smoothing, outputPercent}),
                QStringLiteral("MACD"), series.get());
    SetOwnStatistics(*result, line.moments, 0);
    return result;
}

SeriesPtr CalcMACDh(const QString &source, int periods1, int periods2, int periods3, int smoothing,
                    bool outputPercent)
{
    if (periods1 > periods2) {
        MsgBoxShow(QStringLiteral("The MACD histogram needs Periods1 no greater than Periods2."),
                   MsgBox::Exclamation);
        return nullptr;
    }
    const SeriesPtr series = RequiredSeries(source);
    // The MACD line joins the view, where the next histogram of the same line finds it.
    const QString macdKey = FormulaText(QStringLiteral("MACD"), series->Formula,
                                        {periods1, periods2, smoothing, outputPercent});
    DSCollection &collection = *G().CurrentView->DSCollection;
    SeriesPtr macd = FindSeriesByFormula(collection, macdKey);
    if (!macd) {
        macd = CalcMACD(series->Formula, periods1, periods2, smoothing, outputPercent);
        collection.Add(macd);
    }
    const kernels::Points signal = average(*macd, periods3, smoothing);
    kernels::Result histogram = kernels::MacdHistogram(macd->DataPoints, signal, series->Count());
    SeriesPtr result = NewResult(std::move(histogram.points));
    SetIdentity(*result,
                FormulaText(QStringLiteral("MACDh"), series->Formula,
                            {periods1, periods2, periods3, smoothing, outputPercent}),
                QStringLiteral("MACDh"), series.get());
    SetOwnStatistics(*result, histogram.moments, 0);
    return result;
}

} // namespace korvale
