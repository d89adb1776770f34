#include "market/DataSeries.h"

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
    AddPropertyItem(items, QStringLiteral("Name"), PropertyType::Text, m_name,
                    QStringLiteral("User provided unique name."),
                    m_name == QLatin1String("Volume"));
    AddPropertyItem(items, QStringLiteral("Color"), PropertyType::Color, m_color,
                    QStringLiteral("Color used for line graphs."));
    AddPropertyItem(items, QStringLiteral("Formula"), PropertyType::Text, Formula,
                    QStringLiteral("Formula used to derive series."), true)
        .Marked2 = true;
    PropertyItem &style =
        AddPropertyItem(items, QStringLiteral("GraphStyle"), PropertyType::Choice, GraphStyle,
                        QStringLiteral("Style used to graph indicators."), pricePane);
    style.AddOption(QStringLiteral("Line"), 0);
    style.AddOption(QStringLiteral("Histogram"), 1);
    style.AddOption(QStringLiteral("Point"), 2);
    PropertyItem &visible = AddPropertyItem(items, QStringLiteral("Visible"), PropertyType::YesNo,
                                            Visible, QStringLiteral("Display data series."));
    visible.AddOption(QStringLiteral("Yes"), true);
    visible.AddOption(QStringLiteral("No"), false);
    PropertyItem &origin =
        AddPropertyItem(items, QStringLiteral("Origin"), PropertyType::Choice, m_origin,
                        QStringLiteral("Origin used to calculate ordinate value."), ScaleType != 0);
    origin.AddOption(QStringLiteral("Zero"), 0);
    origin.AddOption(QStringLiteral("Mean"), 1);
    AddPropertyItem(items, QStringLiteral("Mean"), PropertyType::Number, Mean,
                    QStringLiteral("Mean of the data series values."), true);
    AddPropertyItem(items, QStringLiteral("StdDeviation"), PropertyType::Number, StdDeviation,
                    QStringLiteral("Standard deviation of the data series values."), true);
    AddPropertyItem(items, QStringLiteral("Tag"), PropertyType::Text, Tag);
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

QVariant DataSeries::SetProperty(const QString &name, const QVariant &value)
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
    return {};
}

} // namespace korvale
