#include "fuzzy/FuzzySetControlLayout.h"
#include "fuzzy/ValueScale.h"
#include "fuzzy/tests/FuzzyControlFixture.h"
#include "platform/Colors.h"
#include "testing/CaseName.h"

#include <ostream>

using namespace korvale;
using korvale::testing::FuzzyControlTest;

namespace {

// The ends of a line, compared exactly.
struct Ends
{
    float x1, y1, x2, y2;
    bool operator==(const Ends &) const = default;
    friend void PrintTo(const Ends &e, std::ostream *out)
    {
        *out << "(" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ")";
    }
};

std::vector<Ends> ends(const std::vector<FuzzySetControl::Segment> &lines)
{
    std::vector<Ends> out;
    for (const auto &l : lines)
        out.push_back({l.X1, l.Y1, l.X2, l.Y2});
    return out;
}

// ---- Layout ----

struct LayoutCase
{
    const char *name;
    float width, height, rowHeight;
    bool complete;
    QRectF functions;
    float barTop, rowTop, readOutWidth;
};

class ControlLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(ControlLayout, PlacesTheBoxAboveTheBarAndTheRowWithAGapBelow)
{
    const LayoutCase &c = GetParam();
    const FuzzySetControlLayout layout = LayOutFuzzySetControl(c.width, c.height, c.rowHeight);
    EXPECT_EQ(layout.Complete, c.complete);
    EXPECT_EQ(layout.Functions, c.functions);
    EXPECT_EQ(layout.SliderBar.top(), c.barTop);
    EXPECT_EQ(layout.SliderBar.height(), 465);
    EXPECT_EQ(layout.Controls.top(), c.rowTop);
    EXPECT_EQ(layout.Controls.height(), c.rowHeight);
    if (!c.complete)
        return;
    // The bar and the row share the box's left and width; the strip its height.
    EXPECT_EQ(layout.SliderBar.left(), 375);
    EXPECT_EQ(layout.SliderBar.width(), c.functions.width());
    EXPECT_EQ(layout.Controls.left(), 375);
    EXPECT_EQ(layout.Controls.width(), c.functions.width());
    EXPECT_EQ(layout.ScaleStrip, QRectF(0, 0, 375, c.functions.height()));
    const qreal grow = c.rowHeight - 465;
    EXPECT_EQ(layout.Predicate, QRectF(30, 90, 1815, 330 + grow));
    EXPECT_EQ(layout.ColorButton, QRectF(2190, 120, 285, 255 + grow));
    EXPECT_EQ(layout.DisplayValue, QRectF(2640, 120, c.readOutWidth, 255 + grow));
}

INSTANTIATE_TEST_SUITE_P(
    FuzzySetControl, ControlLayout,
    ::testing::Values(
        LayoutCase{"Design", 9375, 4000, 465, true, {375, 0, 9000, 2870}, 2870, 3335, 6360},
        LayoutCase{"LargerFont", 9375, 4000, 600, true, {375, 0, 9000, 2735}, 2735, 3200, 6360},
        LayoutCase{"JustHighEnough", 9375, 1130, 465, true, {375, 0, 9000, 0}, 0, 465, 6360},
        LayoutCase{
            "NarrowReadOutTakesNoRoom", 2000, 4000, 465, true, {375, 0, 1625, 2870}, 2870, 3335, 0},
        // Too small: the row and the bar are moved, the box is not placed.
        LayoutCase{"TooLow", 9375, 1129, 465, false, {}, -1, 464, 0},
        LayoutCase{"NarrowerThanTheStrip", 374, 4000, 465, false, {}, 2870, 3335, 0}),
    korvale::testing::CaseName());

// ---- Value scale ----

TEST(ValueScaleTest, DefaultScaleHasSixtyTicksAndLabelsMinusTwoToTwo)
{
    const ValueScale scale =
        ComputeValueScale(QVariant::fromValue<qint16>(-3), QVariant::fromValue<qint16>(3), 60);
    ASSERT_EQ(scale.Ticks.size(), 60u);
    std::vector<float> longTicks;
    int medium = 0;
    for (const auto &tick : scale.Ticks) {
        if (tick.Length == 0.3f)
            longTicks.push_back(tick.X);
        else if (tick.Length == 0.2f)
            ++medium;
        else
            EXPECT_EQ(tick.Length, 0.1f);
    }
    ASSERT_EQ(longTicks.size(), 6u);
    const float expected[] = {-2, -1, 0, 1, 2, 3};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(longTicks[i], expected[i], 1e-5) << i;
    EXPECT_EQ(medium, 6);
    EXPECT_FLOAT_EQ(scale.Ticks.front().X, -2.9f);

    QStringList labels;
    for (const auto &label : scale.Labels)
        labels << label.Text;
    EXPECT_EQ(labels, QStringList({"-2", "-1", "0", "1", "2"}));
}

TEST(ValueScaleTest, WiderRangeLabelsEveryTenthTickFromTheMiddle)
{
    const ValueScale scale = ComputeValueScale(-6, 6, 60);
    QStringList labels;
    for (const auto &label : scale.Labels)
        labels << label.Text;
    EXPECT_EQ(labels, QStringList({"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"}));
    EXPECT_TRUE(ComputeValueScale(3, 3, 60).Ticks.empty());
    EXPECT_TRUE(ComputeValueScale(-3, 3, 0).Labels.empty());
}

TEST(ValueScaleTest, GradeLabelsFromTheTopDown)
{
    QStringList texts;
    std::vector<float> grades;
    for (const GradeLabel &label : GradeLabels) {
        texts << QString::fromLatin1(label.Text);
        grades.push_back(label.Grade);
    }
    EXPECT_EQ(texts, QStringList({"1.0", ".75", ".50", ".25", "   0"}));
    EXPECT_EQ(grades, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));
}

} // namespace

