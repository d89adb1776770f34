#include "annotations/Filter.h"

#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "core/UserProperties.h"

namespace korvale {

namespace {

const QString All = QStringLiteral("<All>");

} // namespace

PropertyItems Filter::GetProperties()
{
    if (!PropertyFilter)
        Read();
    return PropertyFilter ? *PropertyFilter : PropertyItems();
}

void Filter::Read()
{
    PropertyFilter.reset();
    auto items = std::make_shared<PropertyItems>();
    for (const auto &stored : ReadStoredUserPropertyValues(QStringLiteral("FollowItem"))) {
        if (!items->Contains(stored.name)) {
            PropertyItem &item = AddPropertyItem(*items, stored.name, stored.dataType, All);
            item.AddOption(All, All);
            item.AddOption(QString(), QString());
        }
        PropertyItem &item = *items->Item(stored.name);
        // Each value is offered once: the fixed options stand for an empty value and "<All>",
        // and options are told apart without letter case.
        if (!stored.value.isEmpty() && !item.Options.Contains(stored.value))
            item.AddOption(stored.value, stored.value);
    }
    if (!items->IsEmpty())
        PropertyFilter = items;
}

QVariant Filter::SetProperty(const QString &name, const QVariant &value)
{
    if (PropertyFilter)
        for (const auto &entry : *PropertyFilter)
            if (entry.value->Name == name) {
                entry.value->Value = value;
                break;
            }
    return {};
}

bool Filter::InFilteredList(const QString &symbol) const
{
    const FollowList *list = G().FollowList.get();
    const auto item = list ? list->Item(symbol) : nullptr;
    return item && item->Filtered;
}

bool Filter::Shows(const FollowItem &item) const
{
    return !FilterOn || item.Filtered;
}

QString Filter::FolderText(const QString &caption) const
{
    return FilterOn ? caption + QStringLiteral(" - Filtered") : caption;
}

Filter &GlobalFilter()
{
    Globals &g = G();
    if (!g.Filter)
        g.Filter = std::make_shared<Filter>();
    return *g.Filter;
}

} // namespace korvale
