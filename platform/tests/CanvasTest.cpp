#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/tests/CanvasFixture.h"

#include <QSignalSpy>
#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

constexpr quint32 Red = RGB(255, 0, 0);
constexpr quint32 Blue = RGB(0, 0, 255);
constexpr quint32 White = RGB(255, 255, 255);

quint32 pixel(Canvas &canvas, int x, int y)
{
    return ColorToOle(canvas.Image().pixelColor(x, y));
}

class CanvasTest : public korvale::testing::ScaledCanvasTest
{
protected:
    int countOf(quint32 color) { return korvale::testing::CountOf(canvas.Image(), color); }
};

TEST(CanvasScale, WithoutAUserScaleTheScaleIsTheSizeInTwips)
{
    Canvas canvas(QStringLiteral("Pane"), 3);
    canvas.Resize(QSize(100, 40));
    EXPECT_EQ(canvas.Name(), "Pane");
    EXPECT_EQ(canvas.Index(), 3);
    EXPECT_FLOAT_EQ(canvas.TwipsPerPixel(), 15);
    EXPECT_FLOAT_EQ(canvas.Width(), 1500);
    EXPECT_FLOAT_EQ(canvas.Height(), 600);
    EXPECT_FLOAT_EQ(canvas.ScaleLeft(), 0);
    EXPECT_FLOAT_EQ(canvas.ScaleTop(), 0);
    EXPECT_FLOAT_EQ(canvas.ScaleWidth(), 1500);
    EXPECT_FLOAT_EQ(canvas.ScaleHeight(), 600);

    canvas.Resize(QSize(120, 40), 144);
    EXPECT_FLOAT_EQ(canvas.TwipsPerPixel(), 10);
    EXPECT_FLOAT_EQ(canvas.ScaleWidth(), 1200);
}

TEST_F(CanvasTest, UserScaleMapsBothWaysAndSurvivesAResize)
{
    EXPECT_EQ(canvas.ToPixel(0, 3), QPointF(0, 0));
    EXPECT_EQ(canvas.ToPixel(10, -3), QPointF(100, 60));
    EXPECT_EQ(canvas.ToPixel(2.5f, 0), QPointF(25, 30));
    EXPECT_FLOAT_EQ(canvas.ScaleX(25), 2.5f);
    EXPECT_FLOAT_EQ(canvas.ScaleY(15), 1.5f);

    canvas.Resize(QSize(200, 60));
    EXPECT_FLOAT_EQ(canvas.ScaleWidth(), 10);
    EXPECT_EQ(canvas.ToPixel(2.5f, 0), QPointF(50, 30));
}

TEST_F(CanvasTest, FilledBoxTakesBothCornersPixelsInItsColour)
{
    canvas.FilledBox(1, 2, 2, 1, Red);
    EXPECT_EQ(pixel(canvas, 10, 10), Red);
    EXPECT_EQ(pixel(canvas, 20, 20), Red);
    EXPECT_EQ(pixel(canvas, 9, 10), White);
    EXPECT_EQ(pixel(canvas, 21, 20), White);
    EXPECT_EQ(countOf(Red), 11 * 11);
    EXPECT_FLOAT_EQ(canvas.CurrentX, 2);
    EXPECT_FLOAT_EQ(canvas.CurrentY, 1);
}

TEST_F(CanvasTest, BoxIsAnOutlineInForeColorUnlessGivenOne)
{
    canvas.ForeColor = Blue;
    canvas.Box(1, 2, 2, 1);
    EXPECT_EQ(pixel(canvas, 10, 10), Blue);
    EXPECT_EQ(pixel(canvas, 20, 20), Blue);
    EXPECT_EQ(pixel(canvas, 15, 10), Blue);
    EXPECT_EQ(pixel(canvas, 15, 15), White);
    EXPECT_EQ(countOf(Blue), 40);
}

TEST_F(CanvasTest, AFlatBoxIsStillOnePixelHigh)
{
    canvas.FilledBox(1, 0, 2, 0, Red);
    EXPECT_EQ(countOf(Red), 11);
    EXPECT_EQ(pixel(canvas, 15, 30), Red);
}

