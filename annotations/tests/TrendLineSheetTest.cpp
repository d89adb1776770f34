#include "annotations/tests/TrendLineFixture.h"
#include "testing/CaseName.h"

#include <cmath>

namespace korvale::testing {
namespace {

class TrendLineSheet : public TrendLineTest
{
protected:
    TrendLineSheet()
    {
        Show(Series(QStringLiteral("AAA"), Rising(30)));
        Line = NewLine(3, 40, 17.7f, 45, QStringLiteral("Rim"));
        PutOn(*Line, *PriceChart);
    }

    // The sheet as "Name|DataType|Value|ReadOnly|Description" per item, in its order.
    static QStringList Describe(const PropertyItems &sheet)
    {
        QStringList out;
        for (const auto &entry : sheet) {
            const PropertyItem &item = *entry.value;
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(entry.key)
                       .arg(item.DataType)
                       .arg(item.Value.toString())
                       .arg(item.ReadOnly)
                       .arg(item.Description);
        }
        return out;
    }

    static QStringList Options(const PropertyItem &item)
    {
        QStringList out;
        for (const auto &entry : item.Options)
            out << entry.value->Prompt + QLatin1Char('=') + entry.value->Value.toString();
        return out;
    }

    // Another line on the chart with a trend term and a trade set-up.
    std::shared_ptr<TrendLine> ShowOtherLine(qint32 term, qint32 setup)
    {
        auto other = NewLine(5, 10, 9, 12, QStringLiteral("Other"));
        other->TrendTerm = term;
        other->SetTradeSetup(setup);
        Host.Lines.Add(other, QStringLiteral("Trendline2"));
        return other;
    }

