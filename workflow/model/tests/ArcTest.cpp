/*
 * Checks how an arc between a place and a transition is named, drawn, selected, edited through its
 * property sheet, filled from a stored row and cloned. Tests that look at the drawing use
 * ShownArc, which lays fake controls under the nodes and the arc and then reads back what the
 * model wrote to those fakes. Tests of names, defaults and clone displacement need no controls and
 * work on a plain TestNet or a bare Arc. Many expected coordinates follow from the fixture's two
 * node positions, so moving a node there changes the numbers in several tests.
 */
#include "testing/CaseName.h"
#include "workflow/model/Row.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// A place and a transition joined by one arc, all shown: the place at (1000, 2000), the
// transition at (3000, 2000).
struct ShownArc : DiagramNet
{
    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"));
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"));
    std::shared_ptr<Arc> arc;

    // The direction decides which node is the source: plxInArc runs from the place to the
    // transition, plxOutArc the other way. The node positions are the same for both.
    explicit ShownArc(ArcDirectionConstant direction = plxInArc)
    {
        Lay(*p);
        Lay(*t);
        p->SetLeft(1000);
        p->SetTop(2000);
        t->SetLeft(3000);
        t->SetTop(2000);
        arc = workflow->CreateArc(p.get(), t.get(), direction);
        Lay(*arc);
        // No call here shows the arc itself, yet the drawing tests expect its line to be visible
        // once these steps are done.
        t->SetVisible(true);
        p->SetVisible(true);
        t->Draw();
    }
    // Segments count from 1, unlike the diagram's handles, which the selection test reads from 0.
    // The references point into the arc's own objects, so they are looked up afresh on each call
    // and not kept.
    Vector &segment(int i) { return *arc->Vectors()->Item(i); }
    FakeLine &line(int i) { return fake<FakeLine>(segment(i).LineControl); }
    FakeLabel &guard() { return fake<FakeLabel>(arc->CaptionLabel); }
    FakeLabel &weight() { return fake<FakeLabel>(arc->WeightLabel); }
};

TEST(Arc, IsNamedAfterItsEndsInTheDirectionItRuns)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("Start"));
    const auto t = net.AddTransition(QStringLiteral("Begin"));
    EXPECT_EQ(net.workflow->CreateArc(p.get(), t.get(), plxInArc)->Name(),
              QStringLiteral("Start->Begin"));
    EXPECT_EQ(net.workflow->CreateArc(p.get(), t.get(), plxOutArc)->Name(),
              QStringLiteral("Begin->Start"));
    // With no transition to name, the arc cannot build a "source->target" text and falls back to a
    // numbered name, here 3 after the two arcs above.
    const auto loose = net.workflow->CreateArc(p.get(), nullptr, ArcDirectionConstant(0));
    EXPECT_EQ(loose->Name(), QStringLiteral("Arc3"));
}

// The arc is built directly and not through CreateArc, so these are the constructor's own
// defaults. The offsets of -200 and 200 come back in the label placement test, which leaves both Y
// offsets alone.
TEST(Arc, StartsHiddenWithWeightOneAndTheLabelsAboveAndBelow)
{
    const auto context = std::make_shared<Context>();
    const Arc arc(context);
    EXPECT_EQ(arc.Weight(), QStringLiteral("1"));
    EXPECT_EQ(arc.Guard(), QString());
    EXPECT_EQ(arc.CaptionOffsetX(), 0);
    EXPECT_EQ(arc.CaptionOffsetY(), -200);
    EXPECT_EQ(arc.WeightOffsetX(), 0);
    EXPECT_EQ(arc.WeightOffsetY(), 200);
    EXPECT_FALSE(arc.Visible());
    EXPECT_FALSE(arc.Selected());
    EXPECT_FALSE(arc.StdPath);
    // Outside a workflow there is no segment collection at all, so this is a null pointer and not
    // an empty collection; Elbows() still answers an empty one.
    EXPECT_EQ(arc.Vectors(), nullptr);
    EXPECT_TRUE(arc.Elbows().IsEmpty());
}

