#include "core/PropertyItem.h"

#include "platform/VB.h"

namespace korvale {

void PropertyItem::AddOption(const QString &prompt, const QVariant &value)
{
    auto option = std::make_shared<PropertyOption>();
    option->Prompt = prompt;
    option->Value = value;
    option->Index = Options.Count() + 1;
    Options.Add(option, prompt);
}

std::shared_ptr<PropertyItem> PropertyItem::Clone() const
{
    auto copy = std::make_shared<PropertyItem>(*this);
    copy->Options.Clear();
    for (const auto &entry : Options)
        copy->Options.Add(std::make_shared<PropertyOption>(*entry.value), entry.key);
    return copy;
}

QVariant PropertyItem::SetProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("Value"))
        Value = value;
    else if (name == QLatin1String("Name"))
        Name = vb::CStr(value);
    else if (name == QLatin1String("Caption"))
        Caption = vb::CStr(value);
    else if (name == QLatin1String("Description"))
        Description = vb::CStr(value);
    else if (name == QLatin1String("DataType"))
        DataType = value.toInt();
    else if (name == QLatin1String("Attributes"))
        Attributes = long(value.toLongLong());
    else if (name == QLatin1String("Index"))
        Index = value.toInt();
    else if (name == QLatin1String("Id"))
        Id = value.toLongLong();
    else if (name == QLatin1String("Dirty"))
        Dirty = value.toBool();
    else if (name == QLatin1String("ReadOnly"))
        ReadOnly = value.toBool();
    else if (name == QLatin1String("Marked"))
        Marked = value.toBool();
    else if (name == QLatin1String("Marked2"))
        Marked2 = value.toBool();
    return {};
}

std::shared_ptr<PropertyItem> NewPropertyItem(const QString &name, int dataType,
                                              const QVariant &value, const QString &description)
{
    auto item = std::make_shared<PropertyItem>();
    item->Name = name;
    item->DataType = dataType;
    item->Value = value;
    item->Description = description;
    return item;
}

PropertyItem &AddPropertyItem(PropertyItems &sheet, const QString &name, int dataType,
                              const QVariant &value, const QString &description, bool readOnly)
{
    auto item = NewPropertyItem(name, dataType, value, description);
    item->ReadOnly = readOnly;
    sheet.Add(item, name);
    return *item;
}

PropertyItemsPtr CloneItems(const PropertyItems &items)
{
    auto copy = std::make_shared<PropertyItems>();
    for (const auto &entry : items) {
        auto item = entry.value->Clone();
        if (const PropertyItemsPtr nested = ItemsFromVariant(item->Value))
            item->Value = ItemsToVariant(CloneItems(*nested));
        copy->Add(item, entry.key);
    }
    return copy;
}

QVariant ItemsToVariant(PropertyItemsPtr items)
{
    return QVariant::fromValue(std::move(items));
}

PropertyItemsPtr ItemsFromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<PropertyItemsPtr>())
        return nullptr;
    return value.value<PropertyItemsPtr>();
}

bool SamePropertyValue(const QVariant &a, const QVariant &b)
{
    const PropertyItemsPtr nestedA = ItemsFromVariant(a);
    const PropertyItemsPtr nestedB = ItemsFromVariant(b);
    if (nestedA || nestedB)
        return nestedA == nestedB;
    return vb::CStr(a) == vb::CStr(b);
}

} // namespace korvale