// ---- Drawing ----

TEST_F(FuzzyControlTest, ScaleAndGridAreDrawnOnTheirCanvases)
{
    Control.Redraw();
    // The bar is 600 pixels for -3 ... 3: the long tick at 0 is column 300, 0.3 of the bar's
    // 31 pixels long; between ticks the bar stays silver.
    const QImage bar = Control.HSliderBar.Image();
    ASSERT_EQ(bar.size(), QSize(600, 31));
    EXPECT_EQ(bar.pixelColor(300, 0), QColor(Qt::black));
    EXPECT_EQ(bar.pixelColor(300, 8), QColor(Qt::black));
    EXPECT_EQ(bar.pixelColor(303, 1), QColor(192, 192, 192));
    // The grade strip has its tick at grade 1 next to the box.
    const QImage strip = Control.VScale.Image();
    ASSERT_EQ(strip.size(), QSize(25, 191));
    const int gradeOne = qRound(Control.VScale.ToPixel(0, 1).y());
    EXPECT_EQ(strip.pixelColor(24, gradeOne), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(21, gradeOne), QColor(Qt::black));

    for (int i = 0; i < 5; ++i) {
        const auto &grid = Control.HGridLine(i);
        EXPECT_EQ(grid.Y1, GradeLabels[std::size_t(i)].Grade);
        EXPECT_EQ(grid.Y2, GradeLabels[std::size_t(i)].Grade);
        EXPECT_EQ(grid.X1, -3);
        EXPECT_EQ(grid.X2, 3);
    }
}

TEST_F(FuzzyControlTest, GridSpansTheRangeOfTheLastLayout)
{
    Control.SetMinValue(10);
    Control.SetMaxValue(20);
    Control.Resize(9375, 4000);
    EXPECT_EQ(Control.HGridLine(2).X1, 10);
    EXPECT_EQ(Control.HGridLine(2).X2, 20);
}

