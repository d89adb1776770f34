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

// The chart's representative prices of the series: the view's own derived series of them
// when it holds one (a view that shows indicators of its prices usually does), else derived
// here.
SeriesPtr representativePrices(const PriceSeries &prices)
{
    const QString formula = prices.Key + QLatin1Char('.') + QString::number(Host().RepPrice());
    if (SeriesPtr held = SourceSeries(formula); held && held->Count() == prices.Prices->Count())
        return held;
    return prices.GetRepPrices(Host().RepPrice());
}

} // namespace

SeriesPtr CalcROC(const QString &source, int periods)
{
    const SeriesPtr series = SourceSeries(source);
    if (!series)
        return nullptr;
    if (kernels::FirstIncluded(series->DataPoints) > 0)
        checkLookBack(periods);
    kernels::Result change = kernels::RateOfChange(series->DataPoints, periods);
    SeriesPtr result = NewResult(std::move(change.points));
    SetIdentity(*result, FormulaText(QStringLiteral("ROC"), series->Formula, {periods}),
                QStringLiteral("ROC"), series.get());
    SetOwnStatistics(*result, change.moments);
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
    const SeriesPtr typical = representativePrices(prices);
    const kernels::PointSpan points =
        typical ? kernels::PointSpan(typical->DataPoints) : kernels::PointSpan();
    if (!points.empty())
        checkLookBack(periods);
    kernels::Result cci = kernels::CommodityChannel(points, periods);
    SeriesPtr result = NewResult(std::move(cci.points));
    result->Keep = true;
    SetIdentity(*result, FormulaText(QStringLiteral("CCI"), source, {periods}),
                QStringLiteral("CCI"), &prices);
    SetFixedStatistics(*result, cci.moments.Mean(), cci.moments.Deviation() / 2, 0);
    return result;
}

SeriesPtr CalcCMF(const QString &source, int periods, int smoothing)
{
    const PriceSeries &prices = SourceBars(source);
    checkLookBack(periods);
    kernels::Result flow = kernels::MoneyFlow(BarColumns(prices), periods,
                                              smoothing == int(choices::Smoothing::Exponential));
    SeriesPtr result = NewResult(std::move(flow.points));
    SetIdentity(*result, FormulaText(QStringLiteral("CMF"), prices.Key, {periods, smoothing}),
                QStringLiteral("CMF"), &prices);
    SetOwnStatistics(*result, flow.moments);
    return result;
}

} // namespace korvale