TEST(ArcDraw, RunsFromTheSourcesOutputConnectorToTheTargetsInput)
{
    ShownArc net;
    // The output connector's end lies 720 right of the source's left edge and the input's 240 left
    // of the target's, both 241 below the top: 1000 + 720 = 1720, 3000 - 240 = 2760, 2000 + 241 =
    // 2241.
    EXPECT_EQ(net.line(1).x1, 1720);
    EXPECT_EQ(net.line(1).y1, 2241);
    EXPECT_EQ(net.line(1).x2, 2760);
    EXPECT_EQ(net.line(1).y2, 2241);
    EXPECT_TRUE(net.line(1).visible);
    EXPECT_TRUE(fake<FakeImage>(net.p->OutConnector).visible);
    EXPECT_TRUE(fake<FakeImage>(net.t->InConnector).visible);

    net.t->SetTop(2600); // the end follows the transition
    EXPECT_EQ(net.line(1).y2, 2841);
    EXPECT_EQ(net.line(1).y1, 2241);

    ShownArc out(plxOutArc); // from the transition's output to the place's input
    // The same offsets with the nodes' roles swapped: 3000 + 720 = 3720 and 1000 - 240 = 760.
    EXPECT_EQ(out.line(1).x1, 3720);
    EXPECT_EQ(out.line(1).x2, 760);
}

TEST(ArcDraw, AHiddenArcIgnoresDraw)
{
    ShownArc net;
    net.arc->SetVisible(false);
    // The 5 is a marker written straight to the segment. A redraw would put 1720 back, so finding
    // 5 after the transition has moved shows that the arc was not redrawn.
    net.segment(1).SetX1(5);
    net.t->SetTop(2600);
    EXPECT_EQ(net.line(1).x1, 5);
    EXPECT_EQ(net.line(1).y2, 2241);
}

TEST(ArcDraw, ShowsTheGuardInBracketsOnlyWhileTheWorkflowShowsGuards)
{
    ShownArc net;
    net.arc->SetGuard(QStringLiteral("x > 5"));
    EXPECT_FALSE(net.guard().visible);
    net.workflow->ShowGuards = true;
    // The flag is applied by drawing; the later SetGuard with a null text hides the label without
    // a Draw from the test.
    net.arc->Draw();
    EXPECT_TRUE(net.guard().visible);
    EXPECT_EQ(net.guard().caption, QStringLiteral("[x > 5]"));
    EXPECT_GT(net.guard().width, 0);
    net.arc->SetGuard(QString());
    EXPECT_FALSE(net.guard().visible);
}

TEST(ArcDraw, ShowsTheWeightWhileTheWorkflowShowsWeightsAndItIsNotEmpty)
{
    ShownArc net;
    EXPECT_FALSE(net.weight().visible);
    net.workflow->ShowWeights = true;
    net.arc->Draw();
    EXPECT_TRUE(net.weight().visible);
    EXPECT_EQ(net.weight().caption, QString()); // Draw leaves the caption to Weight
    net.arc->SetWeight(QStringLiteral("250"));
    EXPECT_EQ(net.weight().caption, QStringLiteral("250"));
    EXPECT_TRUE(net.weight().visible);
    net.arc->SetWeight(QString());
    EXPECT_FALSE(net.weight().visible);
    EXPECT_EQ(net.diagram.currentControlClears, 2);
    net.workflow->ShowWeights = false;
    // The workflow's flag wins over a weight that is not empty, so the label stays hidden.
    net.arc->SetWeight(QStringLiteral("3"));
    EXPECT_FALSE(net.weight().visible);
}

TEST(ArcDraw, PutsTheLabelsByTheMiddleOfTheFirstSegment)
{
    ShownArc net;
    // The sizes are set on the fakes by hand because each label is centred on its point, so half
    // its width and height enters the result.
    net.guard().width = 300;
    net.guard().height = 200;
    net.weight().width = 100;
    net.weight().height = 50;
    net.arc->SetCaptionOffsetX(40);
    net.arc->SetWeightOffsetX(-10); // draws
    // The middle of (1720, 2241)-(2760, 2241) is (2240, 2241).
    EXPECT_EQ(net.guard().left, 2240 + 40 - 150);
    EXPECT_EQ(net.guard().top, 2241 - 200 - 100);
    EXPECT_EQ(net.weight().left, 2240 - 10 - 50);
    EXPECT_EQ(net.weight().top, 2241 + 200 - 25);
}

