/*
 * Checks how the objects of a workflow and the elements on the canvas belong together: which
 * elements attaching makes, how an element's tag leads back to its object, and what clearing,
 * detaching or a refused workflow leaves behind. A test builds the net, calls Attach, and only
 * then reads members such as Image or CaptionLabel, which are null before. Elements counts an
 * array without its template at index 0. The owner of an element holds it by pointer, and letting
 * go of it takes the element out of its array.
 */
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/control/tests/ControlFixture.h"

namespace plxr::testing {
namespace {

using ElementsTest = ControlTest;

TEST_F(ElementsTest, AnArrayHandsOutTheIndexAboveItsHighestAndNeverItsTemplate)
{
    // The vector owns the labels; an element whose pointer is dropped leaves the array at once.
    std::vector<std::unique_ptr<LabelElement>> labels;
    for (int i = 0; i < 5; ++i)
        labels.push_back(Canvas().NewLabelControl());
    EXPECT_EQ(labels.front()->Index(), 1);
    EXPECT_EQ(labels.back()->Index(), 5);
    // Drops the label with index 3, the third one.
    labels.erase(labels.begin() + 2);
    EXPECT_EQ(Canvas().ctlLabel.Item(3), nullptr);
    // Index 3 is free but not used again: the highest is 5, so the next is 6. This label is a
    // temporary and is gone at the end of the statement.
    EXPECT_EQ(Canvas().NewLabelControl()->Index(), 6);
    // Without label 5 the highest left is 4, so 5 is handed out again.
    labels.pop_back();
    EXPECT_EQ(Canvas().NewLabelControl()->Index(), 5);
    EXPECT_EQ(Canvas().ctlLabel.Item(0)->Index(), 0);
    // Every array counts for itself: the labels made above do not shift the first line's index.
    EXPECT_EQ(Canvas().NewLineControl()->Index(), 1);
    EXPECT_EQ(Canvas().NewLineControl()->ArrayName(), "ctlLine");
}

TEST_F(ElementsTest, NewElementsStartHiddenButAHandle)
{
    EXPECT_FALSE(Canvas().NewImageControl()->Visible());
    EXPECT_FALSE(Canvas().NewLabelControl()->Visible());
    EXPECT_FALSE(Canvas().NewCountControl()->Visible());
    EXPECT_FALSE(Canvas().NewLineControl()->Visible());
    EXPECT_FALSE(Canvas().NewRolesImage()->Visible());
    // Kept in a variable because three checks need it; the elements above last for one statement
    // each.
    const auto handle = Canvas().NewHandleControl();
    EXPECT_TRUE(handle->Visible());
    // 90 twips are 6 pixels. Half of that, 45, is the distance between a bend point and the corner
    // of its handle.
    EXPECT_EQ(handle->Width(), 90);
    EXPECT_EQ(handle->ArrayName(), "ctlHandle");
}

TEST_F(ElementsTest, ANodeWhosePictureTheListLacksTakesTheLibrarysOwn)
{
    auto transition = AddTransition(QStringLiteral("T"), 600, 600);
    // The keys are set before Attach, since that is when they are looked up in the image list.
    transition->DisabledImageKey = QStringLiteral("NoSuchPicture");
    auto place = AddPlace(QStringLiteral("P"), 1800, 600);
    place->DisabledImageKey = QStringLiteral("Missing");
    place->EnabledImageKey = QStringLiteral("AlsoMissing");
    Attach();
    // The replacement is written to the node itself and not just to its picture element.
    // EnabledImageKey was left alone here and keeps its default.
    EXPECT_EQ(transition->DisabledImageKey, "Transition");
    EXPECT_EQ(transition->EnabledImageKey, "TransitionEnabled");
    EXPECT_EQ(static_cast<ImageElement &>(*transition->Image).PictureKey(), "Transition");
    EXPECT_EQ(place->DisabledImageKey, "Place");
    // Each of the two keys is replaced by its own default, so a place with both missing still
    // shows different pictures when empty and when enabled.
    EXPECT_EQ(place->EnabledImageKey, "PlaceGreen");
    EXPECT_EQ(static_cast<ImageElement &>(*place->Image).PictureKey(), "Place");
    // A node picture is the size of its picture: 32 pixels.
    EXPECT_EQ(place->Image->Width(), 480);
    EXPECT_EQ(place->Image->Height(), 480);
}

TEST_F(ElementsTest, ANodeKeepsAPictureTheHostAdded)
{
    // Has to come before Attach: a key the list does not know by then would be replaced, as in the
    // test above.
    control->ImageList()->AddFile(QStringLiteral("Signal"), QStringLiteral(":/plexaran/Place.png"));
    auto transition = AddTransition(QStringLiteral("T"), 600, 600);
    transition->DisabledImageKey = QStringLiteral("Signal");
    Attach();
    EXPECT_EQ(transition->DisabledImageKey, "Signal");
    EXPECT_EQ(static_cast<ImageElement &>(*transition->Image).PictureKey(), "Signal");
}

TEST_F(ElementsTest, EveryElementCarriesTheKeyOfItsObject)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto transition = AddTransition(QStringLiteral("T"), 1800, 600);
    auto arc = Join(*place, *transition);
    auto note = AddNote(QStringLiteral("Buy low"), 600, 1800);
    Attach();
    using Elements = std::initializer_list<const CanvasElement *>;
    // A click on any of these elements has to lead to the node, so the connectors and labels carry
    // the node's key and not one of their own.
    for (const auto *element :
         Elements{place->Image.get(), place->InConnector.get(), place->OutConnector.get(),
                  place->CaptionLabel.get(), place->CountLabel.get()})
        EXPECT_EQ(control->GetPLXRObject(element->Tag()), place);
    for (const auto *element :
         Elements{transition->Image.get(), transition->InConnector.get(),
                  transition->OutConnector.get(), transition->CaptionLabel.get()})
        EXPECT_EQ(control->GetPLXRObject(element->Tag()), transition);
    // Both labels of an arc lead to the arc, while the line of a segment below leads to the
    // segment.
    EXPECT_EQ(control->GetPLXRObject(arc->CaptionLabel->Tag()), arc);
    EXPECT_EQ(control->GetPLXRObject(arc->WeightLabel->Tag()), arc);
    const auto segment = arc->Vectors()->Item(1);
    EXPECT_EQ(control->GetPLXRObject(segment->LineControl->Tag()), segment);
    EXPECT_EQ(control->GetPLXRObject(note->TextControl->Tag()), note);
    EXPECT_EQ(note->TextControl->Caption(), "Buy low");
    EXPECT_TRUE(note->Visible());
}

TEST_F(ElementsTest, GetPLXRObjectKnowsFiveKindsAndFailsForAMissingKey)
{
    // Three places, so that the lookup of Place3 further down can tell the right one from the
    // first.
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto second = AddPlace(QStringLiteral("Q"), 600, 600);
    auto third = AddPlace(QStringLiteral("R"), 600, 600);
    // A place key needs a workflow to look in, and none is attached yet: error 91. A token key is
    // not one of the kinds looked up, so it gives null even now.
    EXPECT_EQ(ErrorOf([&] { control->GetPLXRObject(QStringLiteral("Place1")); }), 91);
    EXPECT_EQ(control->GetPLXRObject(QStringLiteral("Token1")), nullptr);
    Attach();
    EXPECT_EQ(control->GetPLXRObject(QStringLiteral("Place3")), third);
    // Bends are not looked up either: null and no error, although this net has no elbow at all.
    // The five kinds are those of the test above: place, transition, arc, segment and note.
    EXPECT_EQ(control->GetPLXRObject(QStringLiteral("Elbow1")), nullptr);
    EXPECT_EQ(control->GetPLXRObject(QString()), nullptr);
    // Begins like a place key and is therefore looked up among the places, where the missing key
    // raises error 5 instead of giving null.
    EXPECT_EQ(ErrorOf([&] { control->GetPLXRObject(QStringLiteral("Placebo")); }), 5);
}

TEST_F(ElementsTest, AnArcOfThreeSegmentsGetsThreeLinesAndTwoBendPointsOnItsJoints)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto transition = AddTransition(QStringLiteral("T"), 6000, 600);
    auto arc = Join(*place, *transition);
    Bend(*arc, {2000, 2000}, {4000, 2500});
    Attach();
    const auto segments = arc->Vectors();
    ASSERT_EQ(segments->Count(), 3);
    EXPECT_EQ(Elements(Canvas().ctlLine), 3);
    // Bend made segments only; the elbows at the two joints were added by attaching.
    ASSERT_EQ(net->Elbows.Count(), 2);
    const auto first = net->Elbows.Item(1);
    const auto second = net->Elbows.Item(2);
    // The links between elbows and segments are weak pointers, so they have to be locked before
    // they can be compared.
    EXPECT_EQ(first->InVector.lock(), segments->Item(1));
    EXPECT_EQ(first->OutVector.lock(), segments->Item(2));
    // The handle is 90 twips wide and centred on the joint: 2000 - 45 = 1955.
    EXPECT_EQ(first->Left(), 2000 - 45);
    EXPECT_EQ(first->Top(), 2000 - 45);
    EXPECT_EQ(second->Left(), 4000 - 45);
    EXPECT_EQ(second->Top(), 2500 - 45);
    EXPECT_EQ(first->Handle->Tag(), first->Key);
    // Neighbouring segments know each other in both directions, which lets an arc be followed from
    // one end to the other.
    EXPECT_EQ(segments->Item(1)->OutVector.lock(), segments->Item(2));
    EXPECT_EQ(segments->Item(3)->InVector.lock(), segments->Item(2));
    // The joints stay where they were; the outer ends meet the connectors.
    const auto *line = static_cast<LineElement *>(segments->Item(2)->LineControl.get());
    EXPECT_EQ(QLineF(line->X1(), line->Y1(), line->X2(), line->Y2()),
              QLineF(2000, 2000, 4000, 2500));
}