TEST_F(CanvasTest, HorizontalAndVerticalLinesSitOnWholePixels)
{
    canvas.Line(0, 0, 10, 0, Red);
    canvas.Line(5, 3, 5, -3);
    EXPECT_EQ(pixel(canvas, 40, 30), Red);
    EXPECT_EQ(pixel(canvas, 40, 29), White);
    EXPECT_EQ(pixel(canvas, 40, 31), White);
    EXPECT_EQ(pixel(canvas, 50, 10), 0u);
    EXPECT_EQ(pixel(canvas, 49, 10), White);
    EXPECT_FLOAT_EQ(canvas.CurrentX, 5);
    EXPECT_FLOAT_EQ(canvas.CurrentY, -3);
}

TEST_F(CanvasTest, SlopedLinesAreAntialiased)
{
    canvas.Line(0, 3, 10, -2, Red);
    const QImage &image = canvas.Image();
    int partial = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 60; ++y) {
            const QColor c = image.pixelColor(x, y);
            partial += c.red() == 255 && c.green() > 0 && c.green() < 255;
        }
    EXPECT_GT(partial, 20);
}

TEST_F(CanvasTest, DottedPenLeavesGaps)
{
    canvas.DrawStyle = Canvas::PenStyle::Dot;
    canvas.Line(0, 0, 10, 0, Red);
    const int red = countOf(Red);
    EXPECT_GT(red, 20);
    EXPECT_LT(red, 60);
}

TEST_F(CanvasTest, DrawingAddsToTheImageUntilCls)
{
    canvas.FilledBox(1, 2, 2, 1, Red);
    canvas.FilledBox(5, 2, 6, 1, Blue);
    EXPECT_EQ(pixel(canvas, 15, 15), Red);
    EXPECT_EQ(pixel(canvas, 55, 15), Blue);

    canvas.BackColor = RGB(224, 224, 224);
    canvas.CurrentX = 4;
    canvas.Cls();
    EXPECT_EQ(countOf(RGB(224, 224, 224)), 100 * 60);
    EXPECT_FLOAT_EQ(canvas.CurrentX, 0);
    EXPECT_FLOAT_EQ(canvas.CurrentY, 0);
}

TEST_F(CanvasTest, ResizeKeepsWhatWasDrawnAtTheTopLeft)
{
    canvas.FilledBox(1, 2, 2, 1, Red);
    canvas.BackColor = Blue;
    canvas.Resize(QSize(150, 80));
    EXPECT_EQ(pixel(canvas, 15, 15), Red);
    EXPECT_EQ(pixel(canvas, 140, 70), Blue);
}

TEST_F(CanvasTest, TextSizesCarryTheSignOfTheScale)
{
    const QFontMetricsF metrics = canvas.FontMetrics(canvas.Font());
    EXPECT_FLOAT_EQ(canvas.TextHeight(QStringLiteral("A")), float(-metrics.height() / 10));
    EXPECT_FLOAT_EQ(canvas.TextWidth(QStringLiteral("Wide")),
                    float(metrics.horizontalAdvance(QStringLiteral("Wide")) / 10));
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Wide")), 0);
    EXPECT_FLOAT_EQ(canvas.TextHeight(QStringLiteral("one\ntwo")),
                    2 * canvas.TextHeight(QStringLiteral("A")));
}

TEST_F(CanvasTest, PrintWritesBelowAndRightOfTheCurrentPointAndMovesDown)
{
    canvas.ForeColor = Red;
    canvas.CurrentX = 2;
    canvas.CurrentY = 1;
    const float height = canvas.TextHeight(QStringLiteral("X"));
    canvas.Print(QStringLiteral("X"));

    const QImage &image = canvas.Image();
    int inside = 0;
    int outside = 0;
    const QRect box(19, 20, 14, qCeil(-height * 10));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inked = image.pixelColor(x, y) != Qt::white;
            (box.contains(x, y) ? inside : outside) += inked;
        }
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);
    EXPECT_FLOAT_EQ(canvas.CurrentX, 0);
    EXPECT_FLOAT_EQ(canvas.CurrentY, 1 + height);
}