TEST_F(FuzzyControlTest, AHiddenControlDrawsNothingButPaintingDrawsTheScale)
{
    Control.Visible = false;
    Control.HSliderBar.Cls();
    Control.Redraw();
    EXPECT_EQ(Control.HSliderBar.Image().pixelColor(300, 0), QColor(192, 192, 192));
    Control.Paint();
    EXPECT_EQ(Control.HSliderBar.Image().pixelColor(300, 0), QColor(Qt::black));
}

TEST_F(FuzzyControlTest, BoundsSetTheScalesWithoutRedrawing)
{
    EXPECT_EQ(Control.MinValue(), QVariant::fromValue<qint16>(-3));
    Control.SetMaxValue(5);
    EXPECT_EQ(Control.pbxFunctions.ScaleLeft(), -3);
    EXPECT_EQ(Control.pbxFunctions.ScaleWidth(), 8);
    Control.SetMinValue(1);
    EXPECT_EQ(Control.HSliderBar.ScaleLeft(), 1);
    EXPECT_EQ(Control.HSliderBar.ScaleWidth(), 4);

    try {
        Control.SetMinValue(QStringLiteral("low"));
        ADD_FAILURE() << "a bound that is no number is refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::TypeMismatch);
    }
    EXPECT_EQ(Control.MinValue(), QVariant(QStringLiteral("low")));
}

// ---- Functions ----

