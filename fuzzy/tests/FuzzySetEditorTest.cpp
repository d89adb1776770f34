#include "fuzzy/FuzzyHistogram.h"
#include "fuzzy/FuzzyTemplates.h"
#include "fuzzy/tests/FuzzyEditorFixture.h"
#include "testing/CaseName.h"
#include "testing/WriteLockHolder.h"

using namespace korvale;
using korvale::testing::FuzzyEditorTest;
using korvale::testing::Points;
using korvale::testing::PointsOf;

namespace {

constexpr float Unused = 1E+17f;

// ---- Layout ----

TEST(FuzzySetEditorLayoutTest, ControlUnderTheHistogramWithMarginsRightAndBelow)
{
    const FuzzySetEditorLayout layout = LayOutFuzzySetEditor(10000, 7000);
    EXPECT_TRUE(layout.Complete);
    EXPECT_EQ(layout.Control, QRectF(0, 2544, 9744, 4456));
    EXPECT_EQ(layout.HistogramTop, 0);
    EXPECT_EQ(layout.HistogramHeight, 2544);
    EXPECT_FALSE(LayOutFuzzySetEditor(255, 7000).Complete);
    EXPECT_FALSE(LayOutFuzzySetEditor(10000, 600).Complete);
}

// ---- Histogram ----

struct BinCase
{
    const char *name;
    float value;
    int bin; // index, or -1 when not counted
};

class HistogramBin : public ::testing::TestWithParam<BinCase>
{
};

TEST_P(HistogramBin, CountsEachNormalisedValueInItsHalfDeviation)
{
    const BinCase &c = GetParam();
    DataSeries series;
    series.StdDeviation = 1;
    series.Add(DataPoint::Included(c.value));
    series.Add(DataPoint::ExcludedPoint());
    FuzzyHistogramBins expected{};
    if (c.bin >= 0)
        expected[std::size_t(c.bin)] = 1;
    EXPECT_EQ(CountHistogramBins(series), expected);
}

INSTANTIATE_TEST_SUITE_P(
    FuzzySetEditor, HistogramBin,
    ::testing::Values(BinCase{"Zero", 0, 6}, BinCase{"JustBelowZero", -0.01f, 5},
                      BinCase{"MinusThree", -3, 0}, BinCase{"BelowMinusThree", -3.01f, -1},
                      BinCase{"Three", 3, 11}, BinCase{"UpToThreeAndAHalf", 3.49f, 11},
                      BinCase{"ThreeAndAHalf", 3.5f, -1}, BinCase{"TwoAndAHalf", 2.5f, 11},
                      BinCase{"JustBelowTwoAndAHalf", 2.49f, 10}),
    korvale::testing::CaseName());

TEST(FuzzyHistogramTest, ASeriesWithoutSpreadCountsEveryIncludedPointAtZero)
{
    DataSeries series;
    for (const float v : {4.0f, 4.0f, 4.0f})
        series.Add(DataPoint::Included(v));
    series.Add(DataPoint::ExcludedPoint());
    FuzzyHistogramBins expected{};
    expected[6] = 3;
    EXPECT_EQ(CountHistogramBins(series), expected);
}

} // namespace

