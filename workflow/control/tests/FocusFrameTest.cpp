#include "workflow/control/FocusFrameGeometry.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace plxr::testing {
namespace {

namespace Geometry = FocusFrameGeometry;

TEST(FocusFrameGeometry, TheFrameAndItsHandlesSurroundTheControl)
{
    EXPECT_EQ(Geometry::FrameAround(QRectF(2000, 1000, 1000, 300), 90, 90),
              QRectF(1910, 910, 1180, 480));
    EXPECT_EQ(Geometry::FrameAround(QRectF(3000, 1500, 600, 240), 90, 90),
              QRectF(2910, 1410, 780, 420));
    const auto at = Geometry::HandlePositions(90, 90, 1000, 300);
    const std::array<QPointF, 8> expected{QPointF(0, 0),     QPointF(1090, 0), QPointF(1090, 390),
                                          QPointF(0, 390),   QPointF(545, 0),  QPointF(1090, 195),
                                          QPointF(545, 390), QPointF(0, 195)};
    EXPECT_EQ(at, expected);
}

struct DragCase
{
    const char *name;
    int handle;
    QRectF control;
    QPointF by;
    std::optional<QRectF> result;
};

class HandleDrags : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(HandleDrags, ResizeTheControlAndRefuseWhatLeavesItTooSmall)
{
    const DragCase &c = GetParam();
    EXPECT_EQ(Geometry::DragStep(c.handle, c.control, float(c.by.x()), float(c.by.y())), c.result);
}

const QRectF Label(2000, 1000, 1000, 300);

INSTANTIATE_TEST_SUITE_P(
    Steps, HandleDrags,
    ::testing::Values(
        DragCase{"RightNarrowedTooFar", 5, Label, {-900, 0}, std::nullopt},
        DragCase{"RightNarrowed", 5, Label, {-700, 0}, QRectF(2000, 1000, 300, 300)},
        DragCase{
            "TopLeftKeepsTheBottomRightCorner", 0, Label, {100, 50}, QRectF(2100, 1050, 900, 250)},
        DragCase{"BottomRightGrows", 2, Label, {150, 60}, QRectF(2000, 1000, 1150, 360)},
        DragCase{"TopRight", 1, Label, {30, -40}, QRectF(2000, 960, 1030, 340)},
        DragCase{"BottomLeft", 3, Label, {-30, 40}, QRectF(1970, 1000, 1030, 340)},
        DragCase{"BottomMiddle", 6, Label, {999, 20}, QRectF(2000, 1000, 1000, 320)},
        DragCase{"LeftMiddle", 7, Label, {200, 999}, QRectF(2200, 1000, 800, 300)},
        // The left and top handles check the size they leave, not the size plus the step.
        DragCase{"LeftPastTheRightEdge", 7, Label, {900, 0}, std::nullopt},
        DragCase{"TopLeftPastTheBottom", 0, Label, {0, 150}, std::nullopt},
        DragCase{"TopMiddleTooLow", 4, Label, {0, 101}, std::nullopt},
        DragCase{"TopMiddleToTheMinimum", 4, Label, {0, 100}, QRectF(2000, 1100, 1000, 200)},
        // A one-line caption lower than the minimum can still be widened.
        DragCase{
            "WideningALowCaption", 5, QRectF(0, 0, 300, 195), {100, -50}, QRectF(0, 0, 400, 195)},
        DragCase{"NoSuchHandle", 8, Label, {10, 10}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A place and a transition joined by a guarded arc, attached and shown.
class FrameTest : public ControlTest
{
protected:
    FrameTest()
    {
        arc = Join(*t, *p);
        arc->SetGuard(QStringLiteral("Up"));
        arc->SetWeight(QStringLiteral("2"));
        net->ShowGuards = true;
        net->ShowWeights = true;
        Attach();
        control->show();
        control->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(control.get()));
    }

    ctlFocusFrame &Frame() const { return *control->FocusFrame(); }
    LabelElement *Label(const std::unique_ptr<CanvasLabel> &label) const
    {
        return static_cast<LabelElement *>(label.get());
    }
    // The middle of a handle, in the frame's pixels.
    QPoint HandleCentre(int handle) const
    {
        const auto at = Geometry::HandlePositions(Frame().InnerLeft(), Frame().InnerTop(),
                                                  Frame().InnerWidth(), Frame().InnerHeight());
        const QPointF origin =
            Canvas().Mapping().ToPixel(Frame().Frame().topLeft()) - QPointF(Frame().pos());
        return (origin + (at[std::size_t(handle)] + QPointF(45, 45)) / 15).toPoint();
    }

    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"), 900, 900);
    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"), 4500, 900);
    std::shared_ptr<Arc> arc;
};

TEST_F(FrameTest, ALabelIsFramedWithHandlesAndANodePictureWithABorderInside)
{
    auto *caption = Label(t->CaptionLabel);
    caption->SetLeft(3000);
    caption->SetTop(1500);
    caption->SetWidth(600);
    caption->SetHeight(240);
    Frame().SetSelectedControl(caption);
    EXPECT_EQ(Frame().Frame(), QRectF(2910, 1410, 780, 420));
    EXPECT_EQ(Frame().InnerWidth(), 600);
    EXPECT_EQ(Frame().InnerHeight(), 240);
    EXPECT_TRUE(Frame().HandlesShown());
    EXPECT_FALSE(Frame().InsideBorderShown());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().geometry(), QRect(194, 94, 53, 29));

    Frame().SetSelectedControl(static_cast<ImageElement *>(t->Image.get()));
    EXPECT_FALSE(Frame().HandlesShown());
    EXPECT_TRUE(Frame().InsideBorderShown());
    EXPECT_EQ(Frame().Frame(), QRectF(810, 810, 660, 660));
}

TEST_F(FrameTest, DraggingTheRightHandleWidensTheLabelAndLettingGoStoresItsSize)
{
    auto *caption = Label(t->CaptionLabel);
    control->SetCurrentControl(caption);
    const float width = caption->Width();
    const float height = caption->Height();
    QSignalSpy resized(&Frame(), &ctlFocusFrame::Resized);
    const QPoint grip = HandleCentre(5);
    QTest::mousePress(&Frame(), Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(20, 0)),
                     Frame().mapToGlobal(QPointF(grip + QPoint(20, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &move);
    EXPECT_EQ(caption->Width(), width + 300);
    EXPECT_EQ(Frame().InnerWidth(), qRound(width + 300));
    QTest::mouseRelease(&Frame(), Qt::LeftButton, {}, grip + QPoint(20, 0));
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized[0][0].toFloat(), height);
    EXPECT_EQ(resized[0][1].toFloat(), width + 300);
    EXPECT_EQ(t->CaptionWidth, width + 300);
    EXPECT_EQ(t->CaptionHeight, height);
    EXPECT_TRUE(control->Dirty());
}

TEST_F(FrameTest, LettingGoOfAHandleWithoutMovingReportsTheSizeAsItIs)
{
    auto *weight = Label(arc->WeightLabel);
    control->SetCurrentControl(weight);
    QSignalSpy resized(&Frame(), &ctlFocusFrame::Resized);
    QTest::mouseClick(&Frame(), Qt::LeftButton, {}, HandleCentre(2));
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized[0][0].toFloat(), weight->Height());
    EXPECT_EQ(resized[0][1].toFloat(), weight->Width());
    // The weight label's size goes to the weight, not to the guard.
    EXPECT_EQ(arc->WeightWidth(), weight->Width());
    EXPECT_EQ(arc->CaptionWidth(), 0);
}

TEST_F(FrameTest, EscapeLetsGoOfTheFramedLabel)
{
    control->SetCurrentControl(Label(p->CaptionLabel));
    QTest::keyClick(&Frame(), Qt::Key_Escape);
    EXPECT_EQ(Frame().SelectedControl(), nullptr);
    EXPECT_TRUE(Frame().isHidden());
}

TEST_F(FrameTest, DeleteClearsTheTextOfWhatTheFramedLabelShows)
{
    control->SetCurrentControl(Label(arc->CaptionLabel));
    net->SetDirty(false);
    QTest::keyClick(&Frame(), Qt::Key_Delete);
    EXPECT_EQ(arc->Guard(), "");
    EXPECT_EQ(arc->Weight(), "2");
    EXPECT_FALSE(arc->CaptionLabel->Visible());
    EXPECT_TRUE(net->Dirty());

    control->SetCurrentControl(Label(arc->WeightLabel));
    QTest::keyClick(&Frame(), Qt::Key_Delete);
    EXPECT_EQ(arc->Weight(), "");
    EXPECT_FALSE(arc->WeightLabel->Visible());

    control->SetCurrentControl(Label(t->CaptionLabel));
    QTest::keyClick(&Frame(), Qt::Key_Delete);
    EXPECT_EQ(t->Caption(), "");
    EXPECT_EQ(t->CaptionLabel->Caption(), "");
}

TEST_F(FrameTest, DeleteOnAFramedNodePictureDeletesTheNodeWithItsArcs)
{
    control->SetCurrentControl(static_cast<ImageElement *>(p->Image.get()));
    net->SetDirty(false);
    Frame().SetSelectedControl(static_cast<ImageElement *>(t->Image.get()));
    QTest::keyClick(&Frame(), Qt::Key_Delete);
    EXPECT_FALSE(net->Transitions.Contains(t->Key));
    EXPECT_TRUE(net->Arcs.IsEmpty());
    EXPECT_EQ(t->Image, nullptr);
    EXPECT_EQ(Frame().SelectedControl(), nullptr);
    EXPECT_TRUE(net->Dirty());

    // A selected node leaves the selection with its picture.
    control->SetCurrentControl(static_cast<ImageElement *>(p->Image.get()));
    Frame().SetSelectedControl(static_cast<ImageElement *>(p->Image.get()));
    QTest::keyClick(&Frame(), Qt::Key_Delete);
    EXPECT_TRUE(net->Places.IsEmpty());
    EXPECT_TRUE(control->Selection()->IsEmpty());
}

TEST_F(FrameTest, EditingTheGuardLabelEditsTheGuardWithoutItsBrackets)
{
    control->SetCurrentControl(Label(arc->CaptionLabel));
    Frame().Edit();
    ASSERT_TRUE(Frame().TextBox()->isVisible());
    EXPECT_EQ(Frame().TextBox()->toPlainText(), "Up");
    Frame().TextBox()->setPlainText(QStringLiteral("Down"));
    QTest::keyClick(Frame().TextBox(), Qt::Key_Return);
    EXPECT_EQ(arc->Guard(), "Down");
    EXPECT_EQ(arc->CaptionLabel->Caption(), "[Down]");
    EXPECT_FALSE(Frame().TextBox()->isVisible());
    EXPECT_TRUE(net->Dirty());
}

TEST_F(FrameTest, EditingTheWeightLabelEditsTheWeight)
{
    control->SetCurrentControl(Label(arc->WeightLabel));
    Frame().Edit();
    EXPECT_EQ(Frame().TextBox()->toPlainText(), "2");
    Frame().TextBox()->setPlainText(QStringLiteral("3"));
    QTest::keyClick(Frame().TextBox(), Qt::Key_Enter);
    EXPECT_EQ(arc->Weight(), "3");
    EXPECT_EQ(arc->Guard(), "Up");
}

TEST_F(FrameTest, MovingTheFocusToTheCanvasTakesACaptionEditAndEscapeDropsOne)
{
    control->SetCurrentControl(Label(t->CaptionLabel));
    Frame().Edit();
    Frame().TextBox()->setPlainText(QStringLiteral("Buy"));
    Canvas().setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(t->Caption(), "Buy");
    EXPECT_EQ(t->CaptionLabel->Caption(), "Buy");

    Frame().Edit();
    Frame().TextBox()->setPlainText(QStringLiteral("Sell"));
    QTest::keyClick(Frame().TextBox(), Qt::Key_Escape);
    EXPECT_EQ(t->Caption(), "Buy");
    EXPECT_FALSE(Frame().TextBox()->isVisible());
    EXPECT_EQ(Frame().SelectedControl(), Label(t->CaptionLabel));
}

// The person double-clicks a caption: the release that ends the double click frames the
// same label again and must leave the editor open, so that typing renames the transition.
TEST_F(FrameTest, DoubleClickingACaptionWithTheMouseOpensAnEditorThatRenames)
{
    const QRectF bounds = Label(t->CaptionLabel)->Bounds();
    const QPoint middle = Canvas().Mapping().ToPixel(bounds.center()).toPoint();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, middle, Canvas().mapToGlobal(middle), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Canvas(), &event);
    }
    ASSERT_TRUE(Frame().TextBox()->isVisible());
    EXPECT_EQ(Frame().TextBox()->toPlainText(), "T");
    QTest::keyClicks(Frame().TextBox(), QStringLiteral("Buy"));
    QTest::keyClick(Frame().TextBox(), Qt::Key_Return);
    EXPECT_EQ(t->Caption(), "Buy");
    EXPECT_EQ(t->CaptionLabel->Caption(), "Buy");
    EXPECT_FALSE(Frame().TextBox()->isVisible());
}

