#include "market/DataSeries.h"

#include "market/PropertySheet.h"
#include "platform/DialogService.h"
#include "platform/VBConvert.h"

// The property sheet of a data series.
namespace korvale {

PropertyItems DataSeries::GetProperties()
{
    const bool pricePane = m_chartName == ChartNames::Volume || m_chartName == ChartNames::Price;
    // The style of a series on the price or volume pane is always a line.
    if (pricePane && GraphStyle != 0)
        GraphStyle = 0;

    PropertyItems items;
    auto name = MakeProperty(QStringLiteral("Name"), PropertyType::Text, m_name,
                             QStringLiteral("User provided unique name."));
    name->ReadOnly = m_name == QLatin1String("Volume");
    AddProperty(items, name);
    AddProperty(items, MakeProperty(QStringLiteral("Color"), PropertyType::Color, m_color,
                                    QStringLiteral("Color used for line graphs.")));
    auto formula = MakeProperty(QStringLiteral("Formula"), PropertyType::Text, Formula,
                                QStringLiteral("Formula used to derive series."));
    formula->ReadOnly = true;
    formula->Marked2 = true;
    AddProperty(items, formula);
    auto style = MakeProperty(QStringLiteral("GraphStyle"), PropertyType::Choice, GraphStyle,
                              QStringLiteral("Style used to graph indicators."));
    style->ReadOnly = pricePane;
    AddOption(*style, QStringLiteral("Line"), 0);
    AddOption(*style, QStringLiteral("Histogram"), 1);
    AddOption(*style, QStringLiteral("Point"), 2);
    AddProperty(items, style);
    auto visible = MakeProperty(QStringLiteral("Visible"), PropertyType::YesNo, Visible,
                                QStringLiteral("Display data series."));
    AddOption(*visible, QStringLiteral("Yes"), true);
    AddOption(*visible, QStringLiteral("No"), false);
    AddProperty(items, visible);
    auto origin = MakeProperty(QStringLiteral("Origin"), PropertyType::Choice, m_origin,
                               QStringLiteral("Origin used to calculate ordinate value."));
    origin->ReadOnly = ScaleType != 0;
    AddOption(*origin, QStringLiteral("Zero"), 0);
    AddOption(*origin, QStringLiteral("Mean"), 1);
    AddProperty(items, origin);
    auto mean = MakeProperty(QStringLiteral("Mean"), PropertyType::Number, Mean,
                             QStringLiteral("Mean of the data series values."));
    mean->ReadOnly = true;
    AddProperty(items, mean);
    auto deviation = MakeProperty(QStringLiteral("StdDeviation"), PropertyType::Number, StdDeviation,
                                  QStringLiteral("Standard deviation of the data series values."));
    deviation->ReadOnly = true;
    AddProperty(items, deviation);
    AddProperty(items, MakeProperty(QStringLiteral("Tag"), PropertyType::Text, Tag));
    return items;
}

void DataSeries::SetProperties(const PropertyItems &items)
{
    for (const auto &entry : items) {
        const PropertyItem &item = *entry.value;
        if (item.Name == QLatin1String("Color")) {
            if (auto color = vb::ToLong(item.Value))
                m_color = *color;
        } else if (item.Name == QLatin1String("Origin")) {
            if (auto origin = vb::ToLong(item.Value))
                m_origin = *origin;
        } else {
            SetProperty(item.Name, item.Value);
        }
    }
}

void DataSeries::SetProperty(const QString &name, const QVariant &value)
{
    // A value that does not convert is reported and changes nothing, not even Dirty.
    auto convert = [&value](auto converted, auto &field) {
        if (!converted) {
            MsgBoxShow(vb::ConversionError(value));
            return false;
        }
        field = *converted;
        return true;
    };
    bool applied = true;
    if (name == QLatin1String("Name")) {
        m_name = value.toString();
    } else if (name == QLatin1String("Formula")) {
        Formula = value.toString();
    } else if (name == QLatin1String("Visible")) {
        applied = convert(vb::ToBoolean(value), Visible);
    } else if (name == QLatin1String("Color")) {
        QVariant color = value;
        if (m_name == QLatin1String("Volume") && vb::ToLong(value).value_or(1) != 0) {
            MsgBoxShow(QStringLiteral("The color property has no effect on the volume series."));
            color = 0;
        }
        m_color = vb::ToLong(color).value_or(0);
    } else if (name == QLatin1String("GraphStyle")) {
        applied = convert(vb::ToLong(value), GraphStyle);
    } else if (name == QLatin1String("ScaleType")) {
        applied = convert(vb::ToLong(value), ScaleType);
    } else if (name == QLatin1String("UpperLimit")) {
        applied = convert(vb::ToSingle(value), UpperLimit);
    } else if (name == QLatin1String("LowerLimit")) {
        applied = convert(vb::ToSingle(value), LowerLimit);
    } else if (name == QLatin1String("Origin")) {
        qint32 origin = m_origin;
        applied = convert(vb::ToLong(value), origin);
        if (applied)
            SetOrigin(origin);
    } else if (name == QLatin1String("Tag")) {
        Tag = value.toString();
    }
    if (applied)
        m_dirty = true;
}

} // namespace korvale