TEST_F(FuzzyEditorTest, TheHistogramLiesOverTheFunctionBoxAndShowsTheBins)
{
    EXPECT_EQ(Editor.HistogramRect(), QRectF(375, 0, 9369, 2544));
    EXPECT_EQ(Control.FunctionBoxWidth(), 9369);
    Control.SetMaxValue(9);
    Control.SetIntervals(12);
    Editor.SetDataSeries(AddSeries("RSI", {0.1f, 0.2f, 0.7f}));
    EXPECT_EQ(Control.MaxValue(), QVariant::fromValue<qint16>(3));
    EXPECT_EQ(Control.Intervals(), 60);

    // 625 x 170 pixels, 13 bins from -6 to 7 over 12 bin widths: bin 6 (two values) is full
    // height, bin 7 (one value) half.
    const QImage image = Editor.Histogram.Image();
    ASSERT_EQ(image.size(), QSize(625, 170));
    const int bin6 = qRound(Editor.Histogram.ToPixel(6.5f - 6, 0).x());
    const int bin7 = qRound(Editor.Histogram.ToPixel(7.5f - 6, 0).x());
    EXPECT_EQ(image.pixelColor(bin6, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(bin7, 5), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(image.pixelColor(bin7, 120), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(bin6, 0), QColor(Qt::black)) << "the bar's outline";
}

TEST_F(FuzzyEditorTest, AHistogramWithNothingCountedShowsNoBars)
{
    Editor.SetDataSeries(AddSeries("Empty", {}, 3));
    const QImage image = Editor.Histogram.Image();
    for (int x = 0; x < image.width(); x += 7)
        for (int y = 0; y < image.height(); y += 5)
            ASSERT_EQ(image.pixelColor(x, y), QColor(0xF0, 0xF0, 0xF0)) << x << "," << y;
}

TEST_F(FuzzyEditorTest, TheSeriesNamesItselfAndRedrawsWhenItsOriginChanges)
{
    QStringList names;
    QObject::connect(&Editor, &FuzzySetEditor::DataSeriesNameChanged,
                     [&](const QString &name) { names << name; });
    const auto series = AddSeries("RSI", {0.1f});
    Editor.SetDataSeries(series);
    Control.SetIntervals(10);
    series->SetOrigin(1);
    EXPECT_EQ(Control.Intervals(), 60) << "the histogram was drawn again";
    Editor.SetDataSeries(nullptr);
    EXPECT_EQ(names, QStringList({"RSI", ""}));
    Control.SetIntervals(10);
    series->SetOrigin(0);
    EXPECT_EQ(Control.Intervals(), 10) << "a series let go is no longer followed";
}

TEST_F(FuzzyEditorTest, TheReadOutShowsAHandlesValueInTheSeriesUnits)
{
    Show({{"Flat", FuncStyle::Triangle}});
    Control.PressSlider(2);
    EXPECT_EQ(Control.DisplayValue(), "") << "nothing to show without a series";
    const auto series = AddSeries("Close", {1});
    series->Mean = 10;
    series->StdDeviation = 2;
    Editor.SetDataSeries(series);
    Control.PressSlider(1);
    EXPECT_EQ(Control.DisplayValue(), "-4") << "-2 deviations without the mean";
    series->SetOrigin(1);
    Control.PressSlider(1);
    EXPECT_EQ(Control.DisplayValue(), "6");
    Control.ReleaseSlider();
    EXPECT_EQ(Control.DisplayValue(), "");
}

// ---- File ----

TEST_F(FuzzyEditorTest, TheSetNamesTheWindowAndTheFileMenuFollowsItsState)
{
    EXPECT_EQ(Editor.Caption(), "Fuzzy Set Editor");
    EXPECT_FALSE(Editor.SaveAsEnabled());
    auto set = NewSet("Trend");
    Editor.SetFuzzySet(set);
    EXPECT_EQ(Editor.Caption(), "Fuzzy Set: Trend");
    EXPECT_FALSE(Editor.SaveAsEnabled()) << "a set never stored can't be saved as another";
    EXPECT_FALSE(Editor.SaveEnabled());
    set->SetDirty(true);
    EXPECT_TRUE(Editor.SaveEnabled());
    Editor.Save();
    EXPECT_NE(set->RecId, 0);
    EXPECT_TRUE(Editor.SaveAsEnabled());
    EXPECT_FALSE(Editor.SaveEnabled());
    Editor.SetFuzzySet(nullptr);
    EXPECT_EQ(Editor.Caption(), "Fuzzy Set: Trend") << "showing none keeps the caption";
}

TEST_F(FuzzyEditorTest, OpenAndViewListTheViewsSetsAndSeries)
{
    EXPECT_TRUE(FuzzySetEditor::OpenItems().isEmpty());
    EXPECT_TRUE(FuzzySetEditor::ViewItems().isEmpty());
    const auto first = NewSet("Trend");
    NewSet("Momentum");
    AddSeries("RSI", {});
    AddSeries("MACD", {});
    EXPECT_EQ(FuzzySetEditor::OpenItems(), QStringList({"Trend", "Momentum"}));
    EXPECT_EQ(FuzzySetEditor::ViewItems(), QStringList({"RSI", "MACD"}));

    auto edited = std::make_shared<FuzzySet>();
    edited->SetDirty(true);
    Editor.SetFuzzySet(edited);
    Editor.Open(1);
    EXPECT_EQ(Editor.FuzzySet(), first);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << "the set before is not asked about";

    Editor.ShowSeries(2);
    EXPECT_EQ(Editor.DataSeriesName(), "MACD");
    EXPECT_EQ(Host.Calls, QStringList({"select MACD"}));
}

TEST_F(FuzzyEditorTest, SaveAsANewNameStoresACopyAndDropsTheEdits)
{
    auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "Flat");
    set->SetDefuzzifier(true);
    set->Tag = "t";
    set->SetDirty(true);
    ASSERT_TRUE(set->Save());
    Editor.SetFuzzySet(set);
    Control.PressSlider(2);
    Control.DragSlider(1, 0.5f);
    Control.ReleaseSlider();
    const float dragged = set->Functions.Item(1)->PointB;
    EXPECT_FLOAT_EQ(dragged, 0.5f + Control.SliderWidth() / 2);
    EXPECT_EQ(Editor.SaveAsProposal(), "Trend");
    Editor.SetDataSeries(AddSeries("RSI", {}));
    EXPECT_EQ(Editor.SaveAsProposal(), "RSI");

    Dialogs.Answer(QStringLiteral("Trend copy"));
    Editor.SaveAs();
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Save as:");
    EXPECT_EQ(Dialogs.Prompts[0].title, "Saving Fuzzy Set");
    const auto copy = Sets().Item(QStringLiteral("Trend copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Defuzzifier());
    EXPECT_EQ(copy->Tag, "");
    EXPECT_EQ(copy->ViewId, 7);
    EXPECT_FALSE(copy->Dirty());
    EXPECT_EQ(
        Rows("SELECT \"PointB\" FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = ?", {copy->RecId}),
        QList<QStringList>({{QVariant(double(dragged)).toString()}}));
    EXPECT_EQ(set->Functions.Item(1)->PointB, 0) << "the edited set is as stored";
    EXPECT_FALSE(set->Dirty());
    EXPECT_EQ(Host.Calls, QStringList({"add FuzzySet.Trend copy"}));
    EXPECT_EQ(Closes, 1);
}

TEST_F(FuzzyEditorTest, SaveAsAnExistingNameReplacesThatSetAfterAsking)
{
    const auto [set, other] = EditTrendBesideMomentum();
    other->SetDefuzzifier(true);

    Dialogs.Answer(QStringLiteral("MOMENTUM"));
    Dialogs.Answer(MsgBox::No);
    Editor.SaveAs();
    EXPECT_EQ(Dialogs.Prompts[1].text,
              "A fuzzy set with that name already exists.  Do you cant to reaplace it?");
    EXPECT_EQ(Dialogs.Prompts[1].title, "Saving fuzzy set Trend");
    EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::YesNo | MsgBox::Question);
    EXPECT_EQ(other->Functions.Item(1)->Predicate(), "Low");
    EXPECT_EQ(Closes, 0);

    Dialogs.Answer(QStringLiteral("Momentum"));
    Dialogs.Answer(MsgBox::Yes);
    Editor.SaveAs();
    EXPECT_EQ(other->Name(), "Momentum");
    EXPECT_TRUE(other->Defuzzifier()) << "the replaced set keeps its own settings";
    ASSERT_EQ(other->Functions.Count(), 1);
    EXPECT_EQ(other->Functions.Item(1)->Predicate(), "Flat");
    EXPECT_EQ(other->Functions.Item(1)->FuzzySet(), other.get());
    EXPECT_EQ(Rows("SELECT \"Predicate\", \"PointB\" FROM \"FuzzyFunction\" WHERE "
                   "\"FuzzySetId\" = ?",
                   {other->RecId}),
              QList<QStringList>({{"Flat", "1"}}));
    EXPECT_EQ(set->Functions.Item(1)->PointB, 0);
    EXPECT_EQ(Sets().Count(), 2);
    EXPECT_EQ(Host.Calls, QStringList({"node FuzzySet.Momentum"}));
    EXPECT_EQ(Closes, 1);
}

TEST_F(FuzzyEditorTest, SaveAsWithoutAUsableNameOrAFailedSaveKeepsEverything)
{
    auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "Flat");
    set->SetDirty(true);
    ASSERT_TRUE(set->Save());
    Editor.SetFuzzySet(set);
    set->Functions.Item(1)->PointB = 1;
    set->SetDirty(true);

    Dialogs.Answer(QStringLiteral("   "));
    Editor.SaveAs();
    Editor.SaveAs(); // cancelled
    EXPECT_EQ(Dialogs.Messages(), QStringList({"A name is needed."}));

    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"FuzzyFunction\" BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"),
              0);
    Dialogs.Answer(QStringLiteral("Copy"));
    Editor.SaveAs();
    EXPECT_EQ(Sets().Count(), 1);
    EXPECT_EQ(set->Functions.Item(1)->PointB, 1) << "the edits are kept";
    EXPECT_TRUE(set->Dirty());
    EXPECT_EQ(Closes, 0);
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(FuzzyEditorTest, CancelDropsTheEditsOfAStoredSet)
{
    auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "Flat");
    set->SetDirty(true);
    ASSERT_TRUE(set->Save());
    Editor.SetFuzzySet(set);
    Control.ClearVectors();
    Editor.Cancel();
    EXPECT_EQ(set->Functions.Count(), 1);
    EXPECT_FALSE(set->Dirty());
    EXPECT_EQ(Closes, 1);
    ASSERT_NE(Control.SelectedFunction(), nullptr);
    EXPECT_EQ(Lines(*set->Functions.Item(1)).size(), 4u) << "the set is shown as read";
}

