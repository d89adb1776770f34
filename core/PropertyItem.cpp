/*
 * Builds, copies, edits and compares property items. NewPropertyItem makes a bare item, and
 * AddPropertyItem also puts it in a sheet under its name. An item's value can itself be a
 * collection, wrapped by ItemsToVariant and recognised by ItemsFromVariant; CloneItems and
 * SamePropertyValue use the latter to tell nested values from plain ones. Items and options are
 * held by shared pointers, so copies are separate only where they are made anew.
 */
#include "core/PropertyItem.h"

#include "core/PropertyTable.h"
#include "platform/VB.h"

namespace korvale {

void PropertyItem::AddOption(const QString &prompt, const QVariant &value)
{
    auto option = std::make_shared<PropertyOption>();
    option->Prompt = prompt;
    option->Value = value;
    // Read before the option goes in, so it counts the earlier ones: with two present, the new one
    // gets 3.
    option->Index = Options.Count() + 1;
    Options.Add(option, prompt);
}

std::shared_ptr<PropertyItem> PropertyItem::Clone() const
{
    auto copy = std::make_shared<PropertyItem>(*this);
    // The copied collection points to the original's options; each is made anew so that changing
    // one item's option doesn't reach the other.
    copy->Options.Clear();
    for (const auto &entry : Options)
        copy->Options.Add(std::make_shared<PropertyOption>(*entry.value), entry.key);
    return copy;
}

QVariant PropertyItem::SetProperty(const QString &name, const QVariant &value)
{
    using Item = PropertyItem;
    const auto flag = [](bool Item::*field) {
        return [field](Item &item, const QVariant &value) { item.*field = value.toBool(); };
    };
    const auto text = [](QString Item::*field) {
        return [field](Item &item, const QVariant &value) { item.*field = vb::CStr(value); };
    };
    // Built at the first call and shared by all items, so the setters capture only a member
    // pointer and get the item as an argument. Dirty is a row here, so the table must not mark it:
    // under AfterSet, storing false would end as true.
    static const PropertyTable<Item> fields{
        .Rows = {{.Name = QStringLiteral("Value"),
                  .Set = [](Item &item, const QVariant &value) { item.Value = value; }},
                 {.Name = QStringLiteral("Name"), .Set = text(&Item::Name)},
                 {.Name = QStringLiteral("Caption"), .Set = text(&Item::Caption)},
                 {.Name = QStringLiteral("Description"), .Set = text(&Item::Description)},
                 {.Name = QStringLiteral("DataType"),
                  .Set = [](Item &item, const QVariant &value) { item.DataType = value.toInt(); }},
                 {.Name = QStringLiteral("Attributes"),
                  .Set = [](Item &item,
                            const QVariant &value) { item.Attributes = long(value.toLongLong()); }},
                 {.Name = QStringLiteral("Index"),
                  .Set = [](Item &item, const QVariant &value) { item.Index = value.toInt(); }},
                 {.Name = QStringLiteral("Id"),
                  .Set = [](Item &item, const QVariant &value) { item.Id = value.toLongLong(); }},
                 {.Name = QStringLiteral("Dirty"), .Set = flag(&Item::Dirty)},
                 {.Name = QStringLiteral("ReadOnly"), .Set = flag(&Item::ReadOnly)},
                 {.Name = QStringLiteral("Marked"), .Set = flag(&Item::Marked)},
                 {.Name = QStringLiteral("Marked2"), .Set = flag(&Item::Marked2)}},
        .Dirty = DirtyRule::Never};
    fields.Set(*this, name, value);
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
        // Clone leaves a nested collection shared, so it is copied here in turn, to any depth; a
        // collection that contained itself would never end.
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
    // The type must match exactly; a value holding a null pointer passes this check and also gives
    // null.
    if (value.metaType() != QMetaType::fromType<PropertyItemsPtr>())
        return nullptr;
    return value.value<PropertyItemsPtr>();
}

bool SamePropertyValue(const QVariant &a, const QVariant &b)
{
    const PropertyItemsPtr nestedA = ItemsFromVariant(a);
    const PropertyItemsPtr nestedB = ItemsFromVariant(b);
    // Identity counts, not content: a collection and its CloneItems copy differ, as do a
    // collection and a plain value.
    if (nestedA || nestedB)
        return nestedA == nestedB;
    return vb::CStr(a) == vb::CStr(b);
}

} // namespace korvale
