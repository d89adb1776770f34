#include "indicators/IndicatorFunctions.h"

#include "core/Global.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/ResultSeries.h"
#include "indicators/kernels/RateOfChangeKernels.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/SeriesStatistics.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

// A negative look-back reaches past the last point of the data.
void checkLookBack(int periods)
{
    if (periods < 0)
        throw SubscriptOutOfRange();
}

// The chart's selection, when it is something other than a price series.
bool dataSeriesSelected()
{
    const QObject *selected = Host().CurrentSeries();
    return selected &&
           GetKeyFromPath(selected->property("Class").toString()) != QLatin1String("PriceSeries");
}

} // namespace

SeriesPtr CalcROC(const QString &source, int periods)
{
    const SeriesPtr series = SourceSeries(source);
    if (!series)
        return nullptr;
    if (kernels::FirstIncluded(series->DataPoints) > 0)
        checkLookBack(periods);
    SeriesPtr result = NewResult(kernels::RateOfChange(series->DataPoints, periods));
    SetIdentity(*result, FormulaText(QStringLiteral("ROC"), series->Formula, {periods}),
                QStringLiteral("ROC"), series.get());
    SetOwnStatistics(*result);
    return result;
}

SeriesPtr CalcCCI(const QString &source, int periods)
{
    if (dataSeriesSelected()) {
        MsgBoxShow(QStringLiteral("Please select a price series."), MsgBox::Exclamation);
        return nullptr;
    }
    const PriceSeries &prices = SourceBars(source);
    // The price the chart shows for each bar.
    const SeriesPtr typical = prices.GetRepPrices(Host().RepPrice());
    const kernels::PointSpan points =
        typical ? kernels::PointSpan(typical->DataPoints) : kernels::PointSpan();
    if (!points.empty())
        checkLookBack(periods);
    SeriesPtr result = NewResult(kernels::CommodityChannel(points, periods));
    result->Keep = true;
    SetIdentity(*result, FormulaText(QStringLiteral("CCI"), source, {periods}),
                QStringLiteral("CCI"), &prices);
    SetFixedStatistics(*result, DSAvg(*result), DSStdDev(*result) / 2, 0);
    return result;
}

SeriesPtr CalcCMF(const QString &source, int periods, int smoothing)
{
    const PriceSeries &prices = SourceBars(source);
    checkLookBack(periods);
    const kernels::PriceColumns bars = ReadColumns(prices);
    SeriesPtr result = NewResult(
        kernels::MoneyFlow(bars, periods, smoothing == int(choices::Smoothing::Exponential)));
    SetIdentity(*result, FormulaText(QStringLiteral("CMF"), prices.Key, {periods, smoothing}),
                QStringLiteral("CMF"), &prices);
    SetOwnStatistics(*result);
    return result;
}

} // namespace korvale