TEST_F(FuzzyEditorTest, ClosingAChangedSetAsksWhatToDo)
{
    auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "Flat");
    set->SetDirty(true);
    ASSERT_TRUE(set->Save());
    Editor.SetFuzzySet(set);
    EXPECT_TRUE(Editor.QueryClose()) << "nothing changed, nothing asked";
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    set->Functions.Item(1)->PointB = 1;
    set->SetDirty(true);
    Dialogs.Answer(MsgBox::Cancel);
    EXPECT_FALSE(Editor.QueryClose());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text,
              "This fuzzy set has changed.  Do you want to save the changes?");
    EXPECT_EQ(Dialogs.Prompts[0].title, "Save Changes?");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::YesNoCancel | MsgBox::Question);
    EXPECT_EQ(set->Functions.Item(1)->PointB, 1);
    EXPECT_TRUE(set->Dirty());

    Dialogs.Answer(MsgBox::No);
    EXPECT_TRUE(Editor.QueryClose());
    EXPECT_EQ(set->Functions.Item(1)->PointB, 0);

    set->Functions.Item(1)->PointB = 1;
    set->SetDirty(true);
    Dialogs.Answer(MsgBox::Yes);
    EXPECT_TRUE(Editor.QueryClose());
    EXPECT_EQ(Rows("SELECT \"PointB\" FROM \"FuzzyFunction\""), QList<QStringList>({{"1"}}));
}