TEST_F(ElementsTest, AGuardShowsInBracketsAndAnEmptyOneLeavesItsLabelBlank)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto t = AddTransition(QStringLiteral("T"), 1800, 600);
    auto u = AddTransition(QStringLiteral("U"), 1800, 1800);
    auto plain = Join(*place, *t);
    auto guarded = Join(*place, *u);
    guarded->SetGuard(QStringLiteral("Up"));
    Attach();
    // No guard means an empty caption, not a pair of empty brackets.
    EXPECT_EQ(plain->CaptionLabel->Caption(), "");
    EXPECT_EQ(guarded->CaptionLabel->Caption(), "[Up]");
    EXPECT_GT(guarded->CaptionLabel->Width(), 0);
    // The weight label has its text even though no weight was set: an arc starts with weight 1.
    EXPECT_EQ(plain->WeightLabel->Caption(), "1");
}

TEST_F(ElementsTest, ClearTakesEveryElementOffAndAttachingAgainMakesThemOnce)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    auto transition = AddTransition(QStringLiteral("T"), 6000, 600);
    auto arc = Join(*place, *transition);
    Bend(*arc, {2000, 2000}, {4000, 2500});
    AddNote(QStringLiteral("Note"), 600, 1800);
    Attach();
    // Two nodes with a picture and two connectors each make 6 images. The 5 labels are two node
    // captions, the arc's caption and weight, and the note; the token count of the place is in
    // lblCount.
    EXPECT_EQ(Elements(Canvas().ctlImage), 6);
    EXPECT_EQ(Elements(Canvas().ctlLabel), 5);

    control->Clear();
    // Pointers, because an initializer list cannot hold references, and copies of the arrays are
    // not wanted.
    for (const ElementArray *array :
         {&Canvas().ctlImage, &Canvas().ctlLabel, &Canvas().lblCount, &Canvas().ctlLine,
          &Canvas().ctlHandle, &Canvas().imgRoles, &Canvas().tvwContents})
        EXPECT_EQ(Elements(*array), 0) << array->Name().toStdString();
    // Clear takes off the elements but keeps the workflow attached. The nodes let go of their
    // elements too.
    EXPECT_EQ(control->Workflow(), net);
    EXPECT_EQ(place->Image, nullptr);

    Attach();
    // The second call in a row must not double anything: the elbows made by the first attaching
    // are in the net and are used again.
    Attach();
    EXPECT_EQ(net->Elbows.Count(), 2);
    EXPECT_EQ(Elements(Canvas().ctlHandle), 2);
    EXPECT_EQ(Elements(Canvas().ctlImage), 6);
    // Attaching adds elbows and places elements, but that is not an edit, so neither the net nor
    // the control is marked as changed.
    EXPECT_FALSE(net->Dirty());
    EXPECT_TRUE(net->Loaded);
    EXPECT_FALSE(control->Dirty());
}

