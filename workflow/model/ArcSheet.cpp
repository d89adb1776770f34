#include "workflow/model/Arc.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Row.h"

// The arc's property sheet and its loader.
namespace plxr {

korvale::PropertyItems Arc::GetProperties()
{
    using korvale::AddPropertyItem;
    namespace Type = korvale::PropertyType;
    korvale::PropertyItems sheet;
    // The name comes from the ends: the grid shows it in italics.
    AddPropertyItem(sheet, QStringLiteral("Name"), Type::Text, Name(),
                    QStringLiteral("User provided name (should be unique)."))
        .Marked2 = true;
    AddPropertyItem(sheet, QStringLiteral("Description"), Type::LongText, Description,
                    QStringLiteral("Object description."));
    AddPropertyItem(sheet, QStringLiteral("Weight"), Type::Text, m_weight,
                    QStringLiteral("Value assigned as the weight of a token using this path."));
    AddPropertyItem(sheet, QStringLiteral("Guard"), Type::Text, m_guard,
                    QStringLiteral("Expression that a token mmust satisfy to use this path."));
    AddPropertyItem(sheet, QStringLiteral("Tag"), Type::Text, Tag);
    return sheet;
}

void Arc::SetProperties(const korvale::PropertyItems &pcolProperties)
{
    for (const auto &entry : pcolProperties)
        SetProperty(entry.value->Name, entry.value->Value);
    m_dirty = false;
}

QVariant Arc::SetProperty(const QString &pstrPropName, const QVariant &pvarValue)
{
    const QString &name = pstrPropName;
    if (name == QLatin1String("Name"))
        return {};
    try {
        if (name == QLatin1String("Description"))
            Description = ToText(pvarValue);
        else if (name == QLatin1String("Weight"))
            SetWeight(ToText(pvarValue));
        else if (name == QLatin1String("Guard"))
            SetGuard(ToText(pvarValue));
        else if (name == QLatin1String("Tag"))
            Tag = ToText(pvarValue);
    } catch (const korvale::Error &) {
        return {};
    }
    m_dirty = true;
    return {};
}

void Arc::AssignValues(const Row &pRecordSet)
{
    const Row &row = pRecordSet;
    RecId = ToLong(row.Value(QStringLiteral("Id")));
    ArcDirection = ArcDirectionConstant(ToLong(row.Value(QStringLiteral("ArcDirection"))));
    SetGuard(ToText(row.Value(QStringLiteral("Guard"))));
    Description = ToTextOrEmpty(row.Value(QStringLiteral("Description")));
    m_weight = ToText(row.Value(QStringLiteral("Weight")));
    m_captionOffsetX = ToSingle(row.Value(QStringLiteral("CaptionOffsetX")));
    m_captionOffsetY = ToSingle(row.Value(QStringLiteral("CaptionOffsetY")));
    SetCaptionHeight(ToSingle(row.Value(QStringLiteral("CaptionHeight"))));
    SetCaptionWidth(ToSingle(row.Value(QStringLiteral("CaptionWidth"))));
    m_weightOffsetX = ToSingle(row.Value(QStringLiteral("WeightOffsetX")));
    m_weightOffsetY = ToSingle(row.Value(QStringLiteral("WeightOffsetY")));
    SetWeightHeight(ToSingle(row.Value(QStringLiteral("WeightHeight"))));
    SetWeightWidth(ToSingle(row.Value(QStringLiteral("WeightWidth"))));
}

} // namespace plxr
