#include "indicators/ArgumentSets.h"

#include "core/Globals.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/View.h"

#include <vector>

namespace korvale {

namespace {

// The allowed values an argument offers.
enum class Choices
{
    None,
    YesNo,
    Smoothing,
    OffsetType,
    Operation,
    RepPrice,
    RangeOption,
    ViewSeries
};

struct Argument
{
    const char *name;
    int type;
    const char *description;
    Choices choices = Choices::None;
    // A value the set always shows instead of the entry's current one.
    QVariant fixed = {};
};

struct ArgumentSet
{
    const char *code; // the catalogue entry whose current values fill the set
    std::vector<Argument> arguments;
};

constexpr int Text = PropertyType::Text;
constexpr int Number = PropertyType::Number;
constexpr int YesNo = PropertyType::YesNo;

constexpr char ForCalculation[] = "Number of periods used for calculation.";
constexpr char InCalculation[] = "Number of periods used in calculation.";
constexpr char SmoothingType[] = "Type of average used for smoothing data.";
constexpr char ScaleOutput[] = "Scale output to plus/minus 3 sigmas?";
constexpr char AsRatio[] = "Expresses output as a ratio.";
constexpr char OffsetMethod[] =
    "Method used to calculate the amount of offset from the moving average.";
constexpr char OffsetAmount[] = "Amount data point is offset from the moving average.";
constexpr char ShortAverage[] = "Number of periods in the short moving average.";
constexpr char LongAverage[] = "Number of periods in the long moving average.";

std::vector<Argument> regression()
{
    return {{"Periods", Number, InCalculation}, {"Normalize", YesNo, ScaleOutput, Choices::YesNo}};
}

const std::vector<ArgumentSet> &argumentSets()
{
    static const std::vector<ArgumentSet> sets = {
        {"Scripted",
         {{"CommandString", PropertyType::LongText,
           "Command string to run that produces the indicator data series."}}},
        {"ADX", {{"Periods", Number, ForCalculation}}},
        {"ATR",
         {{"Periods", Number, ForCalculation},
          {"Smoothing", Number, SmoothingType, Choices::Smoothing}}},
        {"Bollinger Bands",
         {{"Periods", Number, InCalculation},
          {"OffsetType", PropertyType::Choice, OffsetMethod, Choices::OffsetType,
           QVariant::fromValue(qint16(1))},
          {"OffsetAmount", Number, OffsetAmount}}},
        {"CCI", {{"Periods", Number, ForCalculation}}},
        {"CMF",
         {{"Periods", Number, ForCalculation},
          {"Smoothing", Number, SmoothingType, Choices::Smoothing,
           QVariant::fromValue(qint32(1))}}},
        {"DSTOC", {{"Periods", Number, InCalculation}}},
        {"EMA", {{"Periods", Number, InCalculation}}},
        {"KLB",
         {{"EMAPeriods", Number, "Number of periods used to average price."},
          {"ATRPeriods", Number, "Number of periods used so average true range."},
          {"ATROffset", Number, "Factor used to offset ATR from the EMA."}}},
        {"LREGm", regression()},
        {"LREGe", regression()},
        {"LREGr", regression()},
        {"MACD",
         {{"Periods1", Number, ShortAverage},
          {"Periods2", Number, LongAverage},
          {"Smoothing", Number, SmoothingType, Choices::Smoothing},
          {"OutputPercent", YesNo, "Expresses output as a percent.", Choices::YesNo}}},
        {"MACDh",
         {{"Periods1", Number, ShortAverage},
          {"Periods2", Number, LongAverage},
          {"Periods3", Number, "Number of periods in the signal moving average."},
          {"Smoothing", Number, SmoothingType, Choices::Smoothing},
          {"OutputPercent", YesNo, AsRatio, Choices::YesNo}}},
        {"MOPR",
         {{"DataSeries1", Text, "Formula of first data series in the operation.",
           Choices::ViewSeries},
          {"DataSeries2", Text, "Formula of second data series in the operation.",
           Choices::ViewSeries},
          {"Operation", Number, "Operation to be performed on the first data series by the second.",
           Choices::Operation}}},
        {"OBV", {{"Periods", Number, "Lookback period used in calculation."}}},
        {"PCF",
         {{"Periods", Number, InCalculation},
          {"RepPrice", Number, "Representative period price.", Choices::RepPrice}}},
        {"PRC",
         {{"Periods", Number, InCalculation}, {"Normalize", YesNo, ScaleOutput, Choices::YesNo}}},
        {"RNG",
         {{"Periods", Number, "Lookback range.", Choices::None, QVariant::fromValue(qint16(20))},
          {"Option", Number, "Type of value returned (highest high, lowest low or average).",
           Choices::RangeOption}}},
        {"ROC", {{"Periods", Number, InCalculation}}},
        {"RSI",
         {{"Periods", Number, InCalculation}, {"Normalize", YesNo, ScaleOutput, Choices::YesNo}}},
        {"RVI",
         {{"SDPeriods", Number, "Number of periods used to calculate the standard deviation."},
          {"EMAPeriods", Number,
           "Number of periods used to exponentally smooth the raw RVI values."}}},
        {"SMA",
         {{"Periods", Number, InCalculation},
          {"OffsetType", PropertyType::Choice, OffsetMethod, Choices::OffsetType},
          {"OffsetAmount", Number, OffsetAmount}}},
        {"SMSD", {{"Periods", Number, InCalculation}}},
        {"STOC",
         {{"Periods", Number, "Periods used for %K (the high/low range)."},
          {"Periods2", Number, "Periods used for %D when inserted from the menu."},
          {"Periods3", Number, "Periods used for %Ds when inserted from the menu."}}},
        {"STOR",
         {{"Periods", Number, "Periods used for look back."},
          {"OutputPercent", YesNo, AsRatio, Choices::YesNo}}},
        {"TRIX", {{"Periods", Number, "Number of periods used to determine range."}}},
    };
    return sets;
}

template <typename T>
void addOptions(PropertyItem &item, std::initializer_list<std::pair<const char *, int>> options)
{
    for (const auto &[prompt, value] : options)
        item.AddOption(QString::fromLatin1(prompt), QVariant::fromValue(T(value)));
}

void addChoices(PropertyItem &item, Choices choices)
{
    switch (choices) {
    case Choices::None:
        break;
    case Choices::YesNo:
        item.AddOption(QStringLiteral("Yes"), true);
        item.AddOption(QStringLiteral("No"), false);
        break;
    case Choices::Smoothing:
        addOptions<qint32>(item, {{"Simple", 1}, {"Exponential", 2}});
        break;
    case Choices::OffsetType:
        addOptions<qint16>(item, {{"None", 0}, {"Percent", 1}, {"StdDev", 2}});
        break;
    case Choices::Operation:
        addOptions<qint32>(item, {{"Subtract", 0}, {"Add", 1}, {"Divide", 2}, {"Multiple", 3}});
        break;
    case Choices::RepPrice:
        addOptions<qint32>(
            item,
            {{"Open", 1}, {"Close", 0}, {"High", 2}, {"Low", 3}, {"Average", 4}, {"Middle", 5}});
        break;
    case Choices::RangeOption:
        addOptions<qint16>(item, {{"Highest high", 0}, {"Lowest low", 1}, {"Average", 2}});
        break;
    case Choices::ViewSeries:
        if (const View *view = CurrentViewOrNull())
            for (const auto &entry : *view->DSCollection)
                // Options are keyed by prompt: a second series of the same name is not offered.
                if (!item.Options.Contains(entry.value->Name()))
                    item.AddOption(entry.value->Name(), entry.value->Formula);
        break;
    }
}

} // namespace

PropertyItemsPtr BuildArgumentSet(const DSFunctions &catalogue, const QString &code)
{
    const QString setCode = code == QLatin1String("DIneg") || code == QLatin1String("DIpos")
                                ? QStringLiteral("ADX")
                                : code;
    for (const ArgumentSet &set : argumentSets()) {
        if (setCode != QLatin1String(set.code))
            continue;
        auto items = std::make_shared<PropertyItems>();
        for (const Argument &argument : set.arguments) {
            const QString name = QString::fromLatin1(argument.name);
            const QVariant value = argument.fixed.isValid()
                                       ? argument.fixed
                                       : catalogue.Item(setCode)->PropertyValue(name);
            PropertyItem &item = AddPropertyItem(*items, name, argument.type, value,
                                                 QString::fromLatin1(argument.description));
            addChoices(item, argument.choices);
        }
        return items;
    }
    return nullptr;
}

} // namespace korvale
