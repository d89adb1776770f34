#include "indicators/IndicatorTable.h"

#include "core/PropertyItem.h"
#include "indicators/IndicatorChoices.h"

namespace korvale {

namespace {

constexpr int Text = PropertyType::Text;
constexpr int LongText = PropertyType::LongText;
constexpr int Number = PropertyType::Number;
constexpr int Choice = PropertyType::Choice;
constexpr int YesNo = PropertyType::YesNo;

constexpr Conversion AsText = Conversion::Text;
constexpr Conversion AsInteger = Conversion::Integer;
constexpr Conversion AsLong = Conversion::Long;
constexpr Conversion AsSingle = Conversion::Single;
constexpr Conversion AsBoolean = Conversion::Boolean;
constexpr Conversion NotPassed = Conversion::NotPassed;

constexpr char ForCalculation[] = "Number of periods used for calculation.";
constexpr char InCalculation[] = "Number of periods used in calculation.";
constexpr char SmoothingType[] = "Type of average used for smoothing data.";
constexpr char ScaleOutput[] = "Scale output to plus/minus 3 sigmas?";
constexpr char AsRatio[] = "Expresses output as a ratio.";
constexpr char ShortAverage[] = "Number of periods in the short moving average.";
constexpr char LongAverage[] = "Number of periods in the long moving average.";

// Where element 1 of a formula stands: the source text, or the first argument.
constexpr bool SourceFirst = true;
constexpr bool ArgumentsOnly = false;

// The argument with a value its set always shows.
IndicatorArgument fixedAt(IndicatorArgument argument, const QVariant &value)
{
    argument.fixed = value;
    return argument;
}

std::vector<IndicatorDescriptor> buildTable()
{
    // Arguments that several codes share.
    const IndicatorArgument periods = {"Periods", Number, AsInteger, InCalculation};
    const IndicatorArgument periodsForCalculation = {"Periods", Number, AsInteger, ForCalculation};
    const IndicatorArgument normalize = {"Normalize", YesNo, AsBoolean, ScaleOutput,
                                         ArgumentChoices::YesNo};
    const IndicatorArgument smoothing = {"Smoothing", Number, AsInteger, SmoothingType,
                                         ArgumentChoices::Smoothing};
    const IndicatorArgument offsetType = {
        "OffsetType", Choice, AsInteger,
        "Method used to calculate the amount of offset from the moving average.",
        ArgumentChoices::Offset};
    const IndicatorArgument offsetAmount = {"OffsetAmount", Number, AsSingle,
                                            "Amount data point is offset from the moving average."};

    return {
        {"Scripted",
         "Scripted indicator",
         CalcScripted,
         {{"CommandString", LongText, AsText,
           "Command string to run that produces the indicator data series."}},
         ArgumentsOnly},
        // The Bollinger Bands command compiles SMA formulas with these values.
        {"Bollinger Bands",
         "Bollinger Bands",
         {},
         {periods, fixedAt(offsetType, QVariant::fromValue(qint16(choices::Offset::Percent))),
          offsetAmount}},
        {"ADX", "Directional Movement Index", CalcADX, {periodsForCalculation}},
        {"ATR", "Average True Range", CalcATR, {periodsForCalculation, smoothing}},
        {"CCI", "Commodity Channel Index", CalcCCI, {periodsForCalculation}},
        {"CMF",
         "Chaikin Money Flow",
         CalcCMF,
         {periodsForCalculation,
          fixedAt(smoothing, QVariant::fromValue(qint32(choices::Smoothing::Simple)))}},
        {"DIneg", "Negative directional index", CalcDIneg, {}, SourceFirst, "ADX"},
        {"DIpos", "Positive directional index", CalcDIpos, {}, SourceFirst, "ADX"},
        {"DSTOC", "Data series stochastic", CalcDSTOC, {periods}},
        {"EMA", "Exponential Moving Avg", CalcEMA, {periods}},
        {"KLB",
         "Keltner Band",
         CalcKLB,
         {{"EMAPeriods", Number, AsInteger, "Number of periods used to average price."},
          {"ATRPeriods", Number, AsInteger, "Number of periods used so average true range."},
          {"ATROffset", Number, AsSingle, "Factor used to offset ATR from the EMA."}}},
        {"LREGm", "Slope of linear regression line", CalcLREGm, {periods, normalize}},
        {"LREGe", "Error against regression line", CalcLREGe, {periods, normalize}},
        {"LREGr", "Correlation of linear regression line", CalcLREGr, {periods, normalize}},
        {"MACD",
         "Moving averages convergence and divergence.",
         CalcMACD,
         {{"Periods1", Number, AsInteger, ShortAverage},
          {"Periods2", Number, AsInteger, LongAverage},
          smoothing,
          {"OutputPercent", YesNo, AsBoolean, "Expresses output as a percent.",
           ArgumentChoices::YesNo}}},
        {"MACDh",
         "Moving averages convergence and divergence histogram.",
         CalcMACDh,
         {{"Periods1", Number, AsInteger, ShortAverage},
          {"Periods2", Number, AsInteger, LongAverage},
          {"Periods3", Number, AsInteger, "Number of periods in the signal moving average."},
          smoothing,
          {"OutputPercent", YesNo, AsBoolean, AsRatio, ArgumentChoices::YesNo}}},
        {"MOPR",
         "Math operation.",
         CalcMOPR,
         {{"DataSeries1", Text, AsText, "Formula of first data series in the operation.",
           ArgumentChoices::ViewSeries},
          {"DataSeries2", Text, AsText, "Formula of second data series in the operation.",
           ArgumentChoices::ViewSeries},
          {"Operation", Number, AsText,
           "Operation to be performed on the first data series by the second.",
           ArgumentChoices::Operation}},
         ArgumentsOnly},
        {"OBV",
         "Modified on-balance volume",
         CalcOBV,
         {{"Periods", Number, AsInteger, "Lookback period used in calculation."}}},
        {"PCF",
         nullptr,
         CalcPCF,
         {{"Periods", Number, AsLong, InCalculation},
          {"RepPrice", Number, AsLong, "Representative period price.", ArgumentChoices::RepPrice}}},
        // Formulas of PRC carry no Normalize.
        {"PRC",
         "Percent rate of change",
         CalcPRC,
         {periods, {"Normalize", YesNo, NotPassed, ScaleOutput, ArgumentChoices::YesNo}}},
        {"RNG",
         "High, low or high/low average in a range.",
         CalcRNG,
         {fixedAt({"Periods", Number, AsLong, "Lookback range."}, QVariant::fromValue(qint16(20))),
          {"Option", Number, AsInteger,
           "Type of value returned (highest high, lowest low or average).",
           ArgumentChoices::Range}}},
        {"ROC", "Rate of change.", CalcROC, {periods}},
        {"RSI", "Relative Strength Index", CalcRSI, {periods, normalize}},
        {"RVI",
         "Relative volitility index.",
         CalcRVI,
         {{"SDPeriods", Number, AsLong,
           "Number of periods used to calculate the standard deviation."},
          {"EMAPeriods", Number, AsLong,
           "Number of periods used to exponentally smooth the raw RVI values."}}},
        {"SMA", "Simple Moving Avg", CalcSMA, {periods, offsetType, offsetAmount}},
        {"SMSD", "Simple Moving Standard Deviation", CalcSMSD, {periods}},
        {"STOC",
         "Stochastic",
         CalcSTOC,
         {{"Periods", Number, AsInteger, "Periods used for %K (the high/low range)."},
          {"Periods2", Number, AsInteger, "Periods used for %D when inserted from the menu."},
          {"Periods3", Number, AsInteger, "Periods used for %Ds when inserted from the menu."}}},
        {"STOR",
         "Stochastic range.",
         CalcSTOR,
         {{"Periods", Number, AsInteger, "Periods used for look back."},
          {"OutputPercent", YesNo, AsBoolean, AsRatio, ArgumentChoices::YesNo}}},
        {"TRIX",
         "Triple-smoothed Exponential Moving Average ",
         CalcTRIX,
         {{"Periods", Number, AsInteger, "Number of periods used to determine range."}}},
    };
}

} // namespace

const std::vector<IndicatorDescriptor> &IndicatorTable()
{
    static const std::vector<IndicatorDescriptor> table = buildTable();
    return table;
}

const IndicatorDescriptor *FindIndicator(const QString &code)
{
    for (const IndicatorDescriptor &row : IndicatorTable())
        if (code == QLatin1String(row.code))
            return &row;
    return nullptr;
}

const IndicatorDescriptor &ArgumentsRow(const IndicatorDescriptor &row)
{
    if (!row.argumentsOf)
        return row;
    const IndicatorDescriptor *owner = FindIndicator(QString::fromLatin1(row.argumentsOf));
    return owner ? *owner : row;
}

std::vector<Conversion> FormulaConversions(const IndicatorDescriptor &row)
{
    std::vector<Conversion> conversions;
    if (row.sourceFirst)
        conversions.push_back(Conversion::Text);
    for (const IndicatorArgument &argument : ArgumentsRow(row).arguments)
        if (argument.conversion != Conversion::NotPassed)
            conversions.push_back(argument.conversion);
    return conversions;
}

} // namespace korvale