TEST(ArcSelection, SelectedWidensEverySegmentAndShowsItsBendPoints)
{
    ShownArc net;
    // Inserting at the only segment splits the arc in two, which gives it one bend point and so
    // the one handle checked below.
    net.arc->InsertVector(&net.segment(1));
    net.arc->SetSelected(true);
    EXPECT_EQ(net.line(1).width, 2);
    EXPECT_EQ(net.line(2).width, 2);
    EXPECT_TRUE(net.diagram.handles.at(0)->visible);
    net.arc->SetSelected(false);
    EXPECT_EQ(net.line(2).width, 1);
    EXPECT_FALSE(net.diagram.handles.at(0)->visible);

    net.arc->Setfocus(); // the look only
    EXPECT_EQ(net.line(1).width, 2);
    EXPECT_TRUE(net.diagram.handles.at(0)->visible);
    EXPECT_FALSE(net.arc->Selected());
    net.arc->RemoveFocus();
    EXPECT_EQ(net.line(1).width, 1);
    EXPECT_FALSE(net.diagram.handles.at(0)->visible);
}

TEST(ArcSheet, ListsItsFiveItems)
{
    ShownArc net;
    net.arc->Description = QStringLiteral("d");
    const korvale::PropertyItems sheet = net.arc->GetProperties();
    QStringList names;
    for (const auto &entry : sheet)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"Name", "Description", "Weight", "Guard", "Tag"}));
    const auto &name = *sheet.Item(QStringLiteral("Name"));
    EXPECT_EQ(name.Value.toString(), QStringLiteral("P->T"));
    // The item is offered as editable although SetProperty ignores a new name, as the next test
    // shows; the name is derived from the arc's ends.
    EXPECT_FALSE(name.ReadOnly);
    EXPECT_TRUE(name.Marked2);
    EXPECT_EQ(sheet.Item(QStringLiteral("Description"))->DataType, 3);
    EXPECT_EQ(sheet.Item(QStringLiteral("Weight"))->Value.toString(), QStringLiteral("1"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Guard"))->Description,
              QStringLiteral("Expression that a token mmust satisfy to use this path."));
}

TEST(ArcSheet, SetPropertyMarksTheArcForEveryNameButName)
{
    ShownArc net;
    net.arc->SetDirty(false);
    net.arc->SetProperty(QStringLiteral("Name"), QStringLiteral("X"));
    EXPECT_FALSE(net.arc->Dirty());
    EXPECT_EQ(net.arc->Name(), QStringLiteral("P->T"));
    net.arc->SetProperty(QStringLiteral("Description"), QStringLiteral("why"));
    EXPECT_EQ(net.arc->Description, QStringLiteral("why"));
    EXPECT_TRUE(net.arc->Dirty());
    net.arc->SetDirty(false);
    // A name that is no item of the sheet still marks the arc, so the mark does not prove that a
    // value changed.
    net.arc->SetProperty(QStringLiteral("Color"), 5);
    EXPECT_TRUE(net.arc->Dirty());
    net.arc->SetDirty(false);
    net.arc->SetProperty(QStringLiteral("Guard"), QVariant(QMetaType::fromType<QString>()));
    EXPECT_FALSE(net.arc->Dirty()); // a Null ends the call quietly
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
    // A number is accepted and kept as text.
    net.arc->SetProperty(QStringLiteral("Weight"), 2);
    EXPECT_EQ(net.arc->Weight(), QStringLiteral("2"));
}

// Set one at a time, such items would leave the arc marked, even the unknown "Other"; set together
// they must leave it unmarked.
TEST(ArcSheet, AfterSetPropertiesTheArcIsNotDirty)
{
    ShownArc net;
    korvale::PropertyItems items;
    korvale::AddPropertyItem(items, QStringLiteral("Guard"), 0, QStringLiteral("up"));
    korvale::AddPropertyItem(items, QStringLiteral("Tag"), 0, QStringLiteral("t"));
    korvale::AddPropertyItem(items, QStringLiteral("Other"), 0, 1);
    net.arc->SetProperties(items);
    EXPECT_EQ(net.arc->Guard(), QStringLiteral("up"));
    EXPECT_EQ(net.arc->Tag, QStringLiteral("t"));
    EXPECT_FALSE(net.arc->Dirty());
}

