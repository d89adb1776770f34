/*
 * Builds property items and their option lists; an item is made first, can then be given options,
 * and goes into a sheet under its own name.
 */
#include "market/PropertySheet.h"

namespace korvale {

std::shared_ptr<PropertyItem> MakeProperty(const QString &name, int dataType, const QVariant &value,
                                           const QString &description)
{
    auto item = std::make_shared<PropertyItem>();
    item->Name = name;
    item->DataType = dataType;
    item->Value = value;
    item->Description = description;
    return item;
}

void AddOption(PropertyItem &item, const QString &prompt, const QVariant &value)
{
    auto option = std::make_shared<PropertyOption>();
    option->Prompt = prompt;
    option->Value = value;
    // Counted before the option is added, so indexes run from 1: the third option finds two stored
    // and gets 3.
    option->Index = item.Options.Count() + 1;
    item.Options.Add(option, prompt);
}

void AddProperty(PropertyItems &items, const std::shared_ptr<PropertyItem> &item)
{
    items.Add(item, item->Name);
}

} // namespace korvale
