/*
 * Follows a trend line from its unset state through its setters, drawing, hiding, saving and
 * release. Tests of position or drawing first show a series of 20 periods, in which period n is n
 * January 2024, because the X setters turn a period number into a date through it. Drawing tests
 * then put a control, and sometimes two handles, on a pane, call Draw and read the results back in
 * the pane's units. Later tests end the line or the pane first and check what the other still
 * holds.
 */
#include "annotations/tests/TrendLineFixture.h"
#include "platform/Error.h"
#include "testing/CaseName.h"

#include <cmath>

namespace korvale::testing {
namespace {

using TrendLineModel = TrendLineTest;

TEST_F(TrendLineModel, ANewLineIsBlackTransparentAndWeightless)
{
    TrendLine line;
    EXPECT_EQ(line.Color(), 0);
    EXPECT_EQ(line.LineStyle(), LineStyleCode::Transparent);
    EXPECT_EQ(line.LineWeight(), 0);
    EXPECT_EQ(line.RecId, 0);
    EXPECT_FALSE(line.Dirty());
    EXPECT_FALSE(line.Visible());
    // An unbound line has an empty series, not a null one, so its count can be read before the
    // first X1.
    EXPECT_EQ(line.PriceSeries->Count(), QVariant(0));
}

TEST_F(TrendLineModel, DescriptionIsTheClassWordAndTheKey)
{
    TrendLine line;
    line.SetKey(QStringLiteral("Trendline3"));
    line.SetName(QStringLiteral("Neckline"));
    EXPECT_EQ(line.Class(), QStringLiteral("KRLA.Trendline.1"));
    // The description joins the middle word of the class to the key; the name shows up in the
    // caption alone.
    EXPECT_EQ(line.Description(), QStringLiteral("Trendline Trendline3"));
    EXPECT_EQ(line.Caption(), QStringLiteral("Neckline"));
}

TEST_F(TrendLineModel, CodeNames)
{
    TrendLine line;
    line.SetLineType(LineTypeCode::Fibonacci);
    line.TrendTerm = TrendTermCode::Intermediate;
    line.SetTradeSetup(TradeSetupCode::Target);
    // A line type may be valid and still have no name: Fibonacci gives an empty text.
    EXPECT_EQ(line.LineTypeName(), QString());
    EXPECT_EQ(line.TrendTermName(), QStringLiteral("intermediate"));
    EXPECT_EQ(line.TradeSetupName(), QStringLiteral("target"));
    line.SetLineType(LineTypeCode::Support);
    // Codes outside the known range are stored without an error, and their names come back empty.
    line.TrendTerm = 7;
    line.SetTradeSetup(3);
    EXPECT_EQ(line.LineTypeName(), QStringLiteral("Support"));
    EXPECT_EQ(line.TrendTermName(), QString());
    EXPECT_EQ(line.TradeSetupName(), QString());
}

TEST_F(TrendLineModel, YSettersKeepOnlyValuesAbove001)
{
    TrendLine line;
    // The bound is exclusive: 0.01 is ignored just like zero and negative values, while 0.011 is
    // taken.
    for (float ignored : {0.0f, -1.0f, 0.01f}) {
        line.SetY1(ignored);
        line.SetY2(ignored);
    }
    EXPECT_EQ(line.Y1(), 0.0f);
    EXPECT_EQ(line.Y2(), 0.0f);
    line.SetY1(0.011f);
    line.SetY2(0.011f);
    EXPECT_EQ(line.Y1(), 0.011f);
    EXPECT_EQ(line.Y2(), 0.011f);
    // An ignored value leaves the earlier one in place; it does not reset it to 0.
    line.SetY1(0.01f);
    EXPECT_EQ(line.Y1(), 0.011f);
}

TEST_F(TrendLineModel, TargetAndStopAreRedOtherSetUpsTakeTheNewLineColour)
{
    TrendLine line;
    line.SetTradeSetup(TradeSetupCode::Stop);
    EXPECT_EQ(line.Color(), 255);
    // Passing through None shows that the red of Stop does not linger, so Target has to set red
    // again by itself. Colours hold red in the low byte, hence 255.
    line.SetTradeSetup(TradeSetupCode::None);
    EXPECT_EQ(line.Color(), 0x00FF00);
    line.SetTradeSetup(TradeSetupCode::Target);
    EXPECT_EQ(line.Color(), 255);
    EXPECT_EQ(line.TradeSetup(), TradeSetupCode::Target);
}

TEST_F(TrendLineModel, FirstX1BindsTheLineToTheCurrentSeriesAndItsFollowItem)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    const auto series = Show(Series(QStringLiteral("AAA"), Rising(20)));
    TrendLine line;
    line.SetX1(4.5f);
    EXPECT_EQ(line.PriceSeries, series);
    EXPECT_EQ(line.FollowItemId, item->RecId);
    // The position keeps its fraction; rounding affects the date lookup alone.
    EXPECT_EQ(line.X1(), 4.5f);
    EXPECT_EQ(line.X1Date(), QDate(2024, 1, 4)); // 4.5 rounds to the even 4
}

TEST_F(TrendLineModel, X1OutsideTheSeriesRaisesWithX1StoredAndItsDateKept)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    TrendLine line;
    line.SetX1(3);
    try {
        // Period 21 is one past the end. The valid X1 before it has bound the line and left a date
        // that can be compared afterwards.
        line.SetX1(21);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 91);
    }
    // The position is stored before the error is raised, so X1 says 21 while the date is still
    // that of period 3. Code that catches the error can't assume that the two agree.
    EXPECT_EQ(line.X1(), 21.0f);
    EXPECT_EQ(line.X1Date(), QDate(2024, 1, 3));
}