    std::unique_ptr<Canvas> PriceChart = Pane(ChartNames::Price);
    std::shared_ptr<TrendLine> Line;
};

TEST_F(TrendLineSheet, SixteenItemsShowTheLine)
{
    Line->SetLineType(LineTypeCode::Resistance);
    Line->TrendTerm = TrendTermCode::Short;
    Line->SetTradeSetup(TradeSetupCode::Stop);
    Line->SetLineStyle(LineStyleCode::Dot);
    Line->SetLineWeight(2);
    Line->Active = true;
    Line->Tag = QStringLiteral("x");
    const PropertyItems sheet = Line->GetProperties();
    // The slope: a rise of 5 over the close 3 at period 3, in 15 days.
    EXPECT_EQ(Describe(sheet),
              (QStringList{
                  "Name|0|Rim|0|User provided name (must be unique).",
                  "LineType|6|1|0|Type of line.",
                  "TrendTerm|6|1|0|Length of trend.",
                  "TradeSetup|6|2|0|Settings used for risk:reward calculations.",
                  "AutoFit|7|false|0|Trendline will be fitted automatically on extend commands.",
                  "AutoExtend|7|false|0|Trendline will be extended automatically on extend "
                  "commands.",
                  "Active|7|true|0|Determines if line is used in signaling breakouts and "
                  "autoextension.",
                  "Color|17|255|0|Color of the line.",
                  "LineStyle|6|3|0|Style of the line.",
                  "LineWeight|5|2|0|Sets the thickness of the line.",
                  "LineSlope|0|4055.6%|1|Rate of annual return implied by the line's slope.",
                  "LengthX|0|15|1|Number of periods covered by the line.",
                  "Y1|0|40.00|0|Price at start of the line.",
                  "Y2|0|45.00|0|Price at end of the line.",
                  "Y%|2|12.5%|1|Pertcent price change covered by the line.",
                  "Tag|0|x|0|",
              }));
    EXPECT_EQ(Options(*sheet.Item(QStringLiteral("LineType"))),
              (QStringList{"=0", "Resistance=1", "Support=2", "Fibonacci=3"}));
    EXPECT_EQ(Options(*sheet.Item(QStringLiteral("TrendTerm"))),
              (QStringList{"=0", "Short=1", "Intermediate=2", "Long=3"}));
    EXPECT_EQ(Options(*sheet.Item(QStringLiteral("TradeSetup"))),
              (QStringList{"=0", "Target=1", "Stop=2"}));
    EXPECT_EQ(Options(*sheet.Item(QStringLiteral("Active"))),
              (QStringList{"Yes=true", "No=false"}));
    EXPECT_EQ(Options(*sheet.Item(QStringLiteral("LineStyle"))),
              (QStringList{"Solid=1", "Dash=2", "Dot=3", "DashDot=4", "DashDotDot=5"}));
}

TEST_F(TrendLineSheet, ValuesBelow1ShowWithoutALeadingZero)
{
    auto line = NewLine(3, 0.5f, 5, 0.75f);
    const PropertyItems sheet = line->GetProperties();
    EXPECT_EQ(sheet.Item(QStringLiteral("Y1"))->Value, QVariant(".50"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Y%"))->Value, QVariant("50.%"));
}

TEST_F(TrendLineSheet, AnUnsetStartShowsNoPercentChange)
{
    TrendLine line;
    line.SetY2(12);
    const PropertyItems sheet = line.GetProperties();
    EXPECT_EQ(sheet.Item(QStringLiteral("Y%"))->Value, QVariant(QString()));
    EXPECT_EQ(sheet.Item(QStringLiteral("Y1"))->Value, QVariant(".00"));
}

struct EditCase
{
    std::string name;
    QString property;
    QVariant value;
    qint32 stored;
};

class TrendLineEdits : public TrendLineSheet, public ::testing::WithParamInterface<EditCase>
{
protected:
    qint32 Stored(const QString &property) const
    {
        if (property == QLatin1String("LineWeight"))
            return Line->LineWeight();
        if (property == QLatin1String("LineStyle"))
            return Line->LineStyle();
        if (property == QLatin1String("Color"))
            return Line->Color();
        return Line->LineType();
    }
};

TEST_P(TrendLineEdits, SetPropertyStoresDrawsAndMarksDirty)
{
    const EditCase &c = GetParam();
    Line->SetProperty(c.property, c.value);
    EXPECT_EQ(Stored(c.property), c.stored);
    EXPECT_TRUE(Line->Dirty());
    EXPECT_TRUE(Line->Visible());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    SetProperty, TrendLineEdits,
    ::testing::Values(EditCase{"WeightAbove5Is5", "LineWeight", 9, 5},
                      EditCase{"WeightTextAbove5Is5", "LineWeight", "100000", 5},
                      EditCase{"WeightOf3", "LineWeight", 3, 3},
                      EditCase{"WeightNotANumberIs1", "LineWeight", "heavy", 1},
                      EditCase{"ColourNotANumberIsBlack", "Color", "abc", 0},
                      EditCase{"ColourAsText", "Color", "65280", 65280},
                      EditCase{"StyleNotANumberIsSolid", "LineStyle", "x", 1},
                      EditCase{"StyleDashDotDot", "LineStyle", 5, 5},
                      EditCase{"LineTypeSupport", "LineType", "2", 2}),
    CaseName());

TEST_F(TrendLineSheet, AValueThatDoesNotConvertIsReportedAndChangesNothing)
{
    Line->SetProperty(QStringLiteral("Name"), QVariant::fromValue(nullptr));
    Line->SetProperty(QStringLiteral("Y1"), QStringLiteral("high"));
    Line->SetProperty(QStringLiteral("Active"), QStringLiteral("maybe"));
    EXPECT_EQ(Line->Name(), QStringLiteral("Rim"));
    EXPECT_EQ(Line->Y1(), 40.0f);
    EXPECT_FALSE(Line->Active);
    EXPECT_FALSE(Line->Dirty());
    EXPECT_FALSE(Line->Visible()); // never drawn
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Invalid use of Null", "Type mismatch", "Type mismatch"}));
}

TEST_F(TrendLineSheet, ANameTheLineDoesNotHaveStillDrawsAndMarksDirty)
{
    Line->SetProperty(QStringLiteral("LengthX"), 4);
    Line->SetProperty(QStringLiteral("name"), QStringLiteral("other"));
    EXPECT_EQ(Line->Name(), QStringLiteral("Rim"));
    EXPECT_EQ(Line->X2(), 17.7f);
    EXPECT_TRUE(Line->Dirty());
    EXPECT_TRUE(Line->Visible());
}

TEST_F(TrendLineSheet, EndValuesGoThroughTheSetters)
{
    Line->SetProperty(QStringLiteral("Y1"), 0.01);
    Line->SetProperty(QStringLiteral("Y2"), "47.5");
    EXPECT_EQ(Line->Y1(), 40.0f);
    EXPECT_EQ(Line->Y2(), 47.5f);
    EXPECT_NEAR(Line->LineControl()->Y2(), 47.5f, 1e-3f);
}

TEST_F(TrendLineSheet, ASecondShortTermLineIsRefused)
{
    ShowOtherLine(TrendTermCode::Short, TradeSetupCode::None);
    Line->SetProperty(QStringLiteral("TrendTerm"), 1);
    EXPECT_EQ(Line->TrendTerm, TrendTermCode::None);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{QStringLiteral("There already is a short term trendline.")});
    EXPECT_EQ(Dialogs.Prompts.first().title, ProgramTitle());
    EXPECT_EQ(Dialogs.Prompts.first().style, MsgBox::OKOnly);
    // Refused, the edit still redraws the line and marks it dirty.
    EXPECT_TRUE(Line->Dirty());
    Line->SetProperty(QStringLiteral("TrendTerm"), 3);
    EXPECT_EQ(Line->TrendTerm, TrendTermCode::Long);
}

TEST_F(TrendLineSheet, ASecondStopIsRefused)
{
    ShowOtherLine(TrendTermCode::None, TradeSetupCode::Stop);
    Line->SetColor(0x123456);
    Line->SetProperty(QStringLiteral("TradeSetup"), "2");
    EXPECT_EQ(Line->TradeSetup(), TradeSetupCode::None);
    EXPECT_EQ(Line->Color(), 0x123456);
    EXPECT_EQ(Dialogs.Messages(), QStringList{QStringLiteral("There already is a stop set up.")});
    Line->SetProperty(QStringLiteral("TradeSetup"), 1);
    EXPECT_EQ(Line->TradeSetup(), TradeSetupCode::Target);
    EXPECT_EQ(Line->Color(), 255);
}

TEST_F(TrendLineSheet, NoneAndTheLinesOwnValueAreAlwaysAccepted)
{
    ShowOtherLine(TrendTermCode::Short, TradeSetupCode::Stop);
    Line->TrendTerm = TrendTermCode::Intermediate;
    Host.Lines.Add(Line, QStringLiteral("Trendline1"));
    EXPECT_FALSE(Line->FailsUniqueTest(QStringLiteral("TrendTerm"), 0));
    EXPECT_FALSE(Line->FailsUniqueTest(QStringLiteral("TradeSetup"), 0));
    EXPECT_FALSE(Line->FailsUniqueTest(QStringLiteral("TrendTerm"), 2));
    EXPECT_FALSE(Line->FailsUniqueTest(QStringLiteral("LineType"), 1));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(TrendLineSheet, SwitchingAutoFitOnRefitsByTheLinesType)
{
    Host.SigmaOffset = 2;
    ShowZigzag();
    const float sigma = std::sqrt(0.9f);
    const struct
    {
        qint32 type;
        float y1;
    } cases[] = {{LineTypeCode::Resistance, 1.3f + 2 * sigma},
                 {LineTypeCode::Support, 1.3f},
                 {LineTypeCode::Plain, 1.3f}};
    for (const auto &c : cases) {
        auto line = NewLine(1, 10, 4, 10);
        line->SetLineType(c.type);
        line->SetProperty(QStringLiteral("AutoFit"), true);
        EXPECT_TRUE(line->AutoFit);
        EXPECT_NEAR(line->Y1(), c.y1, 1e-5f) << c.type;
    }
    auto support = NewLine(1, 10, 4, 10);
    support->SetLineType(LineTypeCode::Support);
    support->SetProperty(QStringLiteral("AutoFit"), true);
    EXPECT_NEAR(support->Y2(), 3.7f - 2 * sigma, 1e-5f);
}

TEST_F(TrendLineSheet, AutoFitAlreadyOnDoesNotRefit)
{
    ShowZigzag();
    auto line = NewLine(1, 10, 4, 10);
    line->AutoFit = true;
    line->SetProperty(QStringLiteral("AutoFit"), "True");
    line->SetProperty(QStringLiteral("AutoFit"), false);
    EXPECT_EQ(line->Y1(), 10.0f);
    EXPECT_FALSE(line->AutoFit);
}

TEST_F(TrendLineSheet, SetPropertiesAppliesEveryItemAndLeavesTheLineClean)
{
    PropertyItems items = Line->GetProperties();
    items.Item(QStringLiteral("Name"))->Value = QStringLiteral("Lip");
    items.Item(QStringLiteral("Y2"))->Value = QStringLiteral("50.00");
    Line->SetProperties(items);
    EXPECT_EQ(Line->Name(), QStringLiteral("Lip"));
    EXPECT_EQ(Line->Y2(), 50.0f);
    EXPECT_EQ(Line->X2(), 17.7f);
    EXPECT_FALSE(Line->Dirty());
}

} // namespace
} // namespace korvale::testing
