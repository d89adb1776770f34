#include "platform/CanvasWidget.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/RuntimeKeys.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

class CanvasWidgetTest : public ::testing::Test
{
protected:
    CanvasWidgetTest()
    {
        widget.resize(200, 100);
        widget.show();
        QCoreApplication::processEvents();
        canvas.SetScaleLeft(10);
        canvas.SetScaleWidth(20);
        canvas.SetScaleTop(3);
        canvas.SetScaleHeight(-6);
    }

    Canvas canvas{QStringLiteral("PriceChart")};
    CanvasWidget widget{&canvas};
};

TEST_F(CanvasWidgetTest, GivesTheCanvasItsSizeAndName)
{
    EXPECT_EQ(canvas.PixelSize(), QSize(200, 100));
    EXPECT_EQ(widget.objectName(), "PriceChart");
    widget.resize(300, 80);
    EXPECT_EQ(canvas.PixelSize(), QSize(300, 80));
}

TEST_F(CanvasWidgetTest, ShowsTheDrawingWithItsItems)
{
    canvas.FilledBox(10, 3, 15, 0, RGB(0, 128, 0));
    auto *label = canvas.AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), 1);
    label->SetPosition(QPointF(120, 60));
    label->SetCaption(QStringLiteral("RSI"));
    label->SetForeColor(RGB(192, 0, 0));

    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(ColorToOle(shown.pixelColor(20, 20)), RGB(0, 128, 0));
    int labelInk = 0;
    for (int y = 60; y < 75; ++y)
        for (int x = 120; x < 145; ++x)
            labelInk += shown.pixelColor(x, y).red() > shown.pixelColor(x, y).green();
    EXPECT_GT(labelInk, 5);
}

// While the widget has the keyboard focus a dotted frame in the highlight colour runs along
// its edges over the picture; the canvas' own picture is not touched.
TEST_F(CanvasWidgetTest, TheFocusShowsAsADottedFrameOverThePicture)
{
    canvas.FilledBox(10, 3, 30, -3, RGB(0, 128, 0));
    const QColor highlight = widget.palette().color(QPalette::Highlight);
    const QColor green(0, 128, 0);
    widget.activateWindow();
    widget.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget.hasFocus());

    const QImage focused = widget.grab().toImage();
    for (const QPoint on : {QPoint(0, 0), QPoint(2, 0), QPoint(198, 0), QPoint(0, 2)})
        EXPECT_EQ(focused.pixelColor(on), highlight) << on.x() << "," << on.y();
    for (const QPoint off : {QPoint(1, 0), QPoint(3, 0), QPoint(0, 1), QPoint(1, 1)})
        EXPECT_EQ(focused.pixelColor(off), green) << off.x() << "," << off.y();
    EXPECT_EQ(focused.pixelColor(100, 50), green);
    EXPECT_EQ(canvas.Image().pixelColor(0, 0), green);

    widget.clearFocus();
    const QImage unfocused = widget.grab().toImage();
    EXPECT_EQ(unfocused.pixelColor(0, 0), green);
    EXPECT_EQ(unfocused.pixelColor(2, 0), green);
}

TEST_F(CanvasWidgetTest, ForwardsMouseInScaleUnitsWithTheRuntimeMasks)
{
    QSignalSpy down(&widget, &CanvasWidget::MouseDown);
    QSignalSpy up(&widget, &CanvasWidget::MouseUp);
    QSignalSpy click(&widget, &CanvasWidget::Click);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 25));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 25));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);
    EXPECT_EQ(down[0][1].toInt(), 1);
    EXPECT_FLOAT_EQ(down[0][2].toFloat(), 15);
    EXPECT_FLOAT_EQ(down[0][3].toFloat(), 1.5f);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);

    QTest::mouseClick(&widget, Qt::RightButton, Qt::ControlModifier, QPoint(10, 10));
    EXPECT_EQ(down[1][0].toInt(), 2);
    EXPECT_EQ(down[1][1].toInt(), 2);
    EXPECT_EQ(click.count(), 1) << "only the left button clicks";
}

TEST_F(CanvasWidgetTest, ForwardsKeysAsRuntimeKeyCodes)
{
    QSignalSpy keyUp(&widget, &CanvasWidget::KeyUp);
    QTest::keyClick(&widget, Qt::Key_Delete);
    QTest::keyClick(&widget, Qt::Key_Escape, Qt::ShiftModifier);
    // The Shift key itself comes up last, as a key of its own.
    ASSERT_EQ(keyUp.count(), 3);
    EXPECT_EQ(keyUp[0][0].toInt(), 46);
    EXPECT_EQ(keyUp[1][0].toInt(), 27);
    EXPECT_EQ(keyUp[1][1].toInt(), 1);
    EXPECT_EQ(keyUp[2][0].toInt(), 16);

    // The release of a key pressed in another window (the Esc that closed a dialog) is not
    // the canvas' key.
    QTest::keyRelease(&widget, Qt::Key_Escape);
    EXPECT_EQ(keyUp.count(), 3);
}

