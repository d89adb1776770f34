#include "core/PropertyDefinitionSheet.h"

#include "platform/Error.h"
#include "platform/VB.h"

namespace korvale {

PropertyDefinitionSheet::PropertyDefinitionSheet(std::shared_ptr<PropertyItem> definition,
                                                 NameTaken nameTaken)
    : m_definition(std::move(definition)), m_nameTaken(std::move(nameTaken))
{
}

PropertyItems PropertyDefinitionSheet::GetProperties()
{
    const PropertyItem &d = *m_definition;
    PropertyItems items;
    auto add = [&items](std::shared_ptr<PropertyItem> item) { items.Add(item, item->Name); };
    add(NewPropertyItem(QStringLiteral("Name"), PropertyType::Text, d.Name,
                        QStringLiteral("The property's name, unique among the definitions.")));
    add(NewPropertyItem(QStringLiteral("Caption"), PropertyType::Text, d.Caption,
                        QStringLiteral("The label shown for the property.")));
    auto type = NewPropertyItem(QStringLiteral("DataType"), PropertyType::Choice, d.DataType,
                                QStringLiteral("The kind of value the property holds."));
    type->AddOption(QStringLiteral("Text"), PropertyType::Text);
    type->AddOption(QStringLiteral("Number"), PropertyType::Number);
    type->AddOption(QStringLiteral("Long text"), PropertyType::LongText);
    type->AddOption(QStringLiteral("Date"), PropertyType::Date);
    type->AddOption(QStringLiteral("Choice"), PropertyType::Choice);
    type->AddOption(QStringLiteral("Choice with an empty entry"), PropertyType::ChoiceWithEmpty);
    type->AddOption(QStringLiteral("Yes/No"), PropertyType::YesNo);
    type->AddOption(QStringLiteral("Colour"), PropertyType::Color);
    add(type);
    add(NewPropertyItem(QStringLiteral("Description"), PropertyType::LongText, d.Description,
                        QStringLiteral("Help text shown under the grid.")));
    add(NewPropertyItem(QStringLiteral("Value"), PropertyType::Text, d.Value,
                        QStringLiteral("The value an object has until it is given its own.")));
    add(NewPropertyItem(
        QStringLiteral("Options"), PropertyType::LongText, OptionsText(d.Options),
        QStringLiteral("The allowed values, one a line: the prompt, or the prompt, = and "
                       "the value. Empty for a free value.")));
    add(NewPropertyItem(QStringLiteral("Attributes"), PropertyType::Number, qint64(d.Attributes),
                        QStringLiteral("Flags kept with the definition.")));
    return items;
}

QVariant PropertyDefinitionSheet::SetProperty(const QString &name, const QVariant &value)
{
    PropertyItem &d = *m_definition;
    if (name == QLatin1String("Name")) {
        const QString newName = vb::CStr(value).trimmed();
        if (newName.isEmpty())
            throw Error(ErrorNumber::InvalidProcedureCall,
                        QStringLiteral("A property needs a name."));
        if (newName != d.Name && m_nameTaken(newName))
            throw Error(ErrorNumber::DuplicateKey, QStringLiteral("A property named ") + newName +
                                                       QStringLiteral(" already exists."));
        d.Name = newName;
    } else if (name == QLatin1String("Options")) {
        d.Options = ParseOptions(vb::CStr(value));
    } else if (name == QLatin1String("Caption") || name == QLatin1String("DataType") ||
               name == QLatin1String("Description") || name == QLatin1String("Value") ||
               name == QLatin1String("Attributes")) {
        d.SetProperty(name, value);
    }
    m_dirty = true;
    return {};
}

QString PropertyDefinitionSheet::OptionsText(const PropertyOptions &options)
{
    QStringList lines;
    for (const auto &entry : options) {
        const QString value = vb::CStr(entry.value->Value);
        // An empty prompt always carries its "=", so that its line is not taken for a gap.
        const bool plain = value == entry.value->Prompt && !value.isEmpty();
        lines << (plain ? value : entry.value->Prompt + QLatin1Char('=') + value);
    }
    return lines.join(QLatin1Char('\n'));
}

PropertyOptions PropertyDefinitionSheet::ParseOptions(const QString &text)
{
    PropertyItem holder;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString prompt = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? prompt : line.mid(equals + 1).trimmed();
        if (!prompt.isEmpty() && holder.Options.Contains(prompt))
            throw Error(ErrorNumber::DuplicateKey, QStringLiteral("The choice ") + prompt +
                                                       QStringLiteral(" is listed twice."));
        holder.AddOption(prompt, value);
    }
    return std::move(holder.Options);
}

} // namespace korvale