TEST_F(ElementsTest, DetachingLeavesAGreyCanvasWithoutElements)
{
    AddPlace(QStringLiteral("P"), 600, 600);
    Attach();
    control->SetWorkflow(nullptr);
    EXPECT_EQ(Elements(Canvas().ctlImage), 0);
    EXPECT_EQ(Canvas().BackColor(), 0xC0C0C0);
    EXPECT_EQ(control->Name(), "");
    // The context follows the control in both directions: null after detaching, the net again
    // after attaching.
    EXPECT_EQ(context->CurrentWorkflow, nullptr);
    Attach();
    EXPECT_EQ(Canvas().BackColor(), 0xFFFFFF);
    EXPECT_EQ(context->CurrentWorkflow, net.get());
}

// A workflow with a position, offset or size beyond the canvas is refused whole: the one
// attached stays with its elements.
TEST_F(ElementsTest, AWorkflowReachingBeyondTheCanvasIsRefusedBeforeAnythingChanges)
{
    const auto place = AddPlace(QStringLiteral("P"), 600, 600);
    const auto transition = AddTransition(QStringLiteral("T"), 2400, 600);
    const auto arc = Join(*place, *transition);
    Attach();
    const int images = Elements(Canvas().ctlImage);
    // The loop points net to new workflows, so the attached one needs a name of its own to compare
    // with.
    const std::shared_ptr<Workflow> shown = net;
    // One fault each for a place, a caption offset, a caption width, an arc, a segment and a note.
    // 2147483648 is one more than a 32-bit integer can hold; the note's 2147483647 still fits the
    // integer its setter takes and is refused all the same.
    const std::vector<std::function<void(Workflow &)>> faults{
        [](Workflow &wf) { wf.Places.Item(1)->SetLeft(2147483648.0f); },
        [](Workflow &wf) { wf.Transitions.Item(1)->SetCaptionOffsetTop(-3e9f); },
        [](Workflow &wf) { wf.Transitions.Item(1)->CaptionWidth = 1e20f; },
        [](Workflow &wf) { wf.Arcs.Item(1)->SetWeightOffsetY(5e9f); },
        [](Workflow &wf) { wf.Vectors.Item(1)->SetY2(-1e12f); },
        [](Workflow &wf) { wf.Notations.Item(1)->SetTop(2147483647); },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        // A new net for each fault, so that a refusal can only come from the one value changed.
        net = std::make_shared<Workflow>(context);
        Join(*AddPlace(QStringLiteral("Q"), 600, 600), *AddTransition(QStringLiteral("U"), 0, 0));
        AddNote(QStringLiteral("N"), 0, 0);
        faults[i](*net);
        EXPECT_EQ(ErrorOf([&] { control->SetWorkflow(net); }), korvale::ErrorNumber::Overflow) << i;
        EXPECT_EQ(control->Workflow(), shown) << i;
        // The same number of images as before: nothing was taken off for a workflow that is then
        // refused.
        EXPECT_EQ(Elements(Canvas().ctlImage), images) << i;
    }
    EXPECT_EQ(context->CurrentWorkflow, shown.get());
    // The arc still has its label, so its elements were not released either.
    EXPECT_NE(arc->CaptionLabel, nullptr);
}

TEST_F(ElementsTest, AnElementThatGoesIsNoLongerCurrentOrFramed)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    Attach();
    control->SetCurrentControl(static_cast<LabelElement *>(place->CaptionLabel.get()));
    ASSERT_NE(control->FocusFrame()->SelectedControl(), nullptr);
    // Destroys the element while it is current. The control and its focus frame both point to it
    // and have to forget it now, or they would be left with a dangling pointer.
    place->CaptionLabel.reset();
    EXPECT_EQ(control->CurrentControl(), nullptr);
    EXPECT_EQ(control->FocusFrame()->SelectedControl(), nullptr);
    EXPECT_EQ(Elements(Canvas().ctlLabel), 0);
}

} // namespace
} // namespace plxr::testing
