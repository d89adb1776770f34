#include "indicators/CalculatorSupport.h"
#include "indicators/CompositeSeries.h"
#include "indicators/DSCompiler.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/IndicatorFunctions.h"
#include "indicators/ResultSeries.h"

#include "core/Globals.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PointWriter.h"
#include "market/PriceSeries.h"
#include "market/SeriesStatistics.h"
#include "market/SparePoints.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"

#include <optional>

namespace korvale {

namespace {

[[noreturn]] void raiseObjectNotSet()
{
    throw Error(ErrorNumber::ObjectVariableNotSet);
}

const DataPoint &pointAt(const DataSeries &series, int position)
{
    if (position < 1 || position > series.Count())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    return series.Item(position);
}

// An auxiliary series that a calculator compiles; one the compiler could not make is the
// runtime's missing object.
SeriesPtr compiled(FormulaCompiler &compiler, const QString &formula)
{
    SeriesPtr series = compiler.Compile(formula);
    if (!series)
        raiseObjectNotSet();
    return series;
}

// The operation's text is its choices::Operation code exactly as the formula writes it; any
// other text gives 0.
std::optional<choices::Operation> operationOf(const QString &text)
{
    for (const auto &option : choices::OperationOptions)
        if (text == QString::number(int(option.code)))
            return option.code;
    return std::nullopt;
}

// Each pair of included points combined by the operation; a point where either is excluded,
// or that divides by 0, is excluded. A second series shorter than the first runs out:
// "Subscript out of range".
template <typename Operate>
std::vector<DataPoint> combinePoints(const DataSeries &first, const DataSeries &second,
                                     Operate operate)
{
    if (second.Count() < first.Count())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    std::vector<DataPoint> points = TakeSparePoints(std::size_t(first.Count()));
    for (int i = 1; i <= first.Count(); ++i) {
        const DataPoint &p1 = first.Item(i), &p2 = second.Item(i);
        points.push_back(p1.Excluded() || p2.Excluded() ? DataPoint::ExcludedPoint()
                                                        : operate(p1.Value, p2.Value));
    }
    return points;
}

std::vector<DataPoint> combinePoints(const DataSeries &first, const DataSeries &second,
                                     const QString &operation)
{
    using choices::Operation;
    switch (operationOf(operation).value_or(Operation(-1))) {
    case Operation::Subtract:
        return combinePoints(first, second,
                             [](float a, float b) { return DataPoint::Included(a - b); });
    case Operation::Add:
        return combinePoints(first, second,
                             [](float a, float b) { return DataPoint::Included(a + b); });
    case Operation::Multiply:
        return combinePoints(first, second,
                             [](float a, float b) { return DataPoint::Included(a * b); });
    case Operation::Divide:
        return combinePoints(first, second, [](float a, float b) {
            return b == 0 ? DataPoint::ExcludedPoint() : DataPoint::Included(a / b);
        });
    }
    return combinePoints(first, second, [](float, float) { return DataPoint::Included(0); });
}

// A series' statistics from its own included values.
void setOwnStatistics(DataSeries &series)
{
    const SeriesMoments moments = MomentsOf(series.DataPoints);
    series.Mean = moments.Mean();
    series.StdDeviation = moments.Deviation();
}

SeriesPtr combine(const DataSeries &first, const DataSeries &second, const QString &operation)
{
    auto result = std::make_shared<DataSeries>();
    result->DataPoints = combinePoints(first, second, operation);
    result->Formula =
        FormulaText(QStringLiteral("MOPR"), first.Formula, {second.Formula, operation});
    result->SetName(result->Formula);
    setOwnStatistics(*result);
    return result;
}

} // namespace

SeriesPtr CalcScripted(const QString &commandString)
{
    const qsizetype point = commandString.indexOf(QLatin1Char('.'));
    const QString module = point < 0 ? QString() : commandString.left(point);
    const QString statement = point < 0 ? commandString : commandString.mid(point + 1);
    try {
        ScriptEngine *engine = G().ScriptEngine.get();
        if (!engine)
            raiseObjectNotSet();
        engine->ClearError();
        if (module.isEmpty())
            engine->ExecuteStatement(statement);
        else
            engine->Module(module).ExecuteStatement(statement);
    } catch (const Error &e) {
        MsgBoxShow(QStringLiteral("Error executing command.  Error(") + QString::number(e.Number) +
                       QStringLiteral(") ") + e.Description,
                   MsgBox::Critical);
    }
    return nullptr;
}

SeriesPtr CalcMOPR(const QString &dataSeries1, const QString &dataSeries2, const QString &operation)
{
    try {
        const SeriesPtr first = SourceSeries(dataSeries1);
        const SeriesPtr second = SourceSeries(dataSeries2);
        if (!first || !second) {
            MsgBoxShow(
                QStringLiteral(
                    "Cannot find one of the input data series.  Please check the input formulas."),
                MsgBox::Exclamation);
            return nullptr;
        }
        return combine(*first, *second, operation);
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Critical);
        return nullptr;
    }
}