TEST(ArcAssignValues, ReadsTheRowAndMarksTheArcThroughTheGuard)
{
    ShownArc net;
    // A hidden arc ignores Draw, so the label sizes checked below come from the row and not from a
    // redraw. Clearing the dirty flag next makes sure that the mark found afterwards was set by
    // AssignValues.
    net.arc->SetVisible(false);
    net.arc->SetDirty(false);
    net.arc->StdPath = true;
    const QVariantMap row{{"Id", 5},
                          {"ArcDirection", 2},
                          {"Guard", "Up"},
                          {"Description", QVariant(QMetaType::fromType<QString>())},
                          {"Weight", "3"},
                          {"CaptionOffsetX", 10},
                          {"CaptionOffsetY", -150},
                          {"CaptionHeight", 195},
                          {"CaptionWidth", 400},
                          {"WeightOffsetX", -5},
                          {"WeightOffsetY", 180},
                          {"WeightHeight", 190},
                          {"WeightWidth", 120}};
    net.arc->AssignValues(RowValues(row));
    EXPECT_EQ(net.arc->RecId, 5);
    EXPECT_EQ(net.arc->ArcDirection, plxOutArc);
    EXPECT_EQ(net.arc->Guard(), QStringLiteral("Up"));
    EXPECT_TRUE(net.arc->Dirty());
    EXPECT_EQ(net.arc->Description, QString());
    EXPECT_EQ(net.arc->Weight(), QStringLiteral("3"));
    // The weight bypasses its setter, so the label's caption is not updated as SetWeight would do,
    // while the label sizes do reach the controls.
    EXPECT_EQ(net.weight().caption, QString()); // stored directly
    EXPECT_EQ(net.arc->CaptionOffsetX(), 10);
    EXPECT_EQ(net.arc->CaptionOffsetY(), -150);
    EXPECT_EQ(net.arc->CaptionWidth(), 400);
    EXPECT_EQ(net.guard().width, 400);
    EXPECT_EQ(net.guard().height, 195);
    EXPECT_EQ(net.arc->WeightOffsetY(), 180);
    EXPECT_EQ(net.weight().width, 120);
    EXPECT_EQ(net.weight().height, 190);
    EXPECT_TRUE(net.arc->StdPath); // not read
}

// One move of the pasted place (dx, dy) and the shift expected for the segments (shiftX, shiftY),
// which differs from the move wherever that has a fraction.
struct DisplacementCase
{
    const char *name;
    float dx;
    float dy;
    float shiftX;
    float shiftY;
};

class ArcCloneDisplacement : public ::testing::TestWithParam<DisplacementCase>
{
};

// Only the place is replaced by a moved copy while the transition stays the same, so the shift can
// come only from the difference between the old and the new place.
TEST_P(ArcCloneDisplacement, ShiftsEverySegmentByThePlacesMoveInWholeTwips)
{
    const DisplacementCase &c = GetParam();
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    p->SetLeft(1000);
    p->SetTop(2000);
    const auto arc = net.workflow->CreateArc(p.get(), t.get(), plxInArc);
    // The second segment is made by hand: naming its arc and filing it in the workflow's Vectors
    // is enough for Clone to copy it along with the first.
    auto second = std::make_shared<Vector>();
    second->Key = QStringLiteral("Vector2");
    second->Arc = arc.get();
    net.workflow->Vectors.Add(second, second->Key);
    arc->Vectors()->Item(1)->SetX1(100);
    arc->Vectors()->Item(1)->SetY1(200);
    arc->Vectors()->Item(1)->SetX2(300);
    arc->Vectors()->Item(1)->SetY2(400);
    second->SetX1(300);
    second->SetY1(400);
    second->SetX2(500);
    second->SetY2(600);
    const auto pasted = p->Clone();
    pasted->SetLeft(1000 + c.dx);
    pasted->SetTop(2000 + c.dy);

    const auto copy = arc->Clone(net.workflow.get(), pasted.get(), t.get());
    const auto segments = copy->Vectors();
    ASSERT_EQ(segments->Count(), 2);
    // The copies get the next free keys, since keys are shared by the whole workflow and not
    // counted per arc.
    EXPECT_EQ(segments->KeyAt(1), QStringLiteral("Vector3"));
    EXPECT_EQ(segments->KeyAt(2), QStringLiteral("Vector4"));
    // For the case "Fractions" the first segment starts at 100 + 150 = 250. Its end and the second
    // one's start both move from 400 to 400 - 81 = 319, so the two still meet.
    EXPECT_EQ(segments->Item(1)->X1(), 100 + c.shiftX);
    EXPECT_EQ(segments->Item(1)->Y2(), 400 + c.shiftY);
    EXPECT_EQ(segments->Item(2)->X2(), 500 + c.shiftX);
    EXPECT_EQ(segments->Item(2)->Y1(), 400 + c.shiftY);
}

