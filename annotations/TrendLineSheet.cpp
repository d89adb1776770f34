#include "annotations/TrendLine.h"

#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

// The property sheet of a trend line.
namespace korvale {

namespace {

template <typename T> T converted(const std::optional<T> &value, const QVariant &from)
{
    if (!value)
        throw Error(ErrorNumber::TypeMismatch, vb::ConversionError(from));
    return *value;
}

void addYesNo(PropertyItem &item)
{
    item.AddOption(QStringLiteral("Yes"), true);
    item.AddOption(QStringLiteral("No"), false);
}

} // namespace

PropertyItems TrendLine::GetProperties()
{
    constexpr int T = PropertyType::Text;
    PropertyItems sheet;
    AddPropertyItem(sheet, QStringLiteral("Name"), PropertyType::Text, m_name,
                    QStringLiteral("User provided name (must be unique)."));
    PropertyItem &lineType =
        AddPropertyItem(sheet, QStringLiteral("LineType"), PropertyType::ChoiceWithEmpty,
                        m_lineType, QStringLiteral("Type of line."));
    lineType.AddOption({}, LineTypeCode::Plain);
    lineType.AddOption(QStringLiteral("Resistance"), LineTypeCode::Resistance);
    lineType.AddOption(QStringLiteral("Support"), LineTypeCode::Support);
    lineType.AddOption(QStringLiteral("Fibonacci"), LineTypeCode::Fibonacci);
    PropertyItem &trendTerm =
        AddPropertyItem(sheet, QStringLiteral("TrendTerm"), PropertyType::ChoiceWithEmpty,
                        TrendTerm, QStringLiteral("Length of trend."));
    trendTerm.AddOption({}, TrendTermCode::None);
    trendTerm.AddOption(QStringLiteral("Short"), TrendTermCode::Short);
    trendTerm.AddOption(QStringLiteral("Intermediate"), TrendTermCode::Intermediate);
    trendTerm.AddOption(QStringLiteral("Long"), TrendTermCode::Long);
    PropertyItem &tradeSetup = AddPropertyItem(
        sheet, QStringLiteral("TradeSetup"), PropertyType::ChoiceWithEmpty, m_tradeSetup,
        QStringLiteral("Settings used for risk:reward calculations."));
    tradeSetup.AddOption({}, TradeSetupCode::None);
    tradeSetup.AddOption(QStringLiteral("Target"), TradeSetupCode::Target);
    tradeSetup.AddOption(QStringLiteral("Stop"), TradeSetupCode::Stop);
    addYesNo(AddPropertyItem(
        sheet, QStringLiteral("AutoFit"), PropertyType::YesNo, AutoFit,
        QStringLiteral("Trendline will be fitted automatically on extend commands.")));
    addYesNo(AddPropertyItem(
        sheet, QStringLiteral("AutoExtend"), PropertyType::YesNo, AutoExtend,
        QStringLiteral("Trendline will be extended automatically on extend commands.")));
    addYesNo(AddPropertyItem(
        sheet, QStringLiteral("Active"), PropertyType::YesNo, Active,
        QStringLiteral("Determines if line is used in signaling breakouts and autoextension.")));
    AddPropertyItem(sheet, QStringLiteral("Color"), PropertyType::Color, m_color,
                    QStringLiteral("Color of the line."));
    PropertyItem &lineStyle =
        AddPropertyItem(sheet, QStringLiteral("LineStyle"), PropertyType::ChoiceWithEmpty,
                        m_lineStyle, QStringLiteral("Style of the line."));
    lineStyle.AddOption(QStringLiteral("Solid"), LineStyleCode::Solid);
    lineStyle.AddOption(QStringLiteral("Dash"), LineStyleCode::Dash);
    lineStyle.AddOption(QStringLiteral("Dot"), LineStyleCode::Dot);
    lineStyle.AddOption(QStringLiteral("DashDot"), LineStyleCode::DashDot);
    lineStyle.AddOption(QStringLiteral("DashDotDot"), LineStyleCode::DashDotDot);
    AddPropertyItem(sheet, QStringLiteral("LineWeight"), PropertyType::Choice, m_lineWeight,
                    QStringLiteral("Sets the thickness of the line."));
    AddPropertyItem(sheet, QStringLiteral("LineSlope"), T,
                    vb::Format(LineSlope(), QStringLiteral("0.#%")),
                    QStringLiteral("Rate of annual return implied by the line's slope."), true);
    AddPropertyItem(sheet, QStringLiteral("LengthX"), T,
                    vb::Format(m_x2 - m_x1, QStringLiteral("0")),
                    QStringLiteral("Number of periods covered by the line."), true);
    AddPropertyItem(sheet, QStringLiteral("Y1"), T, vb::Format(m_y1, QStringLiteral(".00")),
                    QStringLiteral("Price at start of the line."));
    AddPropertyItem(sheet, QStringLiteral("Y2"), T, vb::Format(m_y2, QStringLiteral(".00")),
                    QStringLiteral("Price at end of the line."));
    // A line whose start was never set has no percent change.
    const QString change =
        m_y1 == 0 ? QString() : vb::Format((m_y2 - m_y1) / m_y1, QStringLiteral("0.#%"));
    AddPropertyItem(sheet, QStringLiteral("Y%"), PropertyType::Number2, change,
                    QStringLiteral("Pertcent price change covered by the line."), true);
    AddPropertyItem(sheet, QStringLiteral("Tag"), T, Tag).ReadOnly = false;
    return sheet;
}

void TrendLine::SetProperties(const PropertyItems &items)
{
    PropertySheet::SetProperties(items);
    m_dirty = false;
}

QVariant TrendLine::SetProperty(const QString &name, const QVariant &value)
{
    try {
        if (name == QLatin1String("Name")) {
            m_name = vb::CString(value);
        } else if (name == QLatin1String("LineType")) {
            m_lineType = vb::CLng(value);
        } else if (name == QLatin1String("TrendTerm")) {
            if (!FailsUniqueTest(name, value))
                TrendTerm = vb::CLng(value);
        } else if (name == QLatin1String("TradeSetup")) {
            if (!FailsUniqueTest(name, value))
                SetTradeSetup(vb::CLng(value));
        } else if (name == QLatin1String("Color")) {
            m_color = vb::ToLong(value).value_or(0);
        } else if (name == QLatin1String("LineStyle")) {
            m_lineStyle = vb::ToInteger(value).value_or(LineStyleCode::Solid);
        } else if (name == QLatin1String("LineWeight")) {
            const std::optional<double> weight = vb::ToDouble(value);
            m_lineWeight = weight && *weight > 5 ? 5 : vb::ToInteger(value).value_or(1);
        } else if (name == QLatin1String("AutoFit")) {
            const bool autoFit = vb::CBool(value);
            if (autoFit != AutoFit) {
                AutoFit = autoFit;
                if (autoFit) {
                    FitByType(TrendHost().TrendlineOffset());
                    Draw();
                }
            }
        } else if (name == QLatin1String("AutoExtend")) {
            AutoExtend = vb::CBool(value);
        } else if (name == QLatin1String("Active")) {
            Active = vb::CBool(value);
        } else if (name == QLatin1String("Y1")) {
            SetY1(converted(vb::ToSingle(value), value));
        } else if (name == QLatin1String("Y2")) {
            SetY2(converted(vb::ToSingle(value), value));
        } else if (name == QLatin1String("Tag")) {
            Tag = vb::CString(value);
        }
    } catch (const Error &e) {
        MsgBoxShow(e.Description);
        return {};
    }
    Draw();
    m_dirty = true;
    return {};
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
                              QStringLiteral(" set up."));
        return true;
    }
    return false;
}

} // namespace korvale
