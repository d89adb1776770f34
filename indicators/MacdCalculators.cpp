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

namespace korvale {

namespace {

// The average of a series' points by the choices::Smoothing code. Any other code, or an
// average that can't be formed, leaves nothing to subtract: a run-time error.
kernels::Points average(const DataSeries &source, int periods, int smoothing)
{
    std::optional<kernels::Result> result;
    if (smoothing == int(choices::Smoothing::Simple))
        result = SimpleAveragePoints(source.DataPoints, periods, int(choices::Offset::None), 0);
    else if (smoothing == int(choices::Smoothing::Exponential))
        result = kernels::ExponentialAverage(source.DataPoints, periods);
    if (!result)
        throw ObjectNotSet();
    return std::move(result->points);
}

} // namespace

SeriesPtr CalcMACD(const QString &source, int periods1, int periods2, int smoothing,
                   bool outputPercent)
{
    const SeriesPtr series = RequiredSeries(source);
    kernels::Result line;
    if (smoothing == int(choices::Smoothing::Exponential)) {
        line = kernels::MacdOfExponentials(series->DataPoints, periods1, periods2, outputPercent,
                                           series->Count());
    } else {
        const kernels::Points shortAverage = average(*series, periods1, smoothing);
        const kernels::Points longAverage = average(*series, periods2, smoothing);
        line = kernels::MacdLine(shortAverage, longAverage, outputPercent, series->Count());
    }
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
        MsgBoxShow(QStringLiteral("The MACD histogram needs Periods1 no greater than Periods2."));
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
