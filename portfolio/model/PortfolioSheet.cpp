// A portfolio's property sheet: its built-in properties and the user's own of class
// "Portfolio". A change in the grid is stored at once.
#include "portfolio/model/Portfolio.h"

#include "core/Globals.h"
#include "core/UserProperties.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VBConvert.h"
#include "portfolio/model/Portfolios.h"

namespace korvale {

namespace {

// The user's definitions of Portfolio properties, each a copy with this portfolio's value.
PropertyItemsPtr customValues(qint32 recId)
{
    auto copies = std::make_shared<PropertyItems>();
    const Globals *g = GlobalsOrNull();
    if (!g || !g->Portfolios)
        return copies;
    for (const auto &entry : *g->Portfolios->UserProperties) {
        auto copy = entry.value->Clone();
        copy->Value = ReadUserPropertyValue(copy->Id, recId);
        copies->Add(copy, copy->Name);
    }
    return copies;
}

} // namespace

PropertyItems Portfolio::GetProperties()
{
    try {
        PropertyItems sheet;
        AddPropertyItem(sheet, QStringLiteral("Name"), PropertyType::Text, m_name,
                        QStringLiteral("Unique name."));
        AddPropertyItem(sheet, QStringLiteral("Description"), PropertyType::LongText, m_description,
                        QStringLiteral("Brief description of the portfolio."));
        PropertyItem &isProtected =
            AddPropertyItem(sheet, QStringLiteral("Protected"), PropertyType::YesNo, Protected,
                            QStringLiteral("Prevents use of the portfolio for back testing."));
        isProtected.AddOption(QStringLiteral("True"), true);
        isProtected.AddOption(QStringLiteral("False"), false);
        PropertyItem &method =
            AddPropertyItem(sheet, QStringLiteral("SummaryMethod"), PropertyType::Number,
                            SummaryMethod, QStringLiteral("method used to summarized positions."));
        method.Marked2 = true;
        method.AddOption(QStringLiteral("Average Peformance"), 0);
        method.AddOption(QStringLiteral("Weighed Performance"), 1);
        PropertyItem &type =
            AddPropertyItem(sheet, QStringLiteral("SummaryType"), PropertyType::Number, SummaryType,
                            QStringLiteral("Prices used to summarized positions."));
        type.AddOption(QStringLiteral("Adjusted Prices"), 0);
        type.AddOption(QStringLiteral("Actual Prices"), 1);
        AddPropertyItem(sheet, QStringLiteral("Tag"), PropertyType::Text, Tag);

        const Globals *g = GlobalsOrNull();
        if (!UserProperties && g && g->Portfolios && !g->Portfolios->UserProperties->IsEmpty())
            UserProperties = customValues(RecId);
        if (UserProperties)
            for (const auto &entry : *UserProperties) {
                const QString &name = entry.value->Name;
                if (sheet.Contains(name)) {
                    MsgBoxShow(QStringLiteral("There is more than one Portfolio property with the "
                                              "name ") +
                               name +
                               QStringLiteral(".  Remove or rename this property in the Custom "
                                              "Properties list."));
                    continue;
                }
                sheet.Add(entry.value, name);
            }
        return sheet;
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        return {};
    }
}

void Portfolio::SetProperties(const PropertyItems &items)
{
    PropertySheet::SetProperties(items);
    m_dirty = false;
}

QVariant Portfolio::SetProperty(const QString &name, const QVariant &value)
{
    try {
        if (name == QLatin1String("Name"))
            SetName(vb::CString(value));
        else if (name == QLatin1String("Description"))
            m_description = vb::CString(value);
        else if (name == QLatin1String("Protected"))
            Protected = vb::CBool(value);
        else if (name == QLatin1String("SummaryMethod"))
            SummaryMethod = vb::CLng(value);
        else if (name == QLatin1String("SummaryType"))
            SummaryType = vb::CLng(value);
        else if (name == QLatin1String("Tag"))
            Tag = vb::CString(value);
        else if (!UserProperties)
            throw Error(ErrorNumber::ObjectVariableNotSet);
        else
            for (const auto &entry : *UserProperties)
                if (entry.value->Name == name)
                    entry.value->Value = value;
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        return {};
    }
    m_dirty = true;
    Save();
    return {};
}

} // namespace korvale
