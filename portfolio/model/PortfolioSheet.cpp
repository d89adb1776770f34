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

using Value = const QVariant &;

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

// The user's own properties after the built-in ones, with this portfolio's values; the copies
// are made on the first call and shown with their current values on each. A name taken
// already is reported and left out.
void addCustomProperties(Portfolio &p, PropertyItems &sheet)
{
    const Globals *g = GlobalsOrNull();
    if (!p.UserProperties && g && g->Portfolios && !g->Portfolios->UserProperties->IsEmpty())
        p.UserProperties = customValues(p.RecId);
    if (!p.UserProperties)
        return;
    for (const auto &entry : *p.UserProperties) {
        const QString &name = entry.value->Name;
        if (sheet.Contains(name)) {
            MsgBoxShow(QStringLiteral("There is more than one Portfolio property with the name ") +
                       name +
                       QStringLiteral(".  Remove or rename this property in the Custom "
                                      "Properties list."));
            continue;
        }
        sheet.Add(entry.value, name);
    }
}

// A value for one of the user's own properties; before the sheet was built there are none to
// take it.
void setCustomProperty(Portfolio &p, const QString &name, Value value)
{
    if (!p.UserProperties)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    for (const auto &entry : *p.UserProperties)
        if (entry.value->Name == name)
            entry.value->Value = value;
}

} // namespace

const PropertyTable<Portfolio> &Portfolio::Properties() const
{
    static const PropertyTable<Portfolio> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Help = QStringLiteral("Unique name."),
                  .Get = [](Portfolio &p) -> QVariant { return p.m_name; },
                  .Set = [](Portfolio &p, Value v) { p.SetName(vb::CString(v)); }},
                 {.Name = QStringLiteral("Description"),
                  .Type = PropertyType::LongText,
                  .Help = QStringLiteral("Brief description of the portfolio."),
                  .Get = [](Portfolio &p) -> QVariant { return p.m_description; },
                  .Set = [](Portfolio &p, Value v) { p.m_description = vb::CString(v); }},
                 {.Name = QStringLiteral("Protected"),
                  .Type = PropertyType::YesNo,
                  .Help = QStringLiteral("Prevents use of the portfolio for back testing."),
                  .Get = [](Portfolio &p) -> QVariant { return p.Protected; },
                  .Set = [](Portfolio &p, Value v) { p.Protected = vb::CBool(v); },
                  .Options = TrueFalseChoices()},
                 {.Name = QStringLiteral("SummaryMethod"),
                  .Type = PropertyType::Number,
                  .Help = QStringLiteral("method used to summarized positions."),
                  .Get = [](Portfolio &p) -> QVariant { return p.SummaryMethod; },
                  .Set = [](Portfolio &p, Value v) { p.SummaryMethod = vb::CLng(v); },
                  .Options = NumberedChoices({QStringLiteral("Average Peformance"),
                                              QStringLiteral("Weighed Performance")}),
                  .Marked2 = true},
                 {.Name = QStringLiteral("SummaryType"),
                  .Type = PropertyType::Number,
                  .Help = QStringLiteral("Prices used to summarized positions."),
                  .Get = [](Portfolio &p) -> QVariant { return p.SummaryType; },
                  .Set = [](Portfolio &p, Value v) { p.SummaryType = vb::CLng(v); },
                  .Options = NumberedChoices(
                      {QStringLiteral("Adjusted Prices"), QStringLiteral("Actual Prices")})},
                 {.Name = QStringLiteral("Tag"),
                  .Get = [](Portfolio &p) -> QVariant { return p.Tag; },
                  .Set = [](Portfolio &p, Value v) { p.Tag = vb::CString(v); }}},
        .More = addCustomProperties,
        .Other = setCustomProperty,
        // Each change is stored at once; one that could not be stored stays, changed, for the
        // next save or the program's closing.
        .Store = [](Portfolio &p) { p.Save(); },
        .ShowErrors = MsgBox::OKOnly,
        .LoadClearsDirty = true};
    return table;
}

} // namespace korvale