TEST_F(CanvasTest, GeometryThatCannotBePlacedIsNotDrawn)
{
    const float nan = std::nanf("");
    canvas.Line(0, nan, 10, 0, Red);
    canvas.FilledBox(1, std::log(-1.0f), 2, 1, Red);
    canvas.FilledBoxes({QRectF(QPointF(1, 1), QPointF(2, INFINITY))}, Red);
    canvas.Circle(nan, 0, 1, Red);
    EXPECT_EQ(countOf(Red), 0);
}

TEST_F(CanvasTest, PolylineBreaksAtAPointThatCannotBePlaced)
{
    canvas.Polyline({{0, 0}, {3, 0}, {4, std::nan("")}, {6, 0}, {10, 0}}, Red);
    EXPECT_EQ(pixel(canvas, 15, 30), Red);
    EXPECT_EQ(pixel(canvas, 80, 30), Red);
    EXPECT_EQ(pixel(canvas, 45, 30), White);
}

TEST_F(CanvasTest, FarOffPointsStillGiveLinesInTheirDirection)
{
    canvas.Line(0, 0, 1e12f, 0, Red);
    EXPECT_EQ(pixel(canvas, 99, 30), Red);
}

TEST_F(CanvasTest, CirclesAreFilledWhileFillSolidIsOn)
{
    canvas.FillSolid = true;
    canvas.FillColor = Blue;
    canvas.Circle(5, 0, 1, Red);
    EXPECT_EQ(pixel(canvas, 50, 30), Blue);
    canvas.FillSolid = false;
    canvas.Circle(2, 0, 1, Red);
    EXPECT_EQ(pixel(canvas, 20, 30), White);
    EXPECT_NE(pixel(canvas, 10, 30), White);
}

TEST_F(CanvasTest, ChangedIsRaisedOnceUntilTheImageIsRead)
{
    QSignalSpy changed(&canvas, &Canvas::Changed);
    canvas.Image();
    canvas.Line(0, 0, 1, 0, Red);
    canvas.Line(0, 1, 1, 1, Red);
    EXPECT_EQ(changed.count(), 1);
    canvas.Image();
    canvas.Line(0, 2, 1, 2, Red);
    EXPECT_EQ(changed.count(), 2);
}

TEST(CanvasSize, AnEmptyCanvasDrawsNothingAndSurvives)
{
    Canvas canvas(QStringLiteral("Pane"));
    canvas.Cls();
    canvas.Line(0, 0, 10, 10, Red);
    canvas.Print(QStringLiteral("x"));
    EXPECT_TRUE(canvas.Image().isNull());
    EXPECT_TRUE(canvas.Render().isNull());
}

// A canvas laid out several times before anything is drawn on it makes its picture once, at
// its last size, in the BackColor of its last resize or clearing.
TEST(CanvasSize, APictureNotDrawnYetIsMadeAtTheLastSizeInTheColourOfTheLastClearing)
{
    Canvas canvas(QStringLiteral("Pane"));
    canvas.BackColor = Red;
    canvas.Resize(QSize(90, 30), 120);
    canvas.Resize(QSize(40, 20), 96);
    canvas.Cls();
    canvas.BackColor = Blue;
    EXPECT_EQ(canvas.PixelSize(), QSize(40, 20));
    EXPECT_FLOAT_EQ(canvas.Width(), 600);
    const QImage &image = canvas.Image();
    EXPECT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(korvale::testing::CountOf(image, Red), 40 * 20);
}

TEST(CanvasSize, DrawingOnAPictureNotMadeYetStartsFromTheFill)
{
    Canvas canvas(QStringLiteral("Pane"));
    canvas.Resize(QSize(30, 10));
    canvas.BackColor = Blue;
    canvas.Resize(QSize(20, 10));
    canvas.FilledBox(0, 0, 150, 150, Red);
    EXPECT_EQ(korvale::testing::CountOf(canvas.Image(), Red), 11 * 10);
    EXPECT_EQ(korvale::testing::CountOf(canvas.Image(), Blue), 9 * 10);
}

} // namespace
