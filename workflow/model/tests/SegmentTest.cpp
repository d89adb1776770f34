/*
 * Exercises the editing of an arc's course: splitting and removing segments, and moving the bend
 * points between them. SplitNet supplies an arc with one laid-out segment on a fake diagram, which
 * hands out the lines and handles that new segments and bend points need. The tests edit through
 * the arc, a segment or a bend point, then compare the linked segments, the workflow's collections
 * and the values that reached the fake controls.
 */
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// An arc whose one segment runs from (0, 0) to (1000, 400), hidden, with a line; the diagram
// shows the workflow.
struct SplitNet : DiagramNet
{
    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"));
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"));
    std::shared_ptr<Arc> arc = workflow->CreateArc(p.get(), t.get(), plxInArc);

    SplitNet()
    {
        // Lay comes first so that the segment has its line when its ends are set.
        Lay(*arc);
        Vector &first = segment(1);
        first.SetX2(1000);
        first.SetY2(400);
        // Both flags are cleared last, so that a flag found set later comes from the edit under
        // test and not from this setup.
        arc->SetDirty(false);
        workflow->SetDirty(false);
    }
    Vector &segment(int i) { return *arc->Vectors()->Item(i); }
    // The chain from the first segment on, as "x1,y1-x2,y2" texts.
    QStringList chain()
    {
        // The walk starts at the segment without a predecessor, because a split adds its new
        // segment last in the collection whatever its place in the arc. After two splits of the
        // first segment the collection holds Vector1, Vector2, Vector3, while the arc runs 1, 3,
        // 2.
        std::shared_ptr<Vector> at;
        const auto vectors = arc->Vectors();
        for (const auto &entry : *vectors)
            if (!entry.value->InVector.lock())
                at = entry.value;
        QStringList out;
        for (; at; at = at->OutVector.lock())
            out << QStringLiteral("%1,%2-%3,%4")
                       .arg(at->X1())
                       .arg(at->Y1())
                       .arg(at->X2())
                       .arg(at->Y2());
        return out;
    }
};

TEST(InsertVector, SplitsTheSegmentAtItsMiddleWithOneNewBendPoint)
{
    SplitNet net;
    const auto added = net.arc->InsertVector(&net.segment(1));

    // The old segment keeps its start and the new one takes over the far end; they meet at (1000 /
    // 2, 400 / 2) = (500, 200).
    EXPECT_EQ(net.chain(), (QStringList{"0,0-500,200", "500,200-1000,400"}));
    EXPECT_EQ(net.workflow->Vectors.Count(), 2);
    EXPECT_EQ(net.workflow->Vectors.Item(2), added); // last in the collection
    EXPECT_EQ(added->Key, QStringLiteral("Vector2"));
    EXPECT_EQ(added->Arc.data(), net.arc.get());
    EXPECT_TRUE(added->Visible());
    // Index 0 is the line that Lay took for the first segment, index 1 the one made by the split.
    ASSERT_EQ(net.diagram.lines.size(), 2);
    FakeLine &line = *net.diagram.lines.at(1);
    EXPECT_EQ(line.tag, QStringLiteral("Vector2"));
    EXPECT_EQ(line.x1, 500);
    EXPECT_EQ(line.y2, 400);
    EXPECT_TRUE(line.visible);

    ASSERT_EQ(net.workflow->Elbows.Count(), 1);
    const auto elbow = net.workflow->Elbows.Item(1);
    EXPECT_EQ(elbow->Key, QStringLiteral("Elbow1"));
    EXPECT_EQ(elbow->InVector.lock().get(), &net.segment(1));
    EXPECT_EQ(elbow->OutVector.lock(), added);
    EXPECT_EQ(elbow->Left(), 455); // the 90-twip handle centred on (500, 200)
    EXPECT_EQ(elbow->Top(), 155);
    FakeImage &handle = *net.diagram.handles.at(0);
    EXPECT_EQ(handle.tag, QStringLiteral("Elbow1"));
    EXPECT_EQ(handle.left, 455);
    EXPECT_EQ(handle.fronts, 1);
    // The fake diagram hands out handles that are visible, so the bend point itself must have
    // hidden this one.
    EXPECT_FALSE(handle.visible);

    EXPECT_TRUE(net.arc->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());
}

TEST(InsertVector, SplittingAFirstSegmentHandsItsBendPointToTheNewSegment)
{
    SplitNet net;
    const auto second = net.arc->InsertVector(&net.segment(1));
    // Set before the second split to show that the new segment takes its width from the segment it
    // is cut from.
    net.segment(1).SetLineWidth(2);
    const auto third = net.arc->InsertVector(&net.segment(1));

    EXPECT_EQ(net.chain(), (QStringList{"0,0-250,100", "250,100-500,200", "500,200-1000,400"}));
    EXPECT_EQ(third->LineWidth(), 2);
    const auto first = net.workflow->Elbows.Item(QStringLiteral("Elbow1"));
    EXPECT_EQ(first->InVector.lock(), third); // now joins the new segment to the second
    EXPECT_EQ(first->OutVector.lock(), second);
    const auto added = net.workflow->Elbows.Item(QStringLiteral("Elbow2"));
    EXPECT_EQ(added->InVector.lock().get(), &net.segment(1));
    EXPECT_EQ(added->OutVector.lock(), third);
}

