#include "indicators/IndicatorFunctions.h"

#include "core/Globals.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/MovingAverageCalculators.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/MacdKernels.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

// The average of a series by the choices::Smoothing code, or nothing when it can't be formed
// (more periods than points). Any other code leaves nothing to subtract: a run-time error.
SeriesPtr averageIfFormed(const DataSeries &source, int periods, int smoothing)
{
    if (smoothing == int(choices::Smoothing::Simple))
        return SimpleAverageOf(source, periods, int(choices::Offset::None), 0);
    if (smoothing == int(choices::Smoothing::Exponential))
        return ExponentialAverageOf(source, periods);
    throw ObjectNotSet();
}

// As averageIfFormed, where an average that can't be formed is a run-time error as well.
SeriesPtr average(const DataSeries &source, int periods, int smoothing)
{
    SeriesPtr result = averageIfFormed(source, periods, smoothing);
    if (!result)
        throw ObjectNotSet();
    return result;
}

// The MACD line's points: none included while the long average has no included point.
kernels::Points macdPoints(const DataSeries &source, int periods1, int periods2, int smoothing,
                           bool outputPercent)
{
    const SeriesPtr longAverage = averageIfFormed(source, periods2, smoothing);
    if (!longAverage)
        return kernels::ExcludedPoints(source.Count());
    const SeriesPtr shortAverage = average(source, periods1, smoothing);
    return kernels::MacdLine(shortAverage->DataPoints, longAverage->DataPoints, outputPercent,
                             source.Count());
}

} // namespace

SeriesPtr CalcMACD(const QString &source, int periods1, int periods2, int smoothing,
                   bool outputPercent)
{
    const SeriesPtr series = RequiredSeries(source);
    SeriesPtr result = NewResult(macdPoints(*series, periods1, periods2, smoothing, outputPercent));
    SetIdentity(*result,
                FormulaText(QStringLiteral("MACD"), series->Formula,
                            {periods1, periods2, smoothing, outputPercent}),
                QStringLiteral("MACD"), series.get());
    SetOwnStatistics(*result, 0);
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
    const SeriesPtr signal = average(*macd, periods3, smoothing);
    SeriesPtr result =
        NewResult(kernels::MacdHistogram(macd->DataPoints, signal->DataPoints, series->Count()));
    SetIdentity(*result,
                FormulaText(QStringLiteral("MACDh"), series->Formula,
                            {periods1, periods2, periods3, smoothing, outputPercent}),
                QStringLiteral("MACDh"), series.get());
    SetOwnStatistics(*result, 0);
    return result;
}

} // namespace korvale