TEST_F(FuzzyEditorTest, ASaveThatFailsOnClosingKeepsTheWindow)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"FuzzySet\" (\"ViewId\", \"Name\", \"Defuzzifier\", "
                              "\"DefuzzMethod\") VALUES (7, 'Taken', 0, 0)"),
              0);
    auto set = std::make_shared<FuzzySet>();
    set->ViewId = 7;
    set->SetName("Taken");
    set->SetDirty(true);
    Editor.SetFuzzySet(set);
    Dialogs.Answer(MsgBox::Yes);
    EXPECT_FALSE(Editor.QueryClose());
    EXPECT_EQ(Dialogs.Messages().last(), "That name is already in use.  Please try another.");
}

// ---- Edit and Insert ----

TEST_F(FuzzyEditorTest, EditDeleteAndClear)
{
    const auto set = Show({{"Low", FuncStyle::LeftShoulder}, {"High", FuncStyle::RightShoulder}});
    Editor.DeleteFunction();
    EXPECT_EQ(set->Functions.Count(), 1);
    EXPECT_EQ(Control.SelectedFunction(), nullptr);
    set->SetDirty(false);
    Editor.DeleteFunction();
    EXPECT_FALSE(set->Dirty());
    Editor.Clear();
    EXPECT_EQ(set->Functions.Count(), 0);
    set->SetDirty(false);
    Editor.Clear();
    EXPECT_TRUE(set->Dirty()) << "Clear always marks the set";
}

TEST_F(FuzzyEditorTest, FiveFunctionTemplateGivesItsPredicatesPointsAndColours)
{
    const auto set = Show({{"Old", FuncStyle::Triangle}});
    set->SetDirty(false);
    Editor.InsertFullSet(5);
    struct Expected
    {
        const char *predicate;
        qint32 style, color;
        Points points;
    };
    const Expected expected[] = {
        {"Very Low", FuncStyle::LeftShoulder, 0xFF0000, {-2, -1, Unused, Unused}},
        {"Low", FuncStyle::Triangle, 0xFFFF00, {-2, -1, 0, Unused}},
        {"Medium", FuncStyle::Triangle, 0, {-1, 0, 1, Unused}},
        {"High", FuncStyle::Triangle, 0xFF00FF, {0, 1, 2, Unused}},
        {"Very High", FuncStyle::RightShoulder, 0xFF, {1, 2, Unused, Unused}},
    };
    ASSERT_EQ(set->Functions.Count(), 5);
    for (int i = 1; i <= 5; ++i) {
        const FuzzyFunction &f = *set->Functions.Item(i);
        const Expected &e = expected[i - 1];
        EXPECT_EQ(f.Predicate(), e.predicate);
        EXPECT_EQ(f.FuncStyle, e.style) << e.predicate;
        EXPECT_EQ(f.Color, e.color) << e.predicate;
        EXPECT_EQ(PointsOf(f), e.points) << e.predicate;
        EXPECT_EQ(Lines(f).back().Color, quint32(e.color)) << "drawn in its colour";
    }
    EXPECT_EQ(Control.SelectedFunction(), set->Functions.Item(5));
    EXPECT_TRUE(set->Dirty());
}