TEST(InsertVector, NeedsTheDiagramForTheNewLineAndHandle)
{
    SplitNet net;
    // Two cases give the same error: no current diagram at all, and below a current diagram that
    // shows no workflow.
    net.context->CurrentDiagram = nullptr;
    EXPECT_EQ(ErrorNumberOf([&] { net.arc->InsertVector(&net.segment(1)); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    net.context->CurrentDiagram = &net.diagram;
    net.diagram.shown = nullptr;
    EXPECT_EQ(ErrorNumberOf([&] { net.arc->InsertVector(&net.segment(1)); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    // A failed split must leave the arc as it was, with no shortened segment and no extra entry in
    // the collection.
    EXPECT_EQ(net.chain(), QStringList{"0,0-1000,400"});
    EXPECT_EQ(net.workflow->Vectors.Count(), 1);
}

TEST(RemoveVector, RemovingTheMiddleOfThreeJoinsTheOthers)
{
    SplitNet net;
    const auto second = net.arc->InsertVector(&net.segment(1));
    const auto third = net.arc->InsertVector(second.get());
    net.workflow->SetDirty(false);
    net.arc->SetDirty(false);
    // Counted after both splits, so the difference below is due to the removal alone.
    const int alive = FakeCount::Alive();

    net.arc->RemoveVector(second.get());

    EXPECT_EQ(net.workflow->Vectors.Count(), 2);
    EXPECT_FALSE(net.workflow->Vectors.Contains(second->Key));
    // The test still holds the removed segment, so its line is gone because the removal released
    // it, not because the segment was destroyed.
    EXPECT_EQ(second->LineControl, nullptr);
    ASSERT_EQ(net.workflow->Elbows.Count(), 1);
    const auto elbow = net.workflow->Elbows.Item(1);
    EXPECT_EQ(elbow->InVector.lock().get(), &net.segment(1));
    EXPECT_EQ(elbow->OutVector.lock(), third);
    EXPECT_EQ(net.segment(1).OutVector.lock(), third);
    EXPECT_EQ(third->InVector.lock().get(), &net.segment(1));
    EXPECT_EQ(FakeCount::Alive(), alive - 2); // the line and one handle left the canvas
    EXPECT_TRUE(net.arc->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());
}

TEST(RemoveVector, RemovingTheFirstOfThreeLeavesNoBendPointWithoutAnIncomingSegment)
{
    SplitNet net;
    const auto second = net.arc->InsertVector(&net.segment(1));
    const auto third = net.arc->InsertVector(second.get());
    const auto first = net.workflow->Vectors.Item(1);

    // The bend point between the first and second segments has to go with the first; the one
    // between the second and third stays.
    net.arc->RemoveVector(first.get());

    EXPECT_EQ(net.workflow->Vectors.Count(), 2);
    ASSERT_EQ(net.workflow->Elbows.Count(), 1);
    const auto elbow = net.workflow->Elbows.Item(1);
    EXPECT_EQ(elbow->InVector.lock(), second);
    EXPECT_EQ(elbow->OutVector.lock(), third);
    // The weak link would still lock if it were left in place, since the test holds the first
    // segment; null shows that the removal cleared it.
    EXPECT_EQ(second->InVector.lock(), nullptr);
}

TEST(RemoveVector, RemovingOneOfTwoLeavesOneSegmentAndNoBendPoint)
{
    SplitNet net;
    const auto second = net.arc->InsertVector(&net.segment(1));
    net.arc->RemoveVector(second.get());
    EXPECT_EQ(net.workflow->Vectors.Count(), 1);
    EXPECT_EQ(net.workflow->Elbows.Count(), 0);
    EXPECT_EQ(net.segment(1).OutVector.lock(), nullptr);
}

TEST(RemoveVector, TheDrawThatFollowsClosesTheGap)
{
    SplitNet net;
    const auto second = net.arc->InsertVector(&net.segment(1));
    const auto third = net.arc->InsertVector(second.get());
    net.arc->SetVisible(true);
    // Before the removal the arc bends at (500, 200) and (750, 300). Afterwards the first
    // segment's end has moved from (500, 200) to (750, 300), and the third keeps both its ends.
    net.arc->RemoveVector(second.get());
    // The joint takes the stored end of the later segment: the third's start.
    EXPECT_EQ(net.chain(), (QStringList{"0,0-750,300", "750,300-1000,400"}));
}

TEST(Vector, LineWidthIsAtLeastOne)
{
    SplitNet net;
    Vector &segment = net.segment(1);
    FakeLine &line = fake<FakeLine>(segment.LineControl);
    // Zero and negative widths are raised to 1 both in the stored value and on the line.
    for (const qint16 width : {qint16(0), qint16(-3)}) {
        segment.SetLineWidth(width);
        EXPECT_EQ(segment.LineWidth(), 1);
        EXPECT_EQ(line.width, 1);
    }
    segment.SetLineWidth(4);
    EXPECT_EQ(line.width, 4);
    // Focus replaces the width of 4 set above: 3 when the segment itself takes it, 2 when the
    // whole arc does.
    segment.Setfocus();
    EXPECT_EQ(segment.LineWidth(), 3);
    net.arc->Setfocus();
    EXPECT_EQ(segment.LineWidth(), 2);

    Vector loose; // no line yet
    loose.SetLineWidth(0);
    EXPECT_EQ(loose.LineWidth(), 1);
}

TEST(Vector, EndsAndColourGoToTheLine)
{
    SplitNet net;
    Vector &segment = net.segment(1);
    FakeLine &line = fake<FakeLine>(segment.LineControl);
    segment.SetX1(11);
    segment.SetY1(12);
    EXPECT_EQ(line.x1, 11);
    EXPECT_EQ(line.y1, 12);
    segment.ForeColor = 0x0000FF;
    // Changed behind the segment's back, so that the 11 found after Draw proves that Draw writes
    // the stored ends to the line again.
    line.x1 = 0;
    segment.Draw();
    EXPECT_EQ(line.x1, 11);
    EXPECT_EQ(line.color, 0x0000FF);
    segment.SetVisible(false);
    EXPECT_FALSE(line.visible);

    // A segment on its own has neither a line to draw nor an arc to take its name from, and both
    // calls raise the error.
    Vector loose;
    EXPECT_EQ(ErrorNumberOf([&] { loose.Draw(); }), korvale::ErrorNumber::ObjectVariableNotSet);
    EXPECT_EQ(ErrorNumberOf([&] { loose.Name(); }), korvale::ErrorNumber::ObjectVariableNotSet);
}

TEST(Vector, DirtySelectionNameAndSheetAreTheArcs)
{
    SplitNet net;
    Vector &segment = net.segment(1);
    segment.SetDirty(false);
    EXPECT_FALSE(net.arc->Dirty());
    segment.SetDirty(true);
    EXPECT_TRUE(net.arc->Dirty());

    // The segment reports its arc's name, formed from the place P and the transition T.
    EXPECT_EQ(segment.Name(), QStringLiteral("P->T"));
    EXPECT_EQ(segment.Class(), QStringLiteral("PLXR.Vector.1"));
    // Selecting one segment selects the arc, and the width becomes the 2 that focus on the arc
    // gives.
    segment.SetSelected(true);
    EXPECT_TRUE(net.arc->Selected());
    EXPECT_TRUE(segment.Selected());
    EXPECT_EQ(segment.LineWidth(), 2);
    segment.SetProperty(QStringLiteral("Guard"), QStringLiteral("g"));
    EXPECT_EQ(net.arc->Guard(), QStringLiteral("g"));
    EXPECT_EQ(segment.GetProperties().Item(QStringLiteral("Guard"))->Value.toString(),
              QStringLiteral("g"));
}

TEST(Elbow, MovingTheHandleMovesBothSegmentEndsAndMarksTheArc)
{
    SplitNet net;
    net.arc->InsertVector(&net.segment(1));
    net.arc->SetDirty(false);
    const auto elbow = net.workflow->Elbows.Item(1);
    // The joint lies at the centre of the 90-twip handle, 45 from its left and top: 600 + 45 = 645
    // and 300.5 + 45 = 345.5. Each setter moves one coordinate, on the end of the incoming segment
    // and the start of the outgoing one.
    elbow->SetLeft(600);
    elbow->SetTop(300.5f);
    EXPECT_EQ(net.chain(), (QStringList{"0,0-645,345.5", "645,345.5-1000,400"}));
    EXPECT_EQ(net.diagram.handles.at(0)->left, 600);
    EXPECT_EQ(net.diagram.handles.at(0)->top, 300.5f);
    EXPECT_TRUE(net.arc->Dirty());
    EXPECT_EQ(elbow->Class(), QStringLiteral("PLXR.Elbow.1"));

    elbow->SetVisible(true);
    EXPECT_TRUE(net.diagram.handles.at(0)->visible);
    // A move needs the segments on both sides, so a bend point that has lost one raises the error.
    elbow->OutVector.reset();
    EXPECT_EQ(ErrorNumberOf([&] { elbow->SetLeft(0); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

TEST(Elbow, ANewBendPointTakesAHiddenHandleAndTheNextKey)
{
    SplitNet net;
    // The workflow has no bend points yet, so the next key is Elbow1. The links to the segments
    // start empty and are set by whoever creates the bend point, as Lay does.
    const Elbow elbow(*net.context);
    EXPECT_EQ(elbow.Key, QStringLiteral("Elbow1"));
    EXPECT_FALSE(elbow.Visible());
    EXPECT_EQ(fake<FakeImage>(elbow.Handle).tag, QStringLiteral("Elbow1"));
    EXPECT_FALSE(fake<FakeImage>(elbow.Handle).visible);
    EXPECT_EQ(elbow.InVector.lock(), nullptr);

    // The handle comes from the current diagram, so without one the constructor itself raises the
    // error.
    net.context->CurrentDiagram = nullptr;
    EXPECT_EQ(ErrorNumberOf([&] { Elbow none(*net.context); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

} // namespace