TEST_F(CanvasWidgetTest, TheMenuKeyAndShiftF10AskForThePopup)
{
    QSignalSpy menu(&widget, &CanvasWidget::MenuKey);
    QSignalSpy keyDown(&widget, &CanvasWidget::KeyDown);
    QTest::keyClick(&widget, Qt::Key_Menu);
    QTest::keyClick(&widget, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&widget, Qt::Key_F10);
    QTest::keyClick(&widget, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(menu.count(), 2);
    for (const QList<QVariant> &press : keyDown)
        EXPECT_NE(press[0].toInt(), 0x5D) << "the menu key is no key of the canvas";
}

TEST(CanvasWidgetKeys, RuntimeKeyCodes)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_A, 65},      {Qt::Key_Z, 90},      {Qt::Key_0, 48},    {Qt::Key_F1, 112},
        {Qt::Key_F12, 123},   {Qt::Key_Return, 13}, {Qt::Key_Left, 37}, {Qt::Key_Down, 40},
        {Qt::Key_Delete, 46}, {Qt::Key_Escape, 27}, {Qt::Key_Meta, 0},
    };
    for (const auto &[key, code] : cases)
        EXPECT_EQ(RuntimeKeyCode(key), code) << key;
}

// A control over the canvas: a 20 x 20 pixel square at (40, 20) that takes the pointer.
class PointerItem : public CanvasItem
{
public:
    using CanvasItem::CanvasItem;
    void Paint(QPainter &) const override {}
    bool HitTest(const QPointF &pixel) const override
    {
        return QRectF(40, 20, 20, 20).contains(pixel);
    }
    bool TakesPointer() const override { return true; }
};

class CanvasWidgetItems : public CanvasWidgetTest
{
protected:
    CanvasWidgetItems()
    {
        marker = canvas.AddItem<PointerItem>(QStringLiteral("NoteImage"), 3);
        QObject::connect(
            &widget, &CanvasWidget::ItemMouseDown, [this](CanvasItem *item, int button, int shift) {
                events << QStringLiteral("down %1 %2 %3").arg(item->Name()).arg(button).arg(shift);
                if (removeOnPress)
                    canvas.RemoveItem(item->Name(), item->Index());
            });
        QObject::connect(&widget, &CanvasWidget::ItemClick, [this](CanvasItem *item) {
            events << QStringLiteral("click %1").arg(item->Index());
        });
        QObject::connect(&widget, &CanvasWidget::ItemDblClick, [this](CanvasItem *item) {
            events << QStringLiteral("dblclick %1").arg(item->Index());
        });
        for (auto signal : {&CanvasWidget::MouseDown, &CanvasWidget::MouseUp})
            QObject::connect(&widget, signal,
                             [this](int, int, float, float) { events << QStringLiteral("pane"); });
        QObject::connect(&widget, &CanvasWidget::Click,
                         [this] { events << QStringLiteral("pane click"); });
        QObject::connect(&widget, &CanvasWidget::DblClick,
                         [this] { events << QStringLiteral("pane dblclick"); });
    }

    PointerItem *marker = nullptr;
    bool removeOnPress = false;
    QStringList events;
};

TEST_F(CanvasWidgetItems, PressesOnAnItemAreItsOwnAndTheCanvasHearsNothing)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(45, 25));
    QTest::mouseClick(&widget, Qt::RightButton, {}, QPoint(50, 30));
    // Released off the item: pressed, but no click.
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(events, (QStringList{"down NoteImage 1 1", "click 3", "down NoteImage 2 0",
                                   "down NoteImage 1 0"}));
    events.clear();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(events, (QStringList{"pane", "pane", "pane click"}));
}

TEST_F(CanvasWidgetItems, ADoubleClickOnAnItemIsItsDoubleClickWithoutASecondClick)
{
    // The first press and release, then the second press that makes the double click and
    // its release.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(events, (QStringList{"down NoteImage 1 0", "click 3", "dblclick 3"}));
}

TEST_F(CanvasWidgetItems, AnItemGoneWhenTheButtonComesUpIsNotClicked)
{
    removeOnPress = true;
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(events, (QStringList{"down NoteImage 1 0"}));
    EXPECT_EQ(canvas.Item(QStringLiteral("NoteImage"), 3), nullptr);
}

TEST_F(CanvasWidgetItems, AHiddenItemLeavesThePressesToTheCanvas)
{
    marker->SetVisible(false);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(events, (QStringList{"pane", "pane", "pane click"}));
}

TEST_F(CanvasWidgetItems, ThePointerRestingOnAnItemShowsItsTooltip)
{
    marker->ToolTip = QStringLiteral("Earnings due");
    EXPECT_EQ(widget.ToolTipAt(QPointF(45, 25)), QStringLiteral("Earnings due"));
    EXPECT_EQ(widget.ToolTipAt(QPointF(150, 80)), QString());

    QHelpEvent help(QEvent::ToolTip, QPoint(45, 25), widget.mapToGlobal(QPoint(45, 25)));
    QCoreApplication::sendEvent(&widget, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Earnings due"));
    QHelpEvent away(QEvent::ToolTip, QPoint(150, 80), widget.mapToGlobal(QPoint(150, 80)));
    QCoreApplication::sendEvent(&widget, &away);
    EXPECT_FALSE(away.isAccepted()) << "nothing to show: the tooltip goes";
}

TEST_F(CanvasWidgetTest, TakesTheFocusWhenTheCanvasAsks)
{
    widget.activateWindow();
    canvas.SetFocus();
    EXPECT_TRUE(widget.hasFocus());
}

} // namespace
