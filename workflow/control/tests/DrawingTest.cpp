#include "workflow/control/ctlFocusFrame.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QScrollBar>

namespace plxr::testing {
namespace {

using DrawingTest = ControlTest;

TEST_F(DrawingTest, AWorkflowOnTheCanvasStaysWhereItIsAndTheScrollRangeReachesItsFarEdges)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto transition = AddTransition(QStringLiteral("T"), 3000, 600);
    Join(*place, *transition);
    AddNote(QStringLiteral("Note"), 600, 1800);
    Attach();
    EXPECT_EQ(place->Left(), 600);
    EXPECT_EQ(transition->Left(), 3000);
    // The transition's output connector, hidden, ends 240 twips right of its picture; the
    // note ends 600 twips under its top.
    EXPECT_EQ(control->HScroll()->maximum(), 3000 + 480 + 240);
    EXPECT_EQ(control->VScroll()->maximum(), 2400);
    EXPECT_EQ(control->HScroll()->minimum(), 0);
}

TEST_F(DrawingTest, ALabelLeftOfTheOriginMovesNodesAndNotesRightButNotTheBendPoints)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto transition = AddTransition(QStringLiteral("T"), 6000, 600);
    auto arc = Join(*place, *transition);
    Bend(*arc, {2000, 2000}, {4000, 2500});
    auto note = AddNote(QStringLiteral("Note"), -300, 1800);
    Attach();
    EXPECT_EQ(place->Left(), 900);
    EXPECT_EQ(transition->Left(), 6300);
    EXPECT_EQ(note->Left(), 0);
    EXPECT_EQ(place->Top(), 600);
    EXPECT_EQ(net->Elbows.Item(1)->Left(), 2000 - 45);
    const auto middle = arc->Vectors()->Item(2);
    EXPECT_EQ(QLineF(middle->X1(), middle->Y1(), middle->X2(), middle->Y2()),
              QLineF(2000, 2000, 4000, 2500));
    EXPECT_EQ(control->HScroll()->minimum(), 0);
}

TEST_F(DrawingTest, RefreshDrawsNothingInRunMode)
{
    auto transition = AddTransition(QStringLiteral("T"), 600, 600);
    Attach();
    const float before = transition->CaptionLabel->Left();
    control->SetUseMode(plxRun);
    transition->SetCaptionOffsetLeft(300);
    control->Refresh();
    EXPECT_EQ(transition->CaptionLabel->Left(), before);
    control->SetUseMode(plxDesign);
    control->Refresh();
    EXPECT_EQ(transition->CaptionLabel->Left(), 900);
}

TEST_F(DrawingTest, ANodeDraggedPastTheOriginLowersTheScrollMinimumOnly)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    Attach();
    const int maximum = control->HScroll()->maximum();
    place->SetLeft(-600);
    place->SetTop(-500);
    control->ExtendScrollMinimum();
    // The input connector lies left of the picture, the caption above it.
    EXPECT_EQ(control->HScroll()->minimum(), -600 - 240);
    EXPECT_EQ(control->VScroll()->minimum(), -500 - 200);
    EXPECT_EQ(control->HScroll()->maximum(), maximum);
    EXPECT_EQ(place->Left(), -600);
}

TEST_F(DrawingTest, ScrollingMovesTheCanvasOriginAndTheFrameWithIt)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 6000);
    Attach();
    auto *caption = static_cast<LabelElement *>(place->CaptionLabel.get());
    control->SetCurrentControl(caption);
    const int frameTop = control->FocusFrame()->y();
    control->VScroll()->setValue(1500);
    EXPECT_EQ(Canvas().ScaleTop(), 1500);
    EXPECT_EQ(control->FocusFrame()->y(), frameTop - 100);
    control->HScroll()->setMaximum(3000);
    control->HScroll()->setValue(300);
    EXPECT_EQ(Canvas().ScaleLeft(), 300);
    EXPECT_EQ(Canvas().Mapping().ToPixel(QPointF(600, 6000)), QPointF(20, 300));
}

TEST_F(DrawingTest, AttachingShowsTheWaitPointerWhileItMakesTheElements)
{
    AddPlace(QStringLiteral("P"), 600, 600);
    Attach();
    EXPECT_EQ(messages.WaitCursorDepth, 0);
    EXPECT_FALSE(control->Dirty());
    EXPECT_TRUE(net->Visible());
}

} // namespace
} // namespace plxr::testing
