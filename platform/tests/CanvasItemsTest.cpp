#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/tests/CanvasFixture.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

constexpr quint32 Red = RGB(255, 0, 0);

using CanvasItemsTest = korvale::testing::ScaledCanvasTest;

TEST_F(CanvasItemsTest, ItemsAreFoundByNameAndIndexAndReplacedByTheSame)
{
    auto *first = canvas.AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), 1);
    canvas.AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), 2);
    EXPECT_EQ(canvas.Item(QStringLiteral("IndicatorLabel"), 1), first);
    EXPECT_EQ(canvas.Item(QStringLiteral("IndicatorLabel"), 3), nullptr);
    EXPECT_EQ(canvas.Item(QStringLiteral("Other"), 1), nullptr);

    auto *again = canvas.AddItem<CanvasLine>(QStringLiteral("IndicatorLabel"), 1);
    EXPECT_EQ(canvas.Items().size(), 2u);
    EXPECT_EQ(canvas.Item(QStringLiteral("IndicatorLabel"), 1), again);

    canvas.RemoveItem(QStringLiteral("IndicatorLabel"), 2);
    EXPECT_EQ(canvas.Items().size(), 1u);
}

TEST_F(CanvasItemsTest, LabelIsHitInsideItsCaptionOnly)
{
    auto *label = canvas.AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), 1);
    label->SetPosition(QPointF(10, 5));
    EXPECT_FALSE(label->HitTest(QPointF(12, 8))) << "an empty caption takes no room";
    label->SetCaption(QStringLiteral("RSI(?,14)"));
    const QRectF bounds = label->Bounds();
    EXPECT_EQ(bounds.topLeft(), QPointF(10, 5));
    EXPECT_GT(bounds.width(), 20);
    EXPECT_TRUE(label->HitTest(QPointF(12, 8)));
    EXPECT_FALSE(label->HitTest(QPointF(9, 8)));
    EXPECT_FALSE(label->HitTest(QPointF(12, 5 + bounds.height() + 1)));
}

TEST_F(CanvasItemsTest, LineIsHitWithinItsToleranceAlongItsLength)
{
    auto *line = canvas.AddItem<CanvasLine>(QStringLiteral("LineControl"), 1);
    line->SetEnds(1, 2, 9, 2); // pixels (10, 10) to (90, 10)
    EXPECT_EQ(line->PixelStart(), QPointF(10, 10));
    EXPECT_TRUE(line->HitTest(QPointF(50, 13)));
    EXPECT_FALSE(line->HitTest(QPointF(50, 14)));
    EXPECT_TRUE(line->HitTest(QPointF(7.5, 10)));
    EXPECT_FALSE(line->HitTest(QPointF(5, 10)));
    line->SetBorderWidth(5);
    EXPECT_TRUE(line->HitTest(QPointF(50, 15)));
}

TEST_F(CanvasItemsTest, ItemsKeepTheirPixelsWhenTheScaleChanges)
{
    auto *line = canvas.AddItem<CanvasLine>(QStringLiteral("LineControl"), 1);
    line->SetEnds(1, 2, 9, -2);
    EXPECT_FLOAT_EQ(line->X1(), 1);
    EXPECT_FLOAT_EQ(line->Y2(), -2);
    canvas.SetScaleLeft(100);
    canvas.SetScaleWidth(20);
    EXPECT_EQ(line->PixelStart(), QPointF(10, 10));
    EXPECT_FLOAT_EQ(line->X1(), 102);
    EXPECT_FLOAT_EQ(line->X2(), 118);
}

TEST_F(CanvasItemsTest, ItemAtGivesTheTopmostVisibleItem)
{
    auto *below = canvas.AddItem<CanvasLine>(QStringLiteral("LineControl"), 1);
    auto *above = canvas.AddItem<CanvasLine>(QStringLiteral("LineControl"), 2);
    below->SetPixelEnds(QPointF(0, 10), QPointF(100, 10));
    above->SetPixelEnds(QPointF(50, 0), QPointF(50, 60));
    EXPECT_EQ(canvas.ItemAt(QPointF(50, 10)), above);
    EXPECT_EQ(canvas.ItemAt(QPointF(20, 10)), below);
    EXPECT_EQ(canvas.ItemAt(QPointF(20, 40)), nullptr);
    above->SetVisible(false);
    EXPECT_EQ(canvas.ItemAt(QPointF(50, 10)), below);
}

TEST_F(CanvasItemsTest, RenderPaintsVisibleItemsOverTheDrawingButImageLeavesThemOut)
{
    auto *line = canvas.AddItem<CanvasLine>(QStringLiteral("LineControl"), 1);
    line->SetPixelEnds(QPointF(0, 30), QPointF(99, 30));
    line->SetBorderColor(Red);
    auto *label = canvas.AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), 1);
    label->SetCaption(QStringLiteral("MACD"));
    label->SetForeColor(Red);

    const QImage rendered = canvas.Render();
    EXPECT_EQ(ColorToOle(rendered.pixelColor(50, 30)), Red);
    int labelInk = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            labelInk += rendered.pixelColor(x, y) != Qt::white;
    EXPECT_GT(labelInk, 10);
    EXPECT_EQ(canvas.Image().pixelColor(50, 30), QColor(Qt::white));

    line->SetVisible(false);
    EXPECT_EQ(canvas.Render().pixelColor(50, 30), QColor(Qt::white));
}

} // namespace
