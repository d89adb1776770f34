#include "fuzzy/FuzzySet.h"

#include "platform/VBConvert.h"

namespace korvale {

PropertyItems FuzzySet::GetProperties()
{
    PropertyItems items;
    AddPropertyItem(items, QStringLiteral("Name"), PropertyType::Text, m_name,
                    QStringLiteral("User provided unique name."));
    PropertyItem &defuzzifier = AddPropertyItem(
        items, QStringLiteral("Defuzzifier"), PropertyType::YesNo, m_defuzzifier,
        QStringLiteral(
            "Determines whether fuzzy set is inserted as a fuzzifier or a defuzzifier."));
    defuzzifier.AddOption(QStringLiteral("True"), true);
    defuzzifier.AddOption(QStringLiteral("False"), false);
    PropertyItem &method =
        AddPropertyItem(items, QStringLiteral("DefuzzMethod"), PropertyType::Choice, DefuzzMethod,
                        QStringLiteral("Inference method used to provide a crisp output."));
    method.AddOption(QStringLiteral("MaxMean"), korvale::DefuzzMethod::MaxMean);
    method.AddOption(QStringLiteral("Centroid"), korvale::DefuzzMethod::Centroid);
    return items;
}

// The grid may hand the whole sheet back: an unchanged name is not a rename (a rename to the
// set's own name is refused with a message).
void FuzzySet::SetProperties(const PropertyItems &items)
{
    for (const auto &entry : items) {
        const PropertyItem &item = *entry.value;
        if (item.Name == QLatin1String("Name") && item.Value.toString() == m_name)
            m_dirty = true;
        else
            SetProperty(item.Name, item.Value);
    }
}

QVariant FuzzySet::SetProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("Name")) {
        SetName(value.toString());
    } else if (name == QLatin1String("DefuzzMethod")) {
        if (const auto method = vb::ToLong(value))
            DefuzzMethod = *method;
    } else if (name == QLatin1String("Defuzzifier")) {
        if (const auto flag = vb::ToBoolean(value))
            m_defuzzifier = *flag;
    }
    m_dirty = true;
    return {};
}

} // namespace korvale
