/*
 * Presents one PropertyItem to a property grid as a table of rows. Each row's Get reads the shared
 * definition and its Set writes straight into it, so no separate step stores the edits. Most
 * fields go through the definition's own SetProperty, while a new name is checked by setName first
 * and the allowed values travel as text through OptionsText and ParseOptions.
 */
#include "core/PropertyDefinitionSheet.h"

#include "platform/Error.h"
#include "platform/VB.h"

namespace korvale {

// The definition is shared, not cloned, so edits show at once to whoever else holds it. nameTaken
// has to be callable: setName calls it without testing for an empty function.
PropertyDefinitionSheet::PropertyDefinitionSheet(std::shared_ptr<PropertyItem> definition,
                                                 NameTaken nameTaken)
    : m_definition(std::move(definition)), m_nameTaken(std::move(nameTaken))
{
}

const PropertyTable<PropertyDefinitionSheet> &PropertyDefinitionSheet::Properties() const
{
    using Sheet = PropertyDefinitionSheet;
    // A field the definition sets itself, through its own SetProperty.
    const auto passedOn = [](const QString &name) {
        // The name is captured by value because the setter stays in the static table long after
        // passedOn has returned.
        return [name](Sheet &sheet, const QVariant &value) {
            sheet.m_definition->SetProperty(name, value);
        };
    };
    // Built on the first call and shared by all sheets, so a row must reach its object through the
    // sheet parameter and never capture one.
    static const PropertyTable<Sheet> table{
        .Rows = {
            {.Name = QStringLiteral("Name"),
             .Help = QStringLiteral("The property's name, unique among the definitions."),
             .Get = [](Sheet &sheet) -> QVariant { return sheet.m_definition->Name; },
             .Set = [](Sheet &sheet, const QVariant &value) { sheet.setName(value); }},
            {.Name = QStringLiteral("Caption"),
             .Help = QStringLiteral("The label shown for the property."),
             .Get = [](Sheet &sheet) -> QVariant { return sheet.m_definition->Caption; },
             .Set = passedOn(QStringLiteral("Caption"))},
            {.Name = QStringLiteral("DataType"),
             .Type = PropertyType::Choice,
             .Help = QStringLiteral("The kind of value the property holds."),
             .Get = [](Sheet &sheet) -> QVariant { return sheet.m_definition->DataType; },
             .Set = passedOn(QStringLiteral("DataType")),
             .Options = {{QStringLiteral("Text"), PropertyType::Text},
                         {QStringLiteral("Number"), PropertyType::Number},
                         {QStringLiteral("Long text"), PropertyType::LongText},
                         {QStringLiteral("Date"), PropertyType::Date},
                         {QStringLiteral("Choice"), PropertyType::Choice},
                         {QStringLiteral("Choice with an empty entry"),
                          PropertyType::ChoiceWithEmpty},
                         {QStringLiteral("Yes/No"), PropertyType::YesNo},
                         {QStringLiteral("Colour"), PropertyType::Color}}},
            {.Name = QStringLiteral("Description"),
             .Type = PropertyType::LongText,
             .Help = QStringLiteral("Help text shown under the grid."),
             .Get = [](Sheet &sheet) -> QVariant { return sheet.m_definition->Description; },
             .Set = passedOn(QStringLiteral("Description"))},
            {.Name = QStringLiteral("Value"),
             .Help = QStringLiteral("The value an object has until it is given its own."),
             .Get = [](Sheet &sheet) -> QVariant { return sheet.m_definition->Value; },
             .Set = passedOn(QStringLiteral("Value"))},
            {.Name = QStringLiteral("Options"),
             .Type = PropertyType::LongText,
             .Help = QStringLiteral("The allowed values, one a line: the prompt, or the "
                                    "prompt, = and the value. Empty for a free value."),
             .Get = [](Sheet &sheet) -> QVariant {
                 return OptionsText(sheet.m_definition->Options);
             },
             .Set =
                 [](Sheet &sheet, const QVariant &value) {
                     // The whole text is parsed before the assignment, so a prompt listed twice
                     // throws while the old options are still in place.
                     sheet.m_definition->Options = ParseOptions(vb::CStr(value));
                 }},
            {.Name = QStringLiteral("Attributes"),
             .Type = PropertyType::Number,
             .Help = QStringLiteral("Flags kept with the definition."),
             .Get = [](Sheet &sheet) -> QVariant { return qint64(sheet.m_definition->Attributes); },
             .Set = passedOn(QStringLiteral("Attributes"))}}};
    return table;
}

void PropertyDefinitionSheet::setName(const QVariant &value)
{
    PropertyItem &d = *m_definition;
    // Trimming comes before both checks: a name of blanks counts as empty, and " Size " is
    // compared and stored as "Size".
    const QString newName = vb::CStr(value).trimmed();
    if (newName.isEmpty())
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("A property needs a name."));
    // Entering the present name again passes without a lookup; any other spelling, even a mere
    // change of case, is put to m_nameTaken.
    if (newName != d.Name && m_nameTaken(newName))
        throw Error(ErrorNumber::DuplicateKey, QStringLiteral("A property named ") + newName +
                                                   QStringLiteral(" already exists."));
    d.Name = newName;
}

QString PropertyDefinitionSheet::OptionsText(const PropertyOptions &options)
{
    QStringList lines;
    for (const auto &entry : options) {
        const QString value = vb::CStr(entry.value->Value);
        // An empty prompt always carries its "=", so that its line is not taken for a gap.
        const bool plain = value == entry.value->Prompt && !value.isEmpty();
        // Prompt "Red" with value "Red" gives the line "Red", with value 1 it gives "Red=1", and
        // an empty prompt with an empty value gives "=".
        lines << (plain ? value : entry.value->Prompt + QLatin1Char('=') + value);
    }
    return lines.join(QLatin1Char('\n'));
}

PropertyOptions PropertyDefinitionSheet::ParseOptions(const QString &text)
{
    PropertyItem holder;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Blank lines are gaps, so an empty text gives no options and a trailing line break adds
        // none.
        if (line.trimmed().isEmpty())
            continue;
        // Only the first "=" splits the line: "A=b=c" is prompt "A" with value "b=c", and "A=" has
        // an empty value, not the prompt's.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString prompt = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? prompt : line.mid(equals + 1).trimmed();
        if (!prompt.isEmpty() && holder.Options.Contains(prompt))
            throw Error(ErrorNumber::DuplicateKey, QStringLiteral("The choice ") + prompt +
                                                       QStringLiteral(" is listed twice."));
        holder.AddOption(prompt, value);
    }
    // A plain return does not move a member out of a local object; without std::move the options
    // would be copied.
    return std::move(holder.Options);
}

} // namespace korvale