TEST_F(FrameTest, FramingAnotherElementDropsTheEdit)
{
    control->SetCurrentControl(Label(t->CaptionLabel));
    Frame().Edit();
    Frame().TextBox()->setPlainText(QStringLiteral("Lost"));
    control->SetCurrentControl(Label(p->CaptionLabel));
    EXPECT_EQ(t->Caption(), "T");
    EXPECT_FALSE(Frame().TextBox()->isVisible());
}

TEST_F(FrameTest, EditOnANodePictureOpensNoEditor)
{
    Frame().SetSelectedControl(static_cast<ImageElement *>(p->Image.get()));
    Frame().Edit();
    EXPECT_FALSE(Frame().TextBox()->isVisible());
    Frame().SetSelectedControl(nullptr);
    Frame().Edit();
    EXPECT_FALSE(Frame().TextBox()->isVisible());
}

TEST_F(FrameTest, ALabelThatFitsItsNewTextCarriesTheFrameAlong)
{
    control->SetCurrentControl(Label(t->CaptionLabel));
    const double before = Frame().Frame().width();
    t->SetCaption(QStringLiteral("A much longer caption"));
    EXPECT_GT(Frame().Frame().width(), before);
    EXPECT_EQ(Frame().InnerWidth(), qRound(t->CaptionLabel->Width()));
}

} // namespace
} // namespace plxr::testing