TEST_F(TrendLineModel, X2BeyondTheSeriesEndsOnItsLastPeriod)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    TrendLine line;
    line.SetX1(2);
    // 20.4 rounds to period 20, which exists, so the position is kept as given. 20.6 rounds to 21,
    // past the end, and is pulled back to 20.
    line.SetX2(20.4f);
    EXPECT_EQ(line.X2(), 20.4f);
    EXPECT_EQ(line.X2Date(), QDate(2024, 1, 20));
    // Moves the date away from 20 January, so the last check can't pass on a date left over from
    // the first call.
    line.SetX2(12);
    line.SetX2(20.6f);
    EXPECT_EQ(line.X2(), 20.0f);
    EXPECT_EQ(line.X2Date(), QDate(2024, 1, 20));
}

TEST_F(TrendLineModel, X2NeverBindsTheLineToASeries)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    TrendLine line;
    line.SetX2(5);
    EXPECT_EQ(line.PriceSeries->Count(), QVariant(0));
    // Without a bound series even the position is dropped, unlike X1. X1 therefore has to be set
    // before X2.
    EXPECT_EQ(line.X2(), 0.0f);
    EXPECT_EQ(line.X2Date(), QDate());
}

// The extend command sets Y2 for an end beyond the series, then X2: the end comes back onto
// the line as drawn on the logarithmic pane, and the selected line's handle B follows it.
TEST_F(TrendLineModel, X2PulledBackStaysOnTheLineAsDrawn)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    // Price scale 1 draws natural logarithms, so this line grows tenfold every 5 periods: 10 at
    // period 10, 100 at 15, 1000 at 20 and 10000 at 25.
    Host.Scaling = {1, 0};
    auto pane = Pane(ChartNames::Price, 0, 0, 10);
    auto line = NewLine(10, 10, 15, 100);
    PutOn(*line, *pane);
    auto *a = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 1);
    auto *b = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 2);
    line->SetHandles(a, b);
    line->Draw();

    line->SetY2(10000); // the value at period 25
    // Y2 has to be set first, because the pull-back works out the value at period 20 from the end
    // at 25. Interpolating plain prices would give 10 + 9990 x 10 / 15 = 6670 instead of 1000.
    line->SetX2(25);
    EXPECT_EQ(line->X2(), 20.0f);
    EXPECT_NEAR(line->Y2(), 1000.0f, 0.01f);
    EXPECT_EQ(line->X2Date(), QDate(2024, 1, 20));
    // There is no second Draw, so SetX2 itself has to move the handle. Top is the upper edge and
    // values grow upwards, so the centre lies half a height below it.
    EXPECT_NEAR(b->Left() + b->Width() / 2, 20.0f, 1e-4f);
    EXPECT_NEAR(b->Top() - b->Height() / 2, std::log(1000.0f), 1e-4f);
}

TEST_F(TrendLineModel, EqualEndsAreDrawnOnePeriodApart)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    // Both ends on period 7 would leave the line no horizontal extent. Draw moves the second end
    // to 8, and its date moves along.
    auto line = NewLine(7, 5, 7, 6);
    line->Draw();
    EXPECT_EQ(line->X2(), 8.0f);
    EXPECT_EQ(line->X2Date(), QDate(2024, 1, 8));
}

