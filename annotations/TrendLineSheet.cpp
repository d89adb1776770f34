#include "annotations/TrendLine.h"

#include "platform/DialogService.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

// The property sheet of a trend line.
namespace korvale {

const PropertyTable<TrendLine> &TrendLine::Properties() const
{
    using Line = TrendLine;
    using Value = const QVariant &;
    constexpr int Pick = PropertyType::ChoiceWithEmpty;
    static const PropertyTable<TrendLine> table{
        .Rows =
            {{.Name = QStringLiteral("Name"),
              .Help = QStringLiteral("User provided name (must be unique)."),
              .Get = [](Line &l) -> QVariant { return l.m_name; },
              .Set = [](Line &l, Value v) { l.SetName(vb::CString(v)); }},
             {.Name = QStringLiteral("LineType"),
              .Type = Pick,
              .Help = QStringLiteral("Type of line."),
              .Get = [](Line &l) -> QVariant { return l.m_lineType; },
              .Set = [](Line &l, Value v) { l.m_lineType = vb::CLng(v); },
              .Options = {{{}, LineTypeCode::Plain},
                          {QStringLiteral("Resistance"), LineTypeCode::Resistance},
                          {QStringLiteral("Support"), LineTypeCode::Support},
                          {QStringLiteral("Fibonacci"), LineTypeCode::Fibonacci}}},
             {.Name = QStringLiteral("TrendTerm"),
              .Type = Pick,
              .Help = QStringLiteral("Length of trend."),
              .Get = [](Line &l) -> QVariant { return l.TrendTerm; },
              .Set =
                  [](Line &l, Value v) {
                      if (!l.FailsUniqueTest(QStringLiteral("TrendTerm"), v))
                          l.TrendTerm = vb::CLng(v);
                  },
              .Options = {{{}, TrendTermCode::None},
                          {QStringLiteral("Short"), TrendTermCode::Short},
                          {QStringLiteral("Intermediate"), TrendTermCode::Intermediate},
                          {QStringLiteral("Long"), TrendTermCode::Long}}},
             {.Name = QStringLiteral("TradeSetup"),
              .Type = Pick,
              .Help = QStringLiteral("Settings used for risk:reward calculations."),
              .Get = [](Line &l) -> QVariant { return l.m_tradeSetup; },
              .Set =
                  [](Line &l, Value v) {
                      if (!l.FailsUniqueTest(QStringLiteral("TradeSetup"), v))
                          l.SetTradeSetup(vb::CLng(v));
                  },
              .Options = {{{}, TradeSetupCode::None},
                          {QStringLiteral("Target"), TradeSetupCode::Target},
                          {QStringLiteral("Stop"), TradeSetupCode::Stop}}},
             {.Name = QStringLiteral("AutoFit"),
              .Type = PropertyType::YesNo,
              .Help = QStringLiteral("Trendline will be fitted automatically on extend commands."),
              .Get = [](Line &l) -> QVariant { return l.AutoFit; },
              .Set = [](Line &l, Value v) { l.setAutoFit(vb::CBool(v)); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("AutoExtend"),
              .Type = PropertyType::YesNo,
              .Help =
                  QStringLiteral("Trendline will be extended automatically on extend commands."),
              .Get = [](Line &l) -> QVariant { return l.AutoExtend; },
              .Set = [](Line &l, Value v) { l.AutoExtend = vb::CBool(v); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("Active"),
              .Type = PropertyType::YesNo,
              .Help = QStringLiteral(
                  "Determines if line is used in signaling breakouts and autoextension."),
              .Get = [](Line &l) -> QVariant { return l.Active; },
              .Set = [](Line &l, Value v) { l.Active = vb::CBool(v); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("Color"),
              .Type = PropertyType::Color,
              .Help = QStringLiteral("Color of the line."),
              .Get = [](Line &l) -> QVariant { return l.m_color; },
              .Set = [](Line &l, Value v) { l.m_color = vb::ToLong(v).value_or(0); }},
             {.Name = QStringLiteral("LineStyle"),
              .Type = Pick,
              .Help = QStringLiteral("Style of the line."),
              .Get = [](Line &l) -> QVariant { return l.m_lineStyle; },
              .Set =
                  [](Line &l, Value v) {
                      l.m_lineStyle = vb::ToInteger(v).value_or(LineStyleCode::Solid);
                  },
              .Options = {{QStringLiteral("Solid"), LineStyleCode::Solid},
                          {QStringLiteral("Dash"), LineStyleCode::Dash},
                          {QStringLiteral("Dot"), LineStyleCode::Dot},
                          {QStringLiteral("DashDot"), LineStyleCode::DashDot},
                          {QStringLiteral("DashDotDot"), LineStyleCode::DashDotDot}}},
             {.Name = QStringLiteral("LineWeight"),
              .Type = PropertyType::Choice,
              .Help = QStringLiteral("Sets the thickness of the line."),
              .Get = [](Line &l) -> QVariant { return l.m_lineWeight; },
              .Set =
                  [](Line &l, Value v) {
                      const std::optional<double> weight = vb::ToDouble(v);
                      l.m_lineWeight = weight && *weight > 5 ? 5 : vb::ToInteger(v).value_or(1);
                  }},
             {.Name = QStringLiteral("LineSlope"),
              .Help = QStringLiteral("Rate of annual return implied by the line's slope."),
              .Get = [](Line &l) -> QVariant {
                  return vb::Format(l.LineSlope(), QStringLiteral("0.#%"));
              },
              .ReadOnly = true},
             {.Name = QStringLiteral("LengthX"),
              .Help = QStringLiteral("Number of periods covered by the line."),
              .Get = [](Line &l) -> QVariant {
                  return vb::Format(l.m_x2 - l.m_x1, QStringLiteral("0"));
              },
              .ReadOnly = true},
             {.Name = QStringLiteral("Y1"),
              .Help = QStringLiteral("Price at start of the line."),
              .Get = [](Line &l) -> QVariant { return vb::Format(l.m_y1, QStringLiteral(".00")); },
              .Set = [](Line &l, Value v) { l.SetY1(vb::CSng(v)); }},
             {.Name = QStringLiteral("Y2"),
              .Help = QStringLiteral("Price at end of the line."),
              .Get = [](Line &l) -> QVariant { return vb::Format(l.m_y2, QStringLiteral(".00")); },
              .Set = [](Line &l, Value v) { l.SetY2(vb::CSng(v)); }},
             // A line whose start was never set has no percent change.
             {.Name = QStringLiteral("Y%"),
              .Type = PropertyType::Number2,
              .Help = QStringLiteral("Pertcent price change covered by the line."),
              .Get = [](Line &l) -> QVariant {
                  return l.m_y1 == 0
                             ? QString()
                             : vb::Format((l.m_y2 - l.m_y1) / l.m_y1, QStringLiteral("0.#%"));
              },
              .ReadOnly = true},
             {.Name = QStringLiteral("Tag"),
              .Get = [](Line &l) -> QVariant { return l.Tag; },
              .Set = [](Line &l, Value v) { l.Tag = vb::CString(v); }}},
        .Changed = [](Line &l) { l.Draw(); },
        .ShowErrors = MsgBox::Exclamation,
        .LoadClearsDirty = true};
    return table;
}

void TrendLine::setAutoFit(bool autoFit)
{
    if (autoFit == AutoFit)
        return;
    AutoFit = autoFit;
    if (autoFit) {
        FitByType(TrendHost().TrendlineOffset());
        Draw();
    }
}

bool TrendLine::FailsUniqueTest(const QString &name, const QVariant &value) const
{
    const bool term = name == QLatin1String("TrendTerm");
    if (!term && name != QLatin1String("TradeSetup"))
        return false;
    const std::optional<qint32> code = vb::ToLong(value);
    const TrendLines *lines = TrendHost().Trendlines();
    if (!code || *code == 0 || !lines)
        return false;
    for (const auto &entry : *lines) {
        const TrendLine *other = entry.value.get();
        if (!other || other == this || (term ? other->TrendTerm : other->m_tradeSetup) != *code)
            continue;
        MsgBoxShow(term ? QStringLiteral("There already is a ") + other->TrendTermName() +
                              QStringLiteral(" term trendline.")
                        : QStringLiteral("There already is a ") + other->TradeSetupName() +
                              QStringLiteral(" set up."),
                   MsgBox::Exclamation);
        return true;
    }
    return false;
}

} // namespace korvale
