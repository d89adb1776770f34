#include "annotations/Filter.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Globals.h"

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
    auto rows = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT DISTINCT p.\"Index\", p.\"Name\", p.\"Type\", v.\"Value\" "
                       "FROM \"UserProperty\" AS p "
                       "INNER JOIN \"UserPropertyValue\" AS v ON p.\"Id\" = v.\"PropertyId\" "
                       "WHERE p.\"UserId\" = ? AND p.\"ObjectClassName\" = ? "
                       "ORDER BY 1, 2, 4"),
        {G().CurrentUserId, QStringLiteral("FollowItem")});
    if (!rows)
        return;
    auto items = std::make_shared<PropertyItems>();
    while (rows->next()) {
        const QString name = rows->value(1).toString();
        if (!items->Contains(name)) {
            PropertyItem &item = AddPropertyItem(*items, name, rows->value(2).toInt(), All);
            item.AddOption(All, All);
            item.AddOption(QString(), QString());
        }
        PropertyItem &item = *items->Item(name);
        // Each value is offered once: the fixed options stand for an empty value and "<All>",
        // and options are told apart without letter case.
        const QString value = rows->value(3).toString();
        if (!value.isEmpty() && !item.Options.Contains(value))
            item.AddOption(value, value);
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