// One pane and scale with the prices at the line's ends and the heights they must be drawn at.
// Scale 0 is linear, 1 logarithmic and 2 the change relative to basePrice.
struct ScaleCase
{
    std::string name;
    QString chart;
    qint32 priceScale;
    float basePrice;
    float y1, y2;
    float drawnY1, drawnY2;
};

class TrendLineScales : public TrendLineTest, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(TrendLineScales, DrawPlacesTheEndsInThePanesUnits)
{
    const ScaleCase &c = GetParam();
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    Host.Scaling = {c.priceScale, c.basePrice};
    auto pane = Pane(c.chart, c.chart == ChartNames::Indicator ? 2 : 0, -10, 100);
    auto line = NewLine(2, c.y1, 12, c.y2);
    StyledLine *control = PutOn(*line, *pane);
    line->Draw();
    EXPECT_NEAR(control->X1(), 2.0f, 1e-4f);
    EXPECT_NEAR(control->X2(), 12.0f, 1e-4f);
    EXPECT_NEAR(control->Y1(), c.drawnY1, 1e-4f);
    EXPECT_NEAR(control->Y2(), c.drawnY2, 1e-4f);
}

// With a base of 20 the percent scale gives (25 - 20) / 20 = 0.25 and (40 - 20) / 20 = 1. A base
// of 0 can't be divided by and a price of 0 has no logarithm, so both are drawn at 0. Volume and
// indicator panes take the values unchanged.
INSTANTIATE_TEST_SUITE_P(
    Draw, TrendLineScales,
    ::testing::Values(ScaleCase{"Linear", ChartNames::Price, 0, 20, 25, 40, 25, 40},
                      ScaleCase{"Logarithmic", ChartNames::Price, 1, 20, 25, 40, std::log(25.0f),
                                std::log(40.0f)},
                      ScaleCase{"Percent", ChartNames::Price, 2, 20, 25, 40, 0.25f, 1.0f},
                      ScaleCase{"PercentWithoutBaseAtZero", ChartNames::Price, 2, 0, 25, 40, 0, 0},
                      ScaleCase{"LogarithmOfAnUnsetValueAtZero", ChartNames::Price, 1, 20, 0, 40, 0,
                                std::log(40.0f)},
                      ScaleCase{"VolumePaneIgnoresThePriceScale", ChartNames::Volume, 1, 20, 25, 40,
                                25, 40},
                      ScaleCase{"IndicatorPaneIgnoresThePriceScale", ChartNames::Indicator, 2, 20,
                                25, 40, 25, 40}),
    CaseName());

TEST_F(TrendLineModel, DrawGivesTheControlTheLinesLookAndShowsIt)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    StyledLine *control = PutOn(*line, *pane);
    line->SetColor(0x0000FF);
    line->SetLineStyle(LineStyleCode::Dash);
    // Draw shows a line that was hidden just before, so hiding has to come after drawing to last.
    line->SetVisible(false);
    line->Draw();
    // The test sets no weight, yet after Draw the line itself reports 1 and the control has the
    // same.
    EXPECT_EQ(line->LineWeight(), 1);
    EXPECT_EQ(control->BorderWidth(), 1);
    EXPECT_EQ(control->BorderStyle(), LineStyleCode::Dash);
    EXPECT_EQ(control->BorderColor(), 0x0000FFu);
    EXPECT_TRUE(line->Visible());
}

TEST_F(TrendLineModel, ALineOfStyle0DrawsNothingUntilItHasAStyle)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    PutOn(*line, *pane);
    line->SetColor(0x0000FF);
    // Colour and weight are already set, so the missing style is the one thing that keeps the
    // pixel white.
    line->SetLineWeight(3);
    line->Draw();
    // The line is flat at 50 from period 2 to 18, so its middle at period 10 must lie on it.
    const QPoint onLine = pane->ToPixel(10, 50).toPoint();
    EXPECT_EQ(pane->Render().pixelColor(onLine), QColor(Qt::white));
    line->SetLineStyle(LineStyleCode::Solid);
    line->Draw();
    EXPECT_EQ(pane->Render().pixelColor(onLine), QColor(Qt::red));
}

