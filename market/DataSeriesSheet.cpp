#include "market/DataSeries.h"

#include "platform/DialogService.h"
#include "platform/VBConvert.h"

// The property sheet of a data series.
namespace korvale {

bool DataSeries::onPricePane() const
{
    return m_chartName == ChartNames::Volume || m_chartName == ChartNames::Price;
}

const PropertyTable<DataSeries> &DataSeries::Properties() const
{
    using Series = DataSeries;
    using Value = const QVariant &;
    const auto number = PropertyType::Number;
    static const PropertyTable<DataSeries> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Help = QStringLiteral("User provided unique name."),
                  .Get = [](Series &s) -> QVariant { return s.m_name; },
                  .Set = [](Series &s, Value v) { s.m_name = v.toString(); },
                  .Shape =
                      [](Series &s, PropertyItem &item) {
                          item.ReadOnly = s.m_name == QLatin1String("Volume");
                      }},
                 {.Name = QStringLiteral("Color"),
                  .Type = PropertyType::Color,
                  .Help = QStringLiteral("Color used for line graphs."),
                  .Get = [](Series &s) -> QVariant { return s.m_color; },
                  .Set =
                      [](Series &s, Value v) {
                          QVariant color = v;
                          if (s.m_name == QLatin1String("Volume") &&
                              vb::ToLong(v).value_or(1) != 0) {
                              MsgBoxShow(QStringLiteral(
                                  "The color property has no effect on the volume series."));
                              color = 0;
                          }
                          s.m_color = vb::ToLong(color).value_or(0);
                      },
                  .Load = [](Series &s, Value v) { s.m_color = vb::CLng(v); }},
                 {.Name = QStringLiteral("Formula"),
                  .Help = QStringLiteral("Formula used to derive series."),
                  .Get = [](Series &s) -> QVariant { return s.Formula; },
                  .Set = [](Series &s, Value v) { s.Formula = v.toString(); },
                  .ReadOnly = true,
                  .Marked2 = true},
                 {.Name = QStringLiteral("GraphStyle"),
                  .Type = PropertyType::Choice,
                  .Help = QStringLiteral("Style used to graph indicators."),
                  // The style of a series on the price or volume pane is always a line.
                  .Get = [](Series &s) -> QVariant {
                      if (s.onPricePane())
                          s.GraphStyle = 0;
                      return s.GraphStyle;
                  },
                  .Set = [](Series &s, Value v) { s.GraphStyle = vb::CLng(v); },
                  .Options = NumberedChoices({QStringLiteral("Line"), QStringLiteral("Histogram"),
                                              QStringLiteral("Point")}),
                  .Shape = [](Series &s, PropertyItem &item) { item.ReadOnly = s.onPricePane(); }},
                 {.Name = QStringLiteral("Visible"),
                  .Type = PropertyType::YesNo,
                  .Help = QStringLiteral("Display data series."),
                  .Get = [](Series &s) -> QVariant { return s.Visible; },
                  .Set = [](Series &s, Value v) { s.Visible = vb::CBool(v); },
                  .Options = YesNoChoices()},
                 {.Name = QStringLiteral("Origin"),
                  .Type = PropertyType::Choice,
                  .Help = QStringLiteral("Origin used to calculate ordinate value."),
                  .Get = [](Series &s) -> QVariant { return s.m_origin; },
                  .Set = [](Series &s, Value v) { s.SetOrigin(vb::CLng(v)); },
                  .Options = NumberedChoices({QStringLiteral("Zero"), QStringLiteral("Mean")}),
                  .Shape = [](Series &s, PropertyItem &item) { item.ReadOnly = s.ScaleType != 0; },
                  .Load = [](Series &s, Value v) { s.m_origin = vb::CLng(v); }},
                 {.Name = QStringLiteral("Mean"),
                  .Type = number,
                  .Help = QStringLiteral("Mean of the data series values."),
                  .Get = [](Series &s) -> QVariant { return s.Mean; },
                  .ReadOnly = true},
                 {.Name = QStringLiteral("StdDeviation"),
                  .Type = number,
                  .Help = QStringLiteral("Standard deviation of the data series values."),
                  .Get = [](Series &s) -> QVariant { return s.StdDeviation; },
                  .ReadOnly = true},
                 {.Name = QStringLiteral("Tag"),
                  .Get = [](Series &s) -> QVariant { return s.Tag; },
                  .Set = [](Series &s, Value v) { s.Tag = v.toString(); }},
                 {.Name = QStringLiteral("ScaleType"),
                  .Set = [](Series &s, Value v) { s.ScaleType = vb::CLng(v); }},
                 {.Name = QStringLiteral("UpperLimit"),
                  .Set = [](Series &s, Value v) { s.UpperLimit = vb::CSng(v); }},
                 {.Name = QStringLiteral("LowerLimit"),
                  .Set = [](Series &s, Value v) { s.LowerLimit = vb::CSng(v); }}},
        .ShowErrors = MsgBox::OKOnly};
    return table;
}

} // namespace korvale