SeriesPtr CalcKLB(const QString &source, int emaPeriods, int atrPeriods, float atrOffset)
{
    const PriceSeries *current = DerivingPrices();
    if (!current)
        raiseObjectNotSet();
    const QString key = source == current->Symbol() ? QStringLiteral("?") : source;
    DSCompiler compiler;
    const SeriesPtr ema = compiled(
        compiler, QStringLiteral("EMA(%1.%2,%3)").arg(key).arg(Host().RepPrice()).arg(emaPeriods));
    const SeriesPtr atr = compiled(compiler, QStringLiteral("ATR(%1,%2,%3)")
                                                 .arg(key)
                                                 .arg(atrPeriods)
                                                 .arg(int(choices::Smoothing::Exponential)));

    auto result = std::make_shared<DataSeries>();
    result->DataPoints = TakeSparePoints(std::size_t(ema->Count()));
    for (int i = 1; i <= ema->Count(); ++i) {
        // Excluded inputs hold 0 and enter the sum as they are.
        const float offset = atrOffset * pointAt(*atr, i).Value;
        result->Add(DataPoint::Included(pointAt(*ema, i).Value + offset));
    }
    result->Formula = FormulaText(QStringLiteral("KLB"), key, {emaPeriods, atrPeriods, atrOffset});
    const QString label = atrOffset >= 0 ? QStringLiteral("Upper Keltner Band")
                                         : QStringLiteral("Lower Keltner Band");
    result->SetName(MakeSeriesCaption(label, Host().CurrentSeries()));
    result->SetOrigin(1);
    return result;
}

namespace {

// The points of PCF and the moments of their included values.
SeriesPoints flowPoints(const DataSeries &prc, const DataSeries &vol, qint32 periods)
{
    const int count = prc.Count();
    const int first = periods >= count ? count + 1 : periods + 1;
    // A period count below 1 reaches for a point before the first, and a volume average
    // shorter than prc for one past its last: either raises before any point is made.
    if (first <= count && (first < 2 || count > vol.Count()))
        throw Error(ErrorNumber::SubscriptOutOfRange);
    const DataPoint *price = prc.DataPoints.data(), *volume = vol.DataPoints.data();
    std::vector<DataPoint> points;
    PointWriter out(points, count);
    out.ExcludeUpTo(periods);
    for (int i = first; i <= count; ++i) {
        const float prcNow = price[i - 1].Value, prcBefore = price[i - 2].Value;
        const float volNow = volume[i - 1].Value, volBefore = volume[i - 2].Value;
        const float priceMove = volBefore * (prcNow - prcBefore);
        const float volumeMove = prcBefore * (volNow - volBefore);
        out.Include(priceMove + volumeMove);
    }
    return out.Finish();
}

} // namespace

std::vector<DataPoint> PCFPoints(const DataSeries &prc, const DataSeries &vol, qint32 periods)
{
    return flowPoints(prc, vol, periods).points;
}

SeriesPtr CalcPCF(const QString &source, qint32 periods, qint32 repPrice)
{
    const PriceSeries &prices = SourcePrices(source);
    FormulaCompiler *compiler = G().DSCompiler.get();
    if (!compiler)
        raiseObjectNotSet();
    // Both inputs come from the view's main price series, whatever the source.
    const SeriesPtr prc =
        compiled(*compiler, QStringLiteral("PRC(EMA(?.%1,%2), %2)").arg(repPrice).arg(periods));
    const SeriesPtr vol = compiled(*compiler, QStringLiteral("EMA(?.Volume,%1)").arg(periods));

    SeriesPoints flow = flowPoints(*prc, *vol, periods);
    auto result = std::make_shared<DataSeries>();
    result->DataPoints = std::move(flow.points);
    result->Formula = FormulaText(QStringLiteral("PCF"), prices.Key, {periods, repPrice});
    SetOwnStatistics(*result, flow.moments);
    result->SetName(MakeSeriesCaption(QStringLiteral("PCF"), &prices));
    return result;
}

} // namespace korvale