TEST_F(FuzzyControlTest, TriangleIsFourLinesWithHandlesOnItsPoints)
{
    const auto set = Show({{"Flat", FuncStyle::Triangle}});
    const auto &f = set->Functions.Item(1);
    EXPECT_EQ(ends(Lines(*f)),
              (std::vector<Ends>{{-3, 0, -2, 0}, {-2, 0, 0, 1}, {0, 1, 2, 0}, {2, 0, 3, 0}}));
    EXPECT_EQ(Control.SelectedFunction(), f);
    EXPECT_EQ(Handles(), (std::vector<float>{-2, 0, 2}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Control.SliderTag(k), QString::number(f->Vectors[k - 1]));
    for (const auto &line : Lines(*f))
        EXPECT_EQ(line.Width, 2);
    EXPECT_FLOAT_EQ(Control.SliderWidth(), 0.09f);
    EXPECT_FLOAT_EQ(Control.SliderLeft(0), -3.045f);
}

TEST_F(FuzzyControlTest, EachStyleHasItsChainAndHandles)
{
    const auto set = Show({{"Down", FuncStyle::LeftShoulder},
                           {"Up", FuncStyle::RightShoulder},
                           {"Mid", FuncStyle::Trapezoid},
                           {"Odd", 7}});
    set->Functions.Item(1)->PointA = -1;
    set->Functions.Item(1)->PointB = 1;
    Control.DrawFunctions();
    EXPECT_EQ(ends(Lines(*set->Functions.Item(1))),
              (std::vector<Ends>{{-3, 1, -1, 1}, {-1, 1, 1, 0}, {1, 0, 3, 0}}));
    EXPECT_EQ(ends(Lines(*set->Functions.Item(2))),
              (std::vector<Ends>{{-3, 0, -1, 0}, {-1, 0, 2, 1}, {2, 1, 3, 1}}));
    EXPECT_EQ(ends(Lines(*set->Functions.Item(3))),
              (std::vector<Ends>{
                  {-3, 0, -2, 0}, {-2, 0, -1, 1}, {-1, 1, 1, 1}, {1, 1, 2, 0}, {2, 0, 3, 0}}));
    // A style without a shape has no lines and, selected, no handles.
    EXPECT_TRUE(set->Functions.Item(4)->Vectors.isEmpty());
    EXPECT_EQ(Control.SelectedFunction(), set->Functions.Item(4));
    EXPECT_EQ(Control.SliderCount(), 0);

    const std::pair<int, int> handles[] = {{1, 2}, {2, 2}, {3, 4}};
    for (const auto &[position, count] : handles) {
        Control.SetSelectedFunction(set->Functions.Item(position));
        EXPECT_EQ(Control.SliderCount(), count) << position;
    }
}

TEST_F(FuzzyControlTest, DrawingFollowsPointsRangeAndColour)
{
    const auto set = Show({{"Flat", FuncStyle::Triangle}});
    const auto f = set->Functions.Item(1);
    EXPECT_EQ(Lines(*f)[0].Color, 0u) << "new lines have the template's colour";
    f->PointA = -5;
    f->Color = 0xFF;
    Control.SetMaxValue(4);
    Control.DrawFunctions();
    EXPECT_EQ(ends(Lines(*f)),
              (std::vector<Ends>{{-3, 0, -5, 0}, {-5, 0, 0, 1}, {0, 1, 2, 0}, {2, 0, 4, 0}}));
    EXPECT_EQ(Lines(*f)[2].Color, 0xFFu);
    EXPECT_FLOAT_EQ(Handles()[0], -5);
}

TEST_F(FuzzyControlTest, SelectionWidensItsLinesAndFillsThePredicateBox)
{
    const auto set = Show({{"Low", FuncStyle::LeftShoulder}, {"High", FuncStyle::RightShoulder}});
    const auto low = set->Functions.Item(1);
    const auto high = set->Functions.Item(2);
    low->Color = 0xFF0000;
    EXPECT_EQ(Control.PredicateText(), "High");
    Control.SetSelectedFunction(low);
    EXPECT_EQ(Lines(*high)[1].Width, 1);
    EXPECT_EQ(Lines(*low)[1].Width, 2);
    EXPECT_EQ(Control.PredicateText(), "Low");
    EXPECT_EQ(Control.PredicateColor(), 0xFF0000u);
    Control.SetSelectedFunction(nullptr);
    EXPECT_EQ(Control.PredicateText(), "");
    EXPECT_EQ(Control.SliderCount(), 0);
    EXPECT_FALSE(set->Dirty()) << "selecting marks nothing";
}

TEST_F(FuzzyControlTest, ShowingAnotherSetLeavesTheFirstAsItWas)
{
    const auto first = Show({{"A", FuncStyle::Triangle}, {"B", FuncStyle::Trapezoid}});
    first->SetDirty(true);
    const auto a = first->Functions.Item(1);
    auto second = NewSet("Other");
    second->CreateFunction(FuncStyle::LeftShoulder, "C");
    Control.SetFuzzySet(second);
    EXPECT_TRUE(a->Vectors.isEmpty());
    EXPECT_EQ(first->Functions.Count(), 2);
    EXPECT_TRUE(first->Dirty());
    EXPECT_EQ(a->PointB, 0);
    EXPECT_NE(Control.Vector(1), nullptr);
    EXPECT_EQ(Control.Vector(4), nullptr) << "only the three lines of C remain";

    // The same set again is drawn anew; none shows nothing.
    Control.SetFuzzySet(second);
    EXPECT_EQ(Lines(*second->Functions.Item(1)).size(), 3u);
    EXPECT_EQ(Control.Vector(4), nullptr);
    Control.SetFuzzySet(nullptr);
    EXPECT_EQ(Control.Vector(1), nullptr);
    EXPECT_EQ(Control.SelectedFunction(), nullptr);
    EXPECT_EQ(second->Functions.Count(), 1);
}

TEST_F(FuzzyControlTest, AControlThatIsGoneLeavesNoLinesBehindInTheFunctions)
{
    const auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "A");
    set->CreateFunction(FuncStyle::LeftShoulder, "B");
    {
        FuzzySetControl earlier;
        earlier.SetFuzzySet(set);
        set->Functions.Item(1)->SetPredicate("C"); // A moves behind B
    }
    EXPECT_TRUE(set->Functions.Item(1)->Vectors.isEmpty());
    Control.SetFuzzySet(set);
    for (int i = 1; i <= 2; ++i)
        for (const int index : set->Functions.Item(i)->Vectors)
            EXPECT_NE(Control.Vector(index), nullptr) << i << ": " << index;
    EXPECT_EQ(set->Functions.Item(1)->Vectors.size(), 3);
    EXPECT_EQ(set->Functions.Item(2)->Vectors.size(), 4);
}

