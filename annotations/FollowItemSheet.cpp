/*
 * Describes a follow item's property sheet as one shared table of rows, each with functions that
 * read or set one property on the item handed to them. A name the rows do not know goes to
 * setUserProperty, and addUserProperties appends the user's own properties to a sheet. Those are
 * per-item copies kept in UserProperties, made with the first sheet and made anew after the list's
 * definitions change, so setUserProperty needs a sheet to have been built before. The name and the
 * earnings date are not the item's own: they pass through to its Symbol record.
 */
#include "annotations/FollowItem.h"

#include "annotations/FollowList.h"
#include "annotations/StrategyCatalog.h"
#include "core/Globals.h"
#include "core/UserProperties.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VBConvert.h"

// The property sheet of a follow item: its fixed properties and the user's own.
namespace korvale {

namespace {

// Kept out of the static table below, because the current view can change after that is built.
// With no catalogue or no current view the result is empty, and PrefStrategy offers just its empty
// choice.
QList<StrategyChoice> currentViewStrategies()
{
    const Globals &g = G();
    const View *view = CurrentViewOrNull();
    if (!g.StrategyCatalog || !view)
        return {};
    return g.StrategyCatalog->Strategies(*view);
}

} // namespace

const PropertyTable<FollowItem> &FollowItem::Properties() const
{
    using Row = PropertyRow<FollowItem>;
    // The field is captured by value because these functions live on in the static table. The
    // conversion comes before the assignment, so a value that can't be converted leaves the field
    // alone.
    const auto text = [](QString FollowItem::*field) {
        return
            [field](FollowItem &item, const QVariant &value) { item.*field = vb::CString(value); };
    };
    // Built at the first call and shared by all items, so a row may hold nothing that belongs to
    // one item. Tag has no Get: it can be set by name but is not shown on the sheet.
    static const PropertyTable<FollowItem> table{
        .Rows = {Row{.Name = QStringLiteral("Symbol"),
                     .Get = [](FollowItem &item) -> QVariant { return item.Symbol; },
                     .Set = text(&FollowItem::Symbol),
                     .ReadOnly = true},
                 Row{.Name = QStringLiteral("Flag"),
                     .Type = PropertyType::YesNo,
                     .Help = QStringLiteral("Sets alert flag for symbol."),
                     .Get = [](FollowItem &item) -> QVariant { return item.Flag; },
                     .Set = [](FollowItem &item,
                               const QVariant &value) { item.Flag = vb::CBool(value); },
                     .Options = TrueFalseChoices(),
                     .Marked = true},
                 Row{.Name = QStringLiteral("Name"),
                     .Get = [](FollowItem &item) { return item.symbolRecord().Name(); },
                     .Set =
                         [](FollowItem &item, const QVariant &value) {
                             // Without a Symbol record the error is raised before anything is set.
                             // A changed record is written by FollowItem::Save, ahead of the
                             // item's own row.
                             item.symbolRecord().SetProperty(QStringLiteral("Name"), value);
                         }},
                 Row{.Name = QStringLiteral("Rating"),
                     .Type = PropertyType::Choice,
                     .Get = [](FollowItem &item) -> QVariant { return item.Rating; },
                     .Set = [](FollowItem &item,
                               const QVariant &value) { item.Rating = vb::CInt(value); },
                     .Options = {{QStringLiteral("Positive"), 1},
                                 {QStringLiteral("Neutral"), 2},
                                 {QStringLiteral("Negative"), 3}}},
                 Row{.Name = QStringLiteral("Description"),
                     .Type = PropertyType::LongText,
                     .Help = QStringLiteral("Description."),
                     .Get = [](FollowItem &item) -> QVariant { return item.m_description; },
                     .Set = text(&FollowItem::m_description)},
                 Row{.Name = QStringLiteral("Comments"),
                     .Type = PropertyType::LongText,
                     .Help = QStringLiteral("General commentary."),
                     .Get = [](FollowItem &item) -> QVariant { return item.Comments; },
                     .Set = text(&FollowItem::Comments)},
                 Row{.Name = QStringLiteral("Exclude"),
                     .Type = PropertyType::YesNo,
                     .Help = QStringLiteral("Exclude item when backtesting?"),
                     .Get = [](FollowItem &item) -> QVariant { return item.Exclude; },
                     .Set = [](FollowItem &item,
                               const QVariant &value) { item.Exclude = vb::CBool(value); },
                     .Options = YesNoChoices()},
                 Row{.Name = QStringLiteral("PrefStrategy"),
                     .Type = PropertyType::ChoiceWithEmpty,
                     .Help =
                         QStringLiteral("Preferred strategy used when updating current signals."),
                     .Get = [](FollowItem &item) -> QVariant { return item.PrefStrategyId; },
                     .Set = [](FollowItem &item,
                               const QVariant &value) { item.PrefStrategyId = vb::CLng(value); },
                     .Options = {{QString(), 0}},
                     // Options are keyed by prompt: of strategies sharing a name, the first is
                     // offered.
                     .Shape =
                         [](FollowItem &, PropertyItem &strategy) {
                             // For strategies Trend with id 4, Gap with 7 and a second Trend with
                             // 9, the choices are empty for 0, Trend for 4 and Gap for 7; id 9
                             // can't be picked.
                             for (const StrategyChoice &choice : currentViewStrategies())
                                 if (!strategy.Options.Contains(choice.Name))
                                     strategy.AddOption(choice.Name, choice.RecId);
                         }},
                 Row{.Name = QStringLiteral("EarningsDate"),
                     .Type = PropertyType::Date,
                     .Get = [](FollowItem &item) -> QVariant { return item.EarningsDate(); },
                     // Converted here so that a bad date changes nothing.
                     .Set =
                         [](FollowItem &item, const QVariant &value) {
                             item.symbolRecord().SetProperty(QStringLiteral("EarningsDate"),
                                                             vb::CDate(value));
                         },
                     .ReadOnly = true},
                 Row{.Name = QStringLiteral("Tag"), .Set = text(&FollowItem::Tag)}},
        .More = [](FollowItem &item, PropertyItems &sheet) { item.addUserProperties(sheet); },
        .Other = [](FollowItem &item, const QString &name,
                    const QVariant &value) { item.setUserProperty(name, value); },
        .ShowErrors = MsgBox::Exclamation,
        .LoadClearsDirty = true};
    return table;
}

void FollowItem::addUserProperties(PropertyItems &sheet)
{
    // Null at the first sheet and after FollowList::setDefinitions has reset it. Building this
    // late spares the value queries for items whose sheet is not asked for.
    if (!UserProperties)
        UserProperties = buildUserProperties();
    for (const auto &entry : *UserProperties) {
        const QString &name = entry.value->Name;
        // A property left out here, such as a user's own one called Rating, stays in
        // UserProperties with its value, and Save still passes it on to be stored.
        if (sheet.Contains(name)) {
            MsgBoxShow(QStringLiteral("There is more than one FollowItem property with the name ") +
                           name +
                           QStringLiteral(
                               ".  Remove or rename this property in the Custom Properties list."),
                       MsgBox::Exclamation);
            continue;
        }
        sheet.Add(entry.value, name);
    }
}

PropertyItemsPtr FollowItem::buildUserProperties() const
{
    auto copies = std::make_shared<PropertyItems>();
    const FollowList *list = G().FollowList.get();
    if (!list)
        return copies;
    for (const auto &entry : *list->UserProperties) {
        // The value sits in the property itself, so without a clone the items would share one
        // value.
        auto copy = entry.value->Clone();
        copy->Value = ReadUserPropertyValue(copy->Id, RecId);
        copies->Add(copy, copy->Name);
    }
    return copies;
}

void FollowItem::setUserProperty(const QString &name, const QVariant &value)
{
    // The copies come with the item's first sheet; before that there is nothing to set.
    if (!UserProperties)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    for (const auto &entry : *UserProperties)
        if (entry.value->Name == name) {
            // Kept as given, without the conversion that the fixed rows make; it reaches the
            // database with the next Save.
            entry.value->Value = value;
            return;
        }
}

} // namespace korvale