// Halves go to the even neighbour: 150.5 gives 150 and -80.5 gives -80, but 151.5 gives 152 and
// -81.5 gives -82. Rounding halves away from zero would break "HalvesDown" while "HalvesUp" still
// passed.
INSTANTIATE_TEST_SUITE_P(ArcClone, ArcCloneDisplacement,
                         ::testing::Values(DisplacementCase{"Fractions", 150.4f, -80.6f, 150, -81},
                                           DisplacementCase{"HalvesDown", 150.5f, -80.5f, 150, -80},
                                           DisplacementCase{"HalvesUp", 151.5f, -81.5f, 152, -82},
                                           DisplacementCase{"NoMove", 0, 0, 0, 0}),
                         korvale::testing::CaseName());

TEST(ArcClone, CopiesTheTextsAndLayoutAndFilesTheCopyInTheWorkflow)
{
    ShownArc net;
    net.arc->SetGuard(QStringLiteral("g"));
    net.arc->SetWeight(QStringLiteral("2"));
    net.arc->SetCaptionHeight(195);
    net.arc->SetCaptionWidth(300);
    net.arc->SetCaptionOffsetX(7);
    net.arc->SetWeightOffsetY(150);
    net.arc->SetWeightWidth(90);
    net.arc->StdPath = true;
    net.arc->Tag = QStringLiteral("t");
    net.arc->Description = QStringLiteral("d");
    // A stored arc's row id, set so that the 0 expected on the copy proves that the copy is not
    // tied to the original's row.
    net.arc->RecId = 9;
    const auto p2 = net.AddPlace(QStringLiteral("P2"));
    const auto t2 = net.AddTransition(QStringLiteral("T2"));

    const auto copy = net.arc->Clone(net.workflow.get(), p2.get(), t2.get());
    EXPECT_EQ(copy->Key, QStringLiteral("Arc2"));
    EXPECT_EQ(net.workflow->Arcs.Item(QStringLiteral("Arc2")), copy);
    EXPECT_EQ(copy->Place.data(), p2.get());
    EXPECT_EQ(copy->Transition.data(), t2.get());
    EXPECT_EQ(copy->ArcDirection, plxInArc);
    EXPECT_EQ(copy->Guard(), QStringLiteral("g"));
    EXPECT_EQ(copy->Weight(), QStringLiteral("2"));
    EXPECT_EQ(copy->CaptionHeight(), 195);
    EXPECT_EQ(copy->CaptionWidth(), 300);
    EXPECT_EQ(copy->CaptionOffsetX(), 7);
    EXPECT_EQ(copy->WeightOffsetY(), 150);
    EXPECT_EQ(copy->WeightWidth(), 90);
    EXPECT_TRUE(copy->StdPath);
    EXPECT_EQ(copy->Tag, QStringLiteral("t"));
    // The description is left behind, although the tag and the other texts are copied.
    EXPECT_EQ(copy->Description, QString());
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_TRUE(copy->Dirty());
    // The original is shown, but the copy starts hidden and without controls, so its labels and
    // lines have to be laid before it can be drawn.
    EXPECT_FALSE(copy->Visible());
    EXPECT_EQ(copy->CaptionLabel, nullptr);
    EXPECT_TRUE(p2->OutArcs.IsEmpty()); // the paste links the ends
    EXPECT_EQ(copy->Vectors()->Item(1)->LineControl, nullptr);
    // The workflow is required: a null one raises the object-not-set error instead of giving an
    // unfiled copy.
    EXPECT_EQ(ErrorNumberOf([&] { net.arc->Clone(nullptr, p2.get(), t2.get()); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

} // namespace
