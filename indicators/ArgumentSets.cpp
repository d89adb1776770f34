#include "indicators/ArgumentSets.h"

#include "core/Globals.h"
#include "indicators/DSFunctions.h"
#include "indicators/IndicatorChoices.h"
#include "indicators/IndicatorTable.h"
#include "market/DSCollection.h"
#include "market/View.h"

#include <type_traits>

namespace korvale {

namespace {

// The options of one list of choices, each storing its code in the code's own type.
template <typename Code, std::size_t N>
void addOptions(PropertyItem &item, const choices::Option<Code> (&options)[N])
{
    for (const choices::Option<Code> &option : options)
        item.AddOption(QString::fromLatin1(option.prompt),
                       QVariant::fromValue(std::underlying_type_t<Code>(option.code)));
}

void addChoices(PropertyItem &item, ArgumentChoices choices)
{
    switch (choices) {
    case ArgumentChoices::None:
        break;
    case ArgumentChoices::YesNo:
        item.AddOption(QStringLiteral("Yes"), true);
        item.AddOption(QStringLiteral("No"), false);
        break;
    case ArgumentChoices::Smoothing:
        addOptions(item, choices::SmoothingOptions);
        break;
    case ArgumentChoices::Offset:
        addOptions(item, choices::OffsetOptions);
        break;
    case ArgumentChoices::Operation:
        addOptions(item, choices::OperationOptions);
        break;
    case ArgumentChoices::RepPrice:
        addOptions(item, choices::RepPriceOptions);
        break;
    case ArgumentChoices::Range:
        addOptions(item, choices::RangeOptions);
        break;
    case ArgumentChoices::ViewSeries:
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
    const IndicatorDescriptor *row = FindIndicator(code);
    if (!row)
        return nullptr;
    const IndicatorDescriptor &set = ArgumentsRow(*row);
    if (set.arguments.empty())
        return nullptr;
    const QString setCode = QString::fromLatin1(set.code);
    auto items = std::make_shared<PropertyItems>();
    for (const IndicatorArgument &argument : set.arguments) {
        const QString name = QString::fromLatin1(argument.name);
        const QVariant value = argument.fixed.isValid()
                                   ? argument.fixed
                                   : catalogue.Item(setCode)->PropertyValue(name);
        PropertyItem &item =
            AddPropertyItem(*items, name, argument.type, value, QString::fromLatin1(argument.help));
        addChoices(item, argument.choices);
    }
    return items;
}

} // namespace korvale
