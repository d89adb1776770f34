#pragma once

#include "indicators/IndicatorFunctions.h"
#include "indicators/kernels/KernelSupport.h"
#include "platform/Error.h"

#include <QObject>
#include <QString>
#include <optional>

namespace korvale {

class DataSeries;
class PriceSeries;

// The current view's price series of the source key, as SourcePrices, with its bars; a
// series without bars has no columns to read and is the same run-time error.
const PriceSeries &SourceBars(const QString &source);
// The bar values of a price series with bars, as the kernels read them.
const PriceColumns &BarColumns(const PriceSeries &prices);

// The bar values of a price series from its first bar with a price on. The loaders fill the
// periods before a symbol's first stored row with missing bars of price 0; a calculator that
// reads the values of every bar computes from where the prices begin, so that those periods
// get excluded points rather than values made of zeros, and the step from 0 to the first
// price never enters the values that follow it. An excluded bar with prices is a bar the
// person chose not to plot: it is computed over like any other.
struct DataBars
{
    int padding = 0; // the missing bars in front
    kernels::Floats high, low, close;
    kernels::Doubles volume;

    // A result computed from these bars with an excluded point in front for each padding bar.
    kernels::Result Padded(kernels::Result result) const;
};
DataBars BarsWithData(const PriceSeries &prices);

// The current view's data series of the formula; a missing one (or no view) is a run-time
// error for RequiredSeries and nothing for QuietSeries (the calculators that carry on past
// failing steps).
SeriesPtr RequiredSeries(const QString &formula);
SeriesPtr QuietSeries(const QString &formula);

// A new result series holding the points (Keep false).
SeriesPtr NewResult(kernels::Points points);
// A new result series made by the current view's CreateDataSeries (a default unique name,
// Keep true, not added to the view) holding the points.
SeriesPtr CreatedResult(kernels::Points points);

// A result's identity: its formula key, and a name from the label made unique in the view
// (MakeSeriesCaption, with the caption source's name as suffix).
void SetIdentity(DataSeries &series, const QString &formula, const QString &label,
                 const QObject *captionSource);

// Display statistics: the mean and sample deviation of the result's own included values
// (from the moments its kernel gathered), or fixed ones; Origin 1 measures normalised values
// from the mean, 0 from zero, and an origin left out keeps the series' default.
void SetOwnStatistics(DataSeries &series, const SeriesMoments &moments,
                      std::optional<int> origin = {});
void SetFixedStatistics(DataSeries &series, double mean, double deviation,
                        std::optional<int> origin);

// Shows a run-time error's description in a message box.
void ShowError(const Error &error);
// Runs a calculation that traps its run-time errors: the error's description is shown and
// the result is nothing.
template <typename Calculation> SeriesPtr ShowingErrors(Calculation calculation)
{
    try {
        return calculation();
    } catch (const Error &e) {
        ShowError(e);
        return nullptr;
    }
}

// The run-time errors that calculators pass to their callers.
Error ObjectNotSet();
Error SubscriptOutOfRange();
Error DivisionByZero();
Error Overflow();

} // namespace korvale