TEST_F(TrendLineModel, DrawCentresTheHandlesOnTheEndsInTheLinesColour)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    Host.Scaling = {2, 20};
    auto pane = Pane(ChartNames::Price, 0, -1, 2);
    // On the percent scale with base 20, a price of 30 is drawn at 0.5 and a price of 10 at -0.5,
    // which are the handle centres expected below.
    auto line = NewLine(4, 30, 16, 10);
    PutOn(*line, *pane);
    auto *a = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 1);
    auto *b = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 2);
    line->SetHandles(a, b);
    line->SetColor(0x123456);
    line->Draw();
    EXPECT_EQ(a->BackColor(), 0x123456u);
    EXPECT_EQ(b->BackColor(), 0x123456u);
    EXPECT_NEAR(a->Left(), 4 - a->Width() / 2, 1e-4f);
    EXPECT_NEAR(a->Top(), 0.5f + a->Height() / 2, 1e-4f);
    EXPECT_NEAR(b->Left(), 16 - b->Width() / 2, 1e-4f);
    EXPECT_NEAR(b->Top(), -0.5f + b->Height() / 2, 1e-4f);
    // 75 twips at 15 twips a pixel: 5 of the pane's 200 x 100 pixels.
    EXPECT_NEAR(a->Width(), 0.5f, 1e-5f);
    // The pane is 3 units high, from -1 to 2, so 5 of 100 pixels are 0.15. Handle sizes in pane
    // units thus change with the pane's scale, though the pixels stay the same.
    EXPECT_NEAR(a->Height(), 0.15f, 1e-5f);
}

TEST_F(TrendLineModel, VisibleHidesTheControlAndTheHandles)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    line->SetVisible(false); // no control yet: nothing happens
    EXPECT_FALSE(line->Visible());
    StyledLine *control = PutOn(*line, *pane);
    auto *a = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 1);
    auto *b = pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 2);
    line->SetHandles(a, b);
    EXPECT_FALSE(line->Visible()); // a new control shows once the line is drawn
    line->SetVisible(true);
    EXPECT_TRUE(control->Visible());
    // Hiding the line has to reach the handles too, or they would stay on the pane without a line
    // between them.
    line->SetVisible(false);
    EXPECT_FALSE(control->Visible());
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(line->Visible());
}

TEST_F(TrendLineModel, APaneThatDropsItsItemsLeavesTheLineWithoutThem)
{
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    PutOn(*line, *pane);
    // The pane destroys the control while the line still refers to it. The line must then report
    // null, and Draw must not put a new control on the pane.
    pane->RemoveItem(QStringLiteral("LineControl"), 1);
    EXPECT_EQ(line->LineControl(), nullptr);
    line->Draw();
    EXPECT_TRUE(pane->Items().empty());

    PutOn(*line, *pane, 4);
    // Now the whole pane goes first. The last Draw has no expectation after it: getting through
    // without touching the destroyed control is the test.
    pane.reset();
    EXPECT_EQ(line->LineControl(), nullptr);
    line->Draw();
}

TEST_F(TrendLineModel, LettingGoOfALineTakesItsControlsOffThePaneWithoutSaving)
{
    // With AAA in the follow list and the line dirty, a save would be possible, so the empty table
    // shows that destroying a line doesn't save it.
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    PutOn(*line, *pane);
    line->SetHandles(pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 1),
                     pane->AddItem<LineHandle>(QStringLiteral("LineHandle"), 2));
    line->SetDirty(true);
    line.reset();
    EXPECT_TRUE(pane->Items().empty());
    EXPECT_TRUE(TrendRows().isEmpty());
}

TEST_F(TrendLineModel, ReleaseSavesADirtyLineAndTakesItOffThePane)
{
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Volume);
    auto line = NewLine(2, 50, 18, 50);
    PutOn(*line, *pane);
    line->SetDirty(true);
    // Release saves first where destruction doesn't, and the line object lives on with its dirty
    // mark cleared.
    line->Release();
    EXPECT_TRUE(pane->Items().empty());
    EXPECT_FALSE(line->Dirty());
    EXPECT_EQ(TrendRows().size(), 1);
}

TEST_F(TrendLineModel, ReleaseOfALineThatCannotBeSavedSaysSo)
{
    // ZZZ is shown but not followed, so the line has no list entry to be saved under.
    Show(Series(QStringLiteral("ZZZ"), Rising(20)));
    auto line = NewLine(2, 50, 18, 50, QStringLiteral("Rim"));
    line->SetDirty(true);
    line->Release();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{QStringLiteral(
                  "The trend line Rim was not saved: ZZZ is not in the follow list.")});
    // The failed save keeps the dirty mark, so the change still counts as unsaved.
    EXPECT_TRUE(line->Dirty());
}

} // namespace
} // namespace korvale::testing
