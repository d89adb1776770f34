#include "indicators/IndicatorTable.h"

#include "core/PropertyItem.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/SeriesColors.h"

#include <algorithm>

namespace korvale {

namespace {

using namespace SeriesColors;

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

// A code computed from a price series.
IndicatorDescriptor ofPrices(IndicatorDescriptor row)
{
    row.fromPrices = true;
    return row;
}

// A code with its item in the Insert > Indicator menu.
IndicatorDescriptor onMenu(IndicatorDescriptor row, const IndicatorMenuItem &item)
{
    row.menu = item;
    return row;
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
        onMenu({"Scripted",
                "Scripted indicator",
                CalcScripted,
                {{"CommandString", LongText, AsText,
                  "Command string to run that produces the indicator data series."}},
                ArgumentsOnly},
               {.caption = "Scripted",
                .place = 19,
                .selection = MenuSelection::NotLooked,
                .separatorBefore = true}),
        // The Bollinger Bands command compiles SMA formulas with these values.
        onMenu(
            {"Bollinger Bands",
             "Bollinger Bands",
             {},
             {periods, fixedAt(offsetType, QVariant::fromValue(qint16(choices::Offset::Percent))),
              offsetAmount}},
            {.caption = "Bollinger Bands", .place = 2, .name = "Bollinger", .group = true}),
        onMenu(ofPrices({"ADX", "Directional Movement Index", CalcADX, {periodsForCalculation}}),
               {.caption = "Directional Indicators", .place = 6, .group = true}),
        onMenu(ofPrices({"ATR", "Average True Range", CalcATR, {periodsForCalculation, smoothing}}),
               {.caption = "Average True Range", .place = 1}),
        onMenu(ofPrices({"CCI", "Commodity Channel Index", CalcCCI, {periodsForCalculation}}),
               {.caption = "Commodity Channel Index ",
                .place = 4,
                .selection = MenuSelection::PriceOnly,
                .color = Blue}),
        onMenu(ofPrices(
                   {"CMF",
                    "Chaikin Money Flow",
                    CalcCMF,
                    {periodsForCalculation,
                     fixedAt(smoothing, QVariant::fromValue(qint32(choices::Smoothing::Simple)))}}),
               {.caption = "Chaikin Money Flow", .place = 3, .color = Blue}),
        ofPrices({"DIneg", "Negative directional index", CalcDIneg, {}, SourceFirst, "ADX"}),
        ofPrices({"DIpos", "Positive directional index", CalcDIpos, {}, SourceFirst, "ADX"}),
        {"DSTOC", "Data series stochastic", CalcDSTOC, {periods}},
        onMenu({"EMA", "Exponential Moving Avg", CalcEMA, {periods}},
               {.caption = "Exponential Moving Avg",
                .place = 7,
                .selection = MenuSelection::Required,
                .pane = MenuPane::SelectionOwn}),
        onMenu(ofPrices(
                   {"KLB",
                    "Keltner Band",
                    CalcKLB,
                    {{"EMAPeriods", Number, AsInteger, "Number of periods used to average price."},
                     {"ATRPeriods", Number, AsInteger,
                      "Number of periods used so average true range."},
                     {"ATROffset", Number, AsSingle, "Factor used to offset ATR from the EMA."}}}),
               {.caption = "Keltner Bands", .place = 8, .name = "Keltner", .group = true}),
        onMenu({"LREGm", "Slope of linear regression line", CalcLREGm, {periods, normalize}},
               {.caption = "Linear Regression", .place = 9, .name = "LREG", .group = true}),
        {"LREGe", "Error against regression line", CalcLREGe, {periods, normalize}},
        {"LREGr", "Correlation of linear regression line", CalcLREGr, {periods, normalize}},
        onMenu({"MACD",
                "Moving averages convergence and divergence.",
                CalcMACD,
                {{"Periods1", Number, AsInteger, ShortAverage},
                 {"Periods2", Number, AsInteger, LongAverage},
                 smoothing,
                 {"OutputPercent", YesNo, AsBoolean, "Expresses output as a percent.",
                  ArgumentChoices::YesNo}}},
               {.caption = "MACD Oscillators", .place = 10, .group = true}),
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
        onMenu(ofPrices({"OBV",
                         "Modified on-balance volume",
                         CalcOBV,
                         {{"Periods", Number, AsInteger, "Lookback period used in calculation."}}}),
               {.caption = "On-balance Volume", .place = 11, .color = Black}),
        ofPrices({"PCF",
                  nullptr,
                  CalcPCF,
                  {{"Periods", Number, AsLong, InCalculation},
                   {"RepPrice", Number, AsLong, "Representative period price.",
                    ArgumentChoices::RepPrice}}}),
        // Formulas of PRC carry no Normalize.
        onMenu({"PRC",
                "Percent rate of change",
                CalcPRC,
                {periods, {"Normalize", YesNo, NotPassed, ScaleOutput, ArgumentChoices::YesNo}}},
               {.caption = "Percent Rate of Change",
                .place = 12,
                .selection = MenuSelection::AnySeries}),
        onMenu(ofPrices({"RNG",
                         "High, low or high/low average in a range.",
                         CalcRNG,
                         {fixedAt({"Periods", Number, AsLong, "Lookback range."},
                                  QVariant::fromValue(qint16(20))),
                          {"Option", Number, AsInteger,
                           "Type of value returned (highest high, lowest low or average).",
                           ArgumentChoices::Range}}}),
               {.caption = "Donchian Channels", .place = 5, .name = "Donchian", .group = true}),
        onMenu({"ROC", "Rate of change.", CalcROC, {periods}},
               {.caption = "Rate of Change", .place = 13, .selection = MenuSelection::AnySeries}),
        onMenu(ofPrices({"RSI", "Relative Strength Index", CalcRSI, {periods, normalize}}),
               {.caption = "Relative Strength Index", .place = 14}),
        onMenu(ofPrices({"RVI",
                         "Relative volitility index.",
                         CalcRVI,
                         {{"SDPeriods", Number, AsLong,
                           "Number of periods used to calculate the standard deviation."},
                          {"EMAPeriods", Number, AsLong,
                           "Number of periods used to exponentally smooth the raw RVI values."}}}),
               {.caption = "Relative Volatility Index ", .place = 15, .color = Red}),
        onMenu({"SMA", "Simple Moving Avg", CalcSMA, {periods, offsetType, offsetAmount}},
               {.caption = "Simple Moving Avg",
                .place = 16,
                .selection = MenuSelection::NamedSeries,
                .pane = MenuPane::ByPriceKind}),
        {"SMSD", "Simple Moving Standard Deviation", CalcSMSD, {periods}},
        onMenu(
            ofPrices({"STOC",
                      "Stochastic",
                      CalcSTOC,
                      {{"Periods", Number, AsInteger, "Periods used for %K (the high/low range)."},
                       {"Periods2", Number, AsInteger,
                        "Periods used for %D when inserted from the menu."},
                       {"Periods3", Number, AsInteger,
                        "Periods used for %Ds when inserted from the menu."}}}),
            {.caption = "Stochastic Oscillators", .place = 17, .group = true}),
        ofPrices({"STOR",
                  "Stochastic range.",
                  CalcSTOR,
                  {{"Periods", Number, AsInteger, "Periods used for look back."},
                   {"OutputPercent", YesNo, AsBoolean, AsRatio, ArgumentChoices::YesNo}}}),
        onMenu(ofPrices({"TRIX",
                         "Triple-smoothed Exponential Moving Average ",
                         CalcTRIX,
                         {{"Periods", Number, AsInteger,
                           "Number of periods used to determine range."}}}),
               {.caption = "Triple-smoothed Exp. Mavg", .place = 18, .color = Black}),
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

std::vector<const IndicatorDescriptor *> IndicatorMenuRows()
{
    std::vector<const IndicatorDescriptor *> rows;
    for (const IndicatorDescriptor &row : IndicatorTable())
        if (row.menu)
            rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const auto *a, const auto *b) { return a->menu->place < b->menu->place; });
    return rows;
}

QString IndicatorMenuName(const IndicatorDescriptor &row)
{
    return QString::fromLatin1(row.menu && row.menu->name ? row.menu->name : row.code);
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
