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

QList<StrategyChoice> currentViewStrategies()
{
    const Globals &g = G();
    const View *view = CurrentViewOrNull();
    if (!g.StrategyCatalog || !view)
        return {};
    return g.StrategyCatalog->Strategies(*view);
}

qint16 toInteger(const QVariant &value)
{
    const std::optional<qint16> number = vb::ToInteger(value);
    if (!number)
        throw Error(ErrorNumber::TypeMismatch, vb::ConversionError(value));
    return *number;
}

} // namespace

PropertyItems FollowItem::GetProperties()
{
    try {
        PropertyItems sheet;
        AddPropertyItem(sheet, QStringLiteral("Symbol"), PropertyType::Text, Symbol, {}, true);
        PropertyItem &flag = AddPropertyItem(sheet, QStringLiteral("Flag"), PropertyType::YesNo,
                                             Flag, QStringLiteral("Sets alert flag for symbol."));
        flag.Marked = true;
        flag.AddOption(QStringLiteral("True"), true);
        flag.AddOption(QStringLiteral("False"), false);
        AddPropertyItem(sheet, QStringLiteral("Name"), PropertyType::Text, symbolRecord().Name());
        PropertyItem &rating =
            AddPropertyItem(sheet, QStringLiteral("Rating"), PropertyType::Choice, Rating);
        rating.AddOption(QStringLiteral("Positive"), 1);
        rating.AddOption(QStringLiteral("Neutral"), 2);
        rating.AddOption(QStringLiteral("Negative"), 3);
        AddPropertyItem(sheet, QStringLiteral("Description"), PropertyType::LongText, m_description,
                        QStringLiteral("Description."));
        AddPropertyItem(sheet, QStringLiteral("Comments"), PropertyType::LongText, Comments,
                        QStringLiteral("General commentary."));
        PropertyItem &exclude =
            AddPropertyItem(sheet, QStringLiteral("Exclude"), PropertyType::YesNo, Exclude,
                            QStringLiteral("Exclude item when backtesting?"));
        exclude.AddOption(QStringLiteral("Yes"), true);
        exclude.AddOption(QStringLiteral("No"), false);
        PropertyItem &strategy = AddPropertyItem(
            sheet, QStringLiteral("PrefStrategy"), PropertyType::ChoiceWithEmpty, PrefStrategyId,
            QStringLiteral("Preferred strategy used when updating current signals."));
        strategy.AddOption({}, 0);
        // Options are keyed by prompt: of strategies sharing a name, the first is offered.
        for (const StrategyChoice &choice : currentViewStrategies())
            if (!strategy.Options.Contains(choice.Name))
                strategy.AddOption(choice.Name, choice.RecId);
        AddPropertyItem(sheet, QStringLiteral("EarningsDate"), PropertyType::Date, EarningsDate(),
                        {}, true);

        if (!UserProperties)
            UserProperties = buildUserProperties();
        for (const auto &entry : *UserProperties) {
            const QString &name = entry.value->Name;
            if (sheet.Contains(name)) {
                MsgBoxShow(
                    QStringLiteral("There is more than one FollowItem property with the name ") +
                        name +
                        QStringLiteral(
                            ".  Remove or rename this property in the Custom Properties list."),
                    MsgBox::Exclamation);
                continue;
            }
            sheet.Add(entry.value, name);
        }
        return sheet;
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
        return {};
    }
}

PropertyItemsPtr FollowItem::buildUserProperties() const
{
    auto copies = std::make_shared<PropertyItems>();
    const FollowList *list = G().FollowList.get();
    if (!list)
        return copies;
    for (const auto &entry : *list->UserProperties) {
        auto copy = entry.value->Clone();
        copy->Value = ReadUserPropertyValue(copy->Id, RecId);
        copies->Add(copy, copy->Name);
    }
    return copies;
}

void FollowItem::SetProperties(const PropertyItems &items)
{
    PropertySheet::SetProperties(items);
    m_dirty = false;
}

QVariant FollowItem::SetProperty(const QString &name, const QVariant &value)
{
    try {
        if (name == QLatin1String("Symbol"))
            Symbol = vb::CString(value);
        else if (name == QLatin1String("Name"))
            symbolRecord().SetProperty(name, value);
        else if (name == QLatin1String("Description"))
            m_description = vb::CString(value);
        else if (name == QLatin1String("Comments"))
            Comments = vb::CString(value);
        else if (name == QLatin1String("Rating"))
            Rating = toInteger(value);
        else if (name == QLatin1String("PrefStrategy"))
            PrefStrategyId = vb::CLng(value);
        else if (name == QLatin1String("Exclude"))
            Exclude = vb::CBool(value);
        else if (name == QLatin1String("Flag"))
            Flag = vb::CBool(value);
        else if (name == QLatin1String("Tag"))
            Tag = vb::CString(value);
        else if (name == QLatin1String("EarningsDate"))
            symbolRecord().SetProperty(
                name, vb::CDate(value)); // converted here so that a bad date changes nothing
        else
            setUserProperty(name, value);
        m_dirty = true;
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
    }
    return {};
}

void FollowItem::setUserProperty(const QString &name, const QVariant &value)
{
    // The copies come with the item's first sheet; before that there is nothing to set.
    if (!UserProperties)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    for (const auto &entry : *UserProperties)
        if (entry.value->Name == name) {
            entry.value->Value = value;
            return;
        }
}

} // namespace korvale