TEST_F(FuzzyControlTest, LinesAndHandlesAreOverlayItemsOfTheirCanvases)
{
    const auto set = Show({{"Flat", FuncStyle::Triangle}});
    const auto f = set->Functions.Item(1);
    auto *line = static_cast<CanvasLine *>(Control.pbxFunctions.Item("Vector", f->Vectors[1]));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->BorderWidth(), 2);
    // (-2, 0) lies a sixth across the 600-pixel box; grade 0 is 11/12 down its 191 pixels.
    EXPECT_DOUBLE_EQ(line->PixelStart().x(), 100);
    EXPECT_NEAR(line->PixelStart().y(), 191 * 11.0 / 12, 1e-3);
    // The handle on B (value 0) is found under column 300 of the bar.
    EXPECT_EQ(Control.SliderAt(QPointF(300, 26)), 2);
    EXPECT_EQ(Control.SliderAt(QPointF(306, 18)), 2) << "a little beside and above it too";
    EXPECT_EQ(Control.SliderAt(QPointF(300, 10)), 0);
    EXPECT_EQ(Control.SliderAt(QPointF(250, 26)), 0);
}

TEST(FuzzySetControlColors, NamesAndCodesOfTheEightColours)
{
    const std::pair<const char *, qint32> colors[] = {
        {"Black", 0},       {"Blue", 0xFF0000},  {"Red", 0xFF},      {"Green", 0xFF00},
        {"Yellow", 0xFFFF}, {"White", 0xFFFFFF}, {"Cyan", 0xFFFF00}, {"Magenta", 0xFF00FF},
    };
    for (const auto &[name, code] : colors) {
        EXPECT_EQ(FuzzySetControl::ColorCode(name), code) << name;
        EXPECT_EQ(FuzzySetControl::ColorName(code), name) << name;
    }
    EXPECT_EQ(FuzzySetControl::ColorCode("red"), 0);
    EXPECT_EQ(FuzzySetControl::ColorName(1), "");
    EXPECT_EQ(OleToColor(quint32(FuzzySetControl::ColorCode("Red"))), QColor(255, 0, 0));
}

// Every grade label lies whole in the strip: clear of the window's edge on the left and a gap
// short of its tick on the right, at the design font and at one too wide for the design strip,
// which then widens and moves the box to the right.
TEST_F(FuzzyControlTest, GradeLabelsLieWholeLeftOfTheirTicks)
{
    struct FontCase
    {
        qreal points;
        int stripPixels;
    };
    for (const FontCase c : {FontCase{8.25, 25}, FontCase{16, 39}}) {
        QFont font = Control.VScale.Font();
        font.setPointSizeF(c.points);
        Control.VScale.SetFont(font);
        Control.Resize(9375, 4000);
        Control.Redraw();
        const QImage strip = Control.VScale.Image();
        ASSERT_EQ(strip.width(), c.stripPixels) << c.points;
        EXPECT_EQ(Control.FunctionBoxLeft(), float(c.stripPixels * 15)) << c.points;
        const QColor blank = strip.pixelColor(0, strip.height() - 1);
        const int tickLeft = strip.width() - 5;
        int left = strip.width(), right = -1;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < tickLeft; ++x)
                if (strip.pixelColor(x, y) != blank) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(left, 2) << c.points;
        EXPECT_LT(right, tickLeft - 2) << c.points;
        // The widest labels start at the margin, give or take their first glyph's bearing.
        EXPECT_LE(left, 5) << c.points;
    }
}