TEST_F(FuzzyEditorTest, ThreeFunctionTemplateReplacesWhatTheSetHeld)
{
    const auto set = Show({{"Low", FuncStyle::Triangle}, {"Other", FuncStyle::Trapezoid}});
    Editor.InsertFullSet(3);
    EXPECT_EQ(Predicates(*set), QStringList({"Low", "High", "Medium"}));
    EXPECT_EQ(PointsOf(*set->Functions.Item(3)), (Points{-1, -0.5f, 0.5f, 1}));
    Editor.InsertFullSet(2);
    EXPECT_EQ(Predicates(*set), QStringList({"Negative", "Positive"}));
    EXPECT_EQ(PointsOf(*set->Functions.Item(2)), (Points{-0.5f, 0.5f, Unused, Unused}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzyEditorTest, InsertAsksTheControlForAFunctionOfTheStyle)
{
    const auto set = Show({});
    Dialogs.Answer(QStringLiteral("Mid"));
    Editor.InsertFunction(FuncStyle::Trapezoid);
    ASSERT_EQ(set->Functions.Count(), 1);
    EXPECT_EQ(set->Functions.Item(1)->FuncStyle, FuncStyle::Trapezoid);
}

// ---- Another program holding the database ----

namespace {

class BusyFuzzyEditor : public korvale::testing::ShortBusyWait, public FuzzyEditorTest
{
};

} // namespace

// Save, Save as (a new name and a set replaced) and a close that saves, while another program
// keeps the database past the wait: each says once what was not saved, and the sets, their
// functions, the explorer and the window stay as they were.
TEST_F(BusyFuzzyEditor, CommandsThatCanNotGetTheDatabaseChangeNothing)
{
    using korvale::testing::BusyMessage;
    const auto [set, other] = EditTrendBesideMomentum();
    const auto functions = [this] {
        return Rows("SELECT \"FuzzySetId\", \"Predicate\", \"PointB\" FROM \"FuzzyFunction\" "
                    "ORDER BY \"FuzzySetId\"");
    };
    const QList<QStringList> stored = functions();
    {
        korvale::testing::WriteLockHolder holder(Db().CurrentCatalog());
        ASSERT_TRUE(holder.Held()) << holder.Output();
        Editor.Save();
        Dialogs.Answer(QStringLiteral("Copy"));
        Editor.SaveAs();
        Dialogs.Answer(QStringLiteral("Momentum"));
        Dialogs.Answer(MsgBox::Yes);
        Editor.SaveAs();
        Dialogs.Answer(MsgBox::Yes);
        EXPECT_FALSE(Editor.QueryClose());
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList({BusyMessage("The fuzzy set Trend was not saved"),
                               BusyMessage("The fuzzy set Copy was not saved"),
                               "A fuzzy set with that name already exists.  Do you cant to "
                               "reaplace it?",
                               BusyMessage("The fuzzy set Momentum was not saved"),
                               "This fuzzy set has changed.  Do you want to save the changes?",
                               BusyMessage("The fuzzy set Trend was not saved")}));
        EXPECT_EQ(functions(), stored);
        EXPECT_EQ(Sets().Count(), 2);
        EXPECT_EQ(set->Functions.Item(1)->PointB, 1) << "the edits are kept";
        EXPECT_TRUE(set->Dirty());
        ASSERT_EQ(other->Functions.Count(), 1);
        EXPECT_EQ(other->Functions.Item(1)->Predicate(), "Low");
        EXPECT_FALSE(other->Dirty());
        EXPECT_TRUE(Host.Calls.isEmpty());
        EXPECT_EQ(Closes, 0);
        ASSERT_TRUE(holder.Release()) << holder.Output();
    }
    Dialogs.Answer(QStringLiteral("Momentum"));
    Dialogs.Answer(MsgBox::Yes);
    Editor.SaveAs();
    EXPECT_EQ(other->Functions.Item(1)->Predicate(), "Flat");
    EXPECT_EQ(Rows("SELECT \"Predicate\", \"PointB\" FROM \"FuzzyFunction\" WHERE "
                   "\"FuzzySetId\" = ?",
                   {other->RecId}),
              QList<QStringList>({{"Flat", "1"}}));
    EXPECT_EQ(Host.Calls, QStringList({"node FuzzySet.Momentum"}));
    EXPECT_EQ(Closes, 1);
}
