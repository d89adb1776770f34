/*
 * Builds small nets of places, transitions and arcs in memory through TestNet and checks how the
 * workflow keeps them. Workflow::CreateArc adds an arc and its first segment to the keyed
 * collections, which the tests then read back by key or by 1-based position. The context is the
 * shared state: tests that need a diagram place a FakeDiagram in CurrentDiagram before building
 * the objects or making the calls that read it. Later tests drive the workflow by property name
 * and through its signal, and the last one creates objects from class ids.
 */
#include "workflow/model/Elbow.h"
#include "workflow/model/Vector.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

// The enumerators are compared as plain numbers, because code that uses only their names would
// still compile after a renumbering and hide the change.
TEST(Enumerations, KeepTheValuesClientsCompileAgainst)
{
    // Enumerators of different types fit in one table because each converts to qint32. Numbers
    // repeat between groups, so a value identifies a constant only within its own enumeration.
    const std::pair<qint32, qint32> values[] = {{plxBroadcast, 1},
                                                {plxSelect, 2},
                                                {plxDistribute, 3},
                                                {plxProgrammed, 4},
                                                {plxUser, 1},
                                                {plxAutomatic, 2},
                                                {plxMessage, 3},
                                                {plxTimed, 4},
                                                {plxSelectionTypeFIFO, 0},
                                                {plxSelectionTypeLIFO, 1},
                                                {qzQueued, 0},
                                                {qzStarted, 1},
                                                {qzFinished, 2},
                                                {qzHold, 3},
                                                {plxOrSpilt, 1},
                                                {plxOrJoin, 2},
                                                {plxAndSplit, 3},
                                                {plxAndJoin, 4},
                                                {plxExplictOr, 5},
                                                {plxInArc, 1},
                                                {plxOutArc, 2},
                                                {plxSilent, 0},
                                                {plxVerbose, 1},
                                                {plxHidden, 2},
                                                {plxTop, 1},
                                                {plxRight, 2},
                                                {plxBottom, 3},
                                                {plxLeft, 4},
                                                {plxDesign, 0},
                                                {plxTest, 1},
                                                {plxStepTest, 2},
                                                {plxRun, 3}};
    // EXPECT lets the loop go on after a mismatch, so one run reports all the rows that differ. A
    // failure prints the two numbers but not the enumerator's name.
    for (const auto &[constant, value] : values)
        EXPECT_EQ(constant, value);
}

TEST(Workflow, CreateArcKeysTheArcAndItsSegmentIndependently)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    const auto first = net.workflow->CreateArc(p.get(), t.get(), plxInArc);
    EXPECT_EQ(first->Key, QStringLiteral("Arc1"));
    // ASSERT ends the test here if the segment is missing, since the reads at position 1 below
    // need an element.
    ASSERT_EQ(net.workflow->Vectors.Count(), 1);
    EXPECT_EQ(net.workflow->Vectors.KeyAt(1), QStringLiteral("Vector1"));
    EXPECT_EQ(net.workflow->Vectors.Item(1)->Arc.data(), first.get());

    // With Arc1 and Arc3 present (Arc2 removed), the next arc is Arc4.
    net.workflow->CreateArc(p.get(), t.get(), plxOutArc);
    auto third = net.workflow->CreateArc(p.get(), t.get(), plxOutArc);
    // The pointer can't be const: z_RemoveArc takes it by reference and sets it to null. Removing
    // Arc2 leaves two arcs, so a key made from the count would be Arc3 again and collide with the
    // arc already there.
    auto second = net.workflow->Arcs.Item(QStringLiteral("Arc2"));
    net.workflow->z_RemoveArc(second);
    EXPECT_EQ(third->Key, QStringLiteral("Arc3"));
    EXPECT_EQ(net.workflow->CreateArc(p.get(), t.get(), plxInArc)->Key, QStringLiteral("Arc4"));
    EXPECT_EQ(net.workflow->Vectors.KeyAt(net.workflow->Vectors.Count()),
              QStringLiteral("Vector4"));
}

// Direction is seen from the transition. An in arc is listed in the transition's InArcs and the
// place's OutArcs; an out arc is listed the other way round.
TEST(Workflow, CreateArcLinksBothEndsByDirection)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    const auto in = net.workflow->CreateArc(p.get(), t.get(), plxInArc);
    const auto out = net.workflow->CreateArc(p.get(), t.get(), plxOutArc);
    // 0 is neither plxInArc (1) nor plxOutArc (2). The arc is still created, takes the key Arc3
    // and gets the default weight, but no node lists it, so the four link collections together
    // hold 4 entries: two arcs with two ends each.
    const auto neither = net.workflow->CreateArc(p.get(), t.get(), ArcDirectionConstant(0));

    EXPECT_EQ(t->InArcs.Item(1), in);
    EXPECT_EQ(p->OutArcs.Item(1), in);
    EXPECT_EQ(t->OutArcs.Item(1), out);
    EXPECT_EQ(p->InArcs.Item(1), out);
    EXPECT_EQ(t->InArcs.Count() + t->OutArcs.Count() + p->InArcs.Count() + p->OutArcs.Count(), 4);
    EXPECT_EQ(net.workflow->Arcs.Item(QStringLiteral("Arc3")), neither);
    EXPECT_EQ(neither->Weight(), QStringLiteral("1"));
    EXPECT_EQ(neither->Guard(), QString());
}

// The highest number sits in the middle on purpose. Counting on from the last item (Place3) or
// from the count (3) would both give Place4; only a look at all the keys finds 7 and gives Place8.
TEST(Workflow, NextKeyOfThePlacesFollowsTheHighestNumber)
{
    TestNet net;
    for (const char *key : {"Place1", "Place7", "Place3"}) {
        auto place = std::make_shared<Place>(net.context);
        place->Key = QString::fromLatin1(key);
        net.workflow->Places.Add(place, place->Key);
    }
    EXPECT_EQ(korvale::NextKey(net.workflow->Places, QStringLiteral("Place")),
              QStringLiteral("Place8"));
}

// The keys handed out are NextKey's whatever happened to the collection in between: a key
// handed out and not taken, a key added by hand, an item removed, an item put in front.
TEST(Workflow, NextArcKeyIsNextKeyOfTheArcsWhateverChangedThem)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    Workflow &wf = *net.workflow;
    // Compares the workflow's answer with one worked out from the collection as it is now.
    // NextArcKey only proposes a key; nothing is taken until an arc with that key is added. The
    // step text tells which change broke the match.
    const auto expectNextKey = [&wf](const char *step) {
        EXPECT_EQ(wf.NextArcKey(), korvale::NextKey(wf.Arcs, QStringLiteral("Arc"))) << step;
    };
    // Adds an arc directly to the collection, bypassing CreateArc, so the workflow has to notice
    // the change there. Without a position the arc goes to the end; with 1 it goes in front of the
    // first.
    const auto add = [&](const QString &key, std::optional<int> before = {}) {
        auto arc = std::make_shared<Arc>(net.context);
        arc->Key = key;
        wf.Arcs.Add(arc, key, before);
    };
    expectNextKey("empty");
    wf.CreateArc(p.get(), t.get(), plxInArc);
    wf.CreateArc(p.get(), t.get(), plxOutArc);
    expectNextKey("two made");
    // The result is dropped on purpose. With Arc1 and Arc2 present the next key stays Arc3,
    // however often it is asked for.
    wf.NextArcKey();
    expectNextKey("handed out twice, taken neither time");
    // A jump in the numbers: the next key becomes Arc10, which the following add takes, moving it
    // on to Arc11.
    add(QStringLiteral("Arc9"));
    expectNextKey("added by hand");
    add(wf.NextArcKey());
    expectNextKey("took the key handed out");
    // The next key also has to go down. With Arc10 gone the highest is Arc9 again, so Arc10 is
    // offered once more; a counter that only rises would give Arc11.
    wf.Arcs.Remove(QStringLiteral("Arc10"));
    expectNextKey("the highest removed");
    // Arc4 goes in front without changing the highest number, so the next key is still Arc10. That
    // one is put in front too, and the next must then be Arc11, although the last item in the
    // collection is Arc9.
    add(QStringLiteral("Arc4"), 1);
    add(wf.NextArcKey(), 1);
    expectNextKey("added in front");
    wf.Arcs.Clear();
    expectNextKey("cleared");
}

// An arc's segments and bend points follow the collections, in their order, however they
// change; two arcs keep theirs apart.
TEST(Workflow, SegmentsOfAnArcFollowTheVectorsAndElbowsOfTheWorkflow)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    Workflow &wf = *net.workflow;
    const auto a = wf.CreateArc(p.get(), t.get(), plxInArc);
    const auto b = wf.CreateArc(p.get(), t.get(), plxOutArc);
    const auto keys = [](const Arc &arc) {
        QStringList keys;
        const auto segments = arc.Vectors();
        for (const auto &entry : *segments)
            keys << entry.value->Key;
        return keys;
    };
    // The new segment goes into the workflow's collection only, with its Arc set. Nothing is added
    // to the arc itself, so the arc has to find it through that link.
    const auto segment = [&](const std::shared_ptr<Arc> &arc, std::optional<int> before = {}) {
        auto added = std::make_shared<Vector>();
        added->Key = wf.NextVectorKey();
        added->Arc = arc.get();
        wf.Vectors.Add(added, added->Key, before);
        return added;
    };
    EXPECT_EQ(keys(*a), QStringList{"Vector1"});
    auto third = segment(a);
    // Vector4 goes in front, giving the order Vector4, Vector1, Vector2, Vector3. Picking out each
    // arc's segments in that order gives 1, 3 for the first arc and 4, 2 for the second.
    segment(b, 1);
    EXPECT_EQ(keys(*a), (QStringList{"Vector1", "Vector3"}));
    EXPECT_EQ(keys(*b), (QStringList{"Vector4", "Vector2"}));
    wf.Vectors.Remove(QStringLiteral("Vector1"));
    EXPECT_EQ(keys(*a), QStringList{"Vector3"});

    FakeDiagram diagram;
    diagram.shown = net.workflow;
    net.context->CurrentDiagram = &diagram;
    net.context->CurrentWorkflow = &wf;
    // The context gets its diagram and workflow before the bend point is built from it. The test
    // assigns no Key, so Add below uses the one the elbow has from its construction.
    auto elbow = std::make_shared<Elbow>(*net.context);
    elbow->InVector = third;
    // OutVector is a weak pointer, locked further down to read its key. The test keeps no strong
    // reference to this segment, so once it leaves the collection the test does not hold it alive.
    elbow->OutVector = segment(a);
    wf.Elbows.Add(elbow, elbow->Key);
    ASSERT_EQ(a->Elbows().Count(), 1);
    EXPECT_EQ(a->Elbows().Item(1), elbow);
    EXPECT_TRUE(b->Elbows().IsEmpty());
    // Its segments gone, the bend point belongs to no arc.
    wf.Vectors.Remove(elbow->OutVector.lock()->Key);
    wf.Vectors.Remove(third->Key);
    // This is the test's own strong reference to Vector3. While it is held, the segment lives on
    // after leaving the collection and the bend point could still reach it. The elbow itself is
    // never taken out of wf.Elbows here.
    third.reset();
    EXPECT_TRUE(a->Elbows().IsEmpty());
}

// Removal covers what the arc owns in the workflow: its entry in Arcs, both its segments and the
// bend point between them. The other arc between the same two nodes shows that segments are chosen
// by their arc, not by their ends.
TEST(Workflow, RemoveArcTakesItsSegmentsAndBendPointsAndLeavesItsEndsAlone)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    auto arc = net.workflow->CreateArc(p.get(), t.get(), plxInArc);
    const auto other = net.workflow->CreateArc(p.get(), t.get(), plxOutArc);
    // A second segment of the arc, joined to the first by a bend point.
    auto second = std::make_shared<Vector>();
    // The two CreateArc calls took Vector1 and Vector2, so this is the next free key.
    second->Key = QStringLiteral("Vector3");
    second->Arc = arc.get();
    net.workflow->Vectors.Add(second, second->Key);
    FakeDiagram diagram;
    diagram.shown = net.workflow;
    net.context->CurrentDiagram = &diagram;
    auto elbow = std::make_shared<Elbow>(*net.context);
    elbow->InVector = net.workflow->Vectors.Item(QStringLiteral("Vector1"));
    elbow->OutVector = second;
    net.workflow->Elbows.Add(elbow, elbow->Key);

    net.workflow->z_RemoveArc(arc);

    EXPECT_EQ(arc, nullptr);
    ASSERT_EQ(net.workflow->Arcs.Count(), 1);
    EXPECT_EQ(net.workflow->Arcs.Item(1), other);
    ASSERT_EQ(net.workflow->Vectors.Count(), 1);
    // Vector1 and Vector3 are gone and the positions close up, so the other arc's Vector2 is now
    // at position 1.
    EXPECT_EQ(net.workflow->Vectors.KeyAt(1), QStringLiteral("Vector2"));
    EXPECT_EQ(net.workflow->Elbows.Count(), 0);
    // The nodes still list the removed arc. Code that calls z_RemoveArc without the control has to
    // take these links out itself.
    EXPECT_EQ(t->InArcs.Count(), 1); // the diagram control unlinks the ends
    EXPECT_EQ(p->OutArcs.Count(), 1);
}

TEST(Workflow, DirtyIsForwardedToTheCurrentDiagram)
{
    TestNet net;
    net.workflow->SetDirty(true); // no diagram: only the flag
    EXPECT_TRUE(net.workflow->Dirty());

    FakeDiagram diagram;
    net.context->CurrentDiagram = &diagram;
    // Both values are passed on, clearing as well as setting. The earlier call, made without a
    // diagram, is not repeated later, so the diagram records just these two.
    net.workflow->SetDirty(false);
    net.workflow->SetDirty(true);
    EXPECT_TRUE(net.workflow->Dirty());
    EXPECT_EQ(diagram.dirtyCalls, (QList<bool>{false, true}));
}

TEST(Workflow, VisibleShowsAndDrawsEveryNode)
{
    TestNet net;
    FakeDiagram diagram;
    net.context->CurrentDiagram = &diagram;
    net.context->CurrentImageList = &diagram.pictures;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    net.Connect({p}, t, {});
    // The casts give the braced list a single element type, Node pointer. Each node gets an image
    // and a label so that drawing has something to act on.
    for (Node *node : {static_cast<Node *>(p.get()), static_cast<Node *>(t.get())}) {
        node->Image = std::make_unique<FakeImage>();
        node->CaptionLabel = std::make_unique<FakeLabel>();
    }
    // The token marks the transition's only input place, which enables the transition. Without it
    // the pictures expected below would differ. Putting a token does not make the workflow
    // visible.
    net.Put(p);
    EXPECT_FALSE(net.workflow->Visible());

    net.workflow->SetVisible(true);

    EXPECT_TRUE(net.workflow->Visible());
    EXPECT_TRUE(p->Visible());
    EXPECT_TRUE(t->Visible());
    EXPECT_EQ(static_cast<FakeImage &>(*p->Image).picture, QStringLiteral("PlaceGreen"));
    EXPECT_EQ(static_cast<FakeImage &>(*t->Image).picture, QStringLiteral("TransitionEnabled"));
}

// The nodes are constructed directly, not through TestNet, so the values checked come from the
// constructors and the context they are given.
TEST(Workflow, NewPlacesAndTransitionsTakeTheDiagramsWorkflowAndPosition)
{
    TestNet net;
    FakeDiagram diagram;
    diagram.shown = net.workflow;
    diagram.x = 1200;
    diagram.y = 450;
    net.context->CurrentDiagram = &diagram;
    // Only the input side gets another default. The output position still reads plxRight, which
    // shows that the two are independent.
    net.context->DefaultInputPosition = plxTop;

    const Place place(net.context);
    const Transition transition(net.context);
    EXPECT_EQ(place.Workflow.data(), net.workflow.get());
    EXPECT_EQ(place.Left(), 1200);
    EXPECT_EQ(place.Top(), 450);
    EXPECT_EQ(place.InputPosition(), plxTop);
    EXPECT_EQ(place.OutputPosition(), plxRight);
    EXPECT_EQ(place.CaptionOffsetTop(), -200);
    EXPECT_EQ(place.EnabledImageKey, QStringLiteral("PlaceGreen"));
    EXPECT_EQ(transition.Workflow.data(), net.workflow.get());
    EXPECT_EQ(transition.Left(), 1200);
    EXPECT_EQ(transition.TriggerType(), plxUser);
    EXPECT_EQ(transition.OutputType(), plxBroadcast);
    EXPECT_EQ(transition.DisabledImageKey, QStringLiteral("Transition"));
}

// A start place is one without incoming arcs, an end place one without outgoing arcs. In Source,
// A, Middle, B, Sink the middle place has both and is offered in neither list; Loose has no arcs
// and is offered in both.
TEST(Workflow, PropertySheetOffersSourcesAsStartAndSinksAsEndPlaces)
{
    TestNet net;
    const auto source = net.AddPlace(QStringLiteral("Source"));
    const auto middle = net.AddPlace(QStringLiteral("Middle"));
    const auto sink = net.AddPlace(QStringLiteral("Sink"));
    const auto loose = net.AddPlace(QStringLiteral("Loose"));
    net.Connect({source}, net.AddTransition(QStringLiteral("A")), {middle});
    net.Connect({middle}, net.AddTransition(QStringLiteral("B")), {sink});

    const korvale::PropertyItems sheet = net.workflow->GetProperties();

    QStringList names;
    for (const auto &entry : sheet)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"StartPlace", "EndPlace", "CaseTracking", "KeepHistory"}));
    // Turns each option into "prompt=value". An option is itself a property item, so its value is
    // one level down; a boolean prints as true or false.
    const auto prompts = [](const korvale::PropertyItem &item) {
        QStringList out;
        for (const auto &option : item.Options)
            out << option.key + '=' + option.value->Value.toString();
        return out;
    };
    const auto &start = *sheet.Item(QStringLiteral("StartPlace"));
    EXPECT_EQ(start.Value.toString(), QString());
    EXPECT_EQ(start.DataType, 0);
    EXPECT_EQ(start.Description, QStringLiteral("Name of the starting place"));
    EXPECT_EQ(prompts(start), (QStringList{"Source=Source", "Loose=Loose"}));
    const auto &end = *sheet.Item(QStringLiteral("EndPlace"));
    EXPECT_EQ(end.Description, QStringLiteral("Name of the ending place"));
    EXPECT_EQ(prompts(end), (QStringList{"Sink=Sink", "Loose=Loose"}));
    const auto &tracking = *sheet.Item(QStringLiteral("CaseTracking"));
    EXPECT_EQ(tracking.DataType, 7);
    EXPECT_EQ(tracking.Description, QStringLiteral("Determines whether case history is enabled."));
    EXPECT_EQ(prompts(tracking), (QStringList{"On=true", "Off=false"}));
    const auto &history = *sheet.Item(QStringLiteral("KeepHistory"));
    EXPECT_EQ(history.Description,
              QStringLiteral("Determines whether a detailed case hisory is saved."));
    EXPECT_EQ(prompts(history), (QStringList{"True=true", "False=false"}));

    // StartPlace is a plain field, while the end place goes through a setter; changing it also
    // decides whether a token arriving there is reported as a finished case.
    net.workflow->StartPlace = source;
    net.workflow->SetEndPlace(sink);
    const auto named = net.workflow->GetProperties();
    EXPECT_EQ(named.Item(QStringLiteral("StartPlace"))->Value.toString(), QStringLiteral("Source"));
    EXPECT_EQ(named.Item(QStringLiteral("EndPlace"))->Value.toString(), QStringLiteral("Sink"));

    // Picking an option hands its value to SetProperty: the place picked becomes the start
    // or end place (a value that named no place would clear it).
    for (const char *name : {"StartPlace", "EndPlace"})
        net.workflow->SetProperty(QString::fromLatin1(name),
                                  named.Item(QString::fromLatin1(name))->Options.Item(2)->Value);
    // The second option is Loose in both lists and differs from the places set before, so each
    // assignment shows.
    EXPECT_EQ(net.workflow->StartPlace, loose);
    EXPECT_EQ(net.workflow->EndPlace(), loose);
}

// An unknown name is not an error: it changes no property and raises no message, yet the workflow
// is still marked changed.
TEST(Workflow, SetPropertyComparesNamesExactlyAndAlwaysMarksTheWorkflowChanged)
{
    TestNet net;
    const auto start = net.AddPlace(QStringLiteral("Start"));
    const auto end = net.AddPlace(QStringLiteral("End"));
    struct Case
    {
        const char *name;
        QVariant value;
    };
    // The order matters. "casetracking" with false comes after CaseTracking was set to true; if
    // case were ignored, it would undo that and the check below would fail. The text "True" and
    // the boolean true both serve as boolean values.
    const Case cases[] = {{"StartPlace", QStringLiteral("Start")},
                          {"EndPlace", QStringLiteral("End")},
                          {"CaseTracking", QStringLiteral("True")},
                          {"KeepHistory", true},
                          {"casetracking", false},
                          {"Description", QStringLiteral("ignored")},
                          {"Unknown", 1}};
    for (const Case &c : cases) {
        // Cleared for each row, otherwise the flag left by the row before would satisfy the check.
        net.workflow->SetDirty(false);
        net.workflow->SetProperty(QString::fromLatin1(c.name), c.value);
        EXPECT_TRUE(net.workflow->Dirty()) << c.name;
    }
    EXPECT_EQ(net.workflow->StartPlace, start);
    EXPECT_EQ(net.workflow->EndPlace(), end);
    EXPECT_TRUE(net.workflow->CaseTracking);
    EXPECT_TRUE(net.workflow->KeepHistory);

    // A name that matches no place clears the start place without a message, unlike a value of the
    // wrong type.
    net.workflow->SetProperty(QStringLiteral("StartPlace"), QStringLiteral("start"));
    EXPECT_EQ(net.workflow->StartPlace, nullptr); // no place has that name exactly
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
}

// Conversion comes before any change: when it fails, the property keeps its value, the workflow is
// not marked changed and the user gets one message.
TEST(Workflow, SetPropertyWithAValueThatDoesNotConvertChangesNothing)
{
    TestNet net;
    net.workflow->SetProperty(QStringLiteral("CaseTracking"), QStringLiteral("maybe"));
    EXPECT_FALSE(net.workflow->CaseTracking);
    EXPECT_FALSE(net.workflow->Dirty());
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text, QStringLiteral("Type mismatch"));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));
}

TEST(Workflow, SetPropertiesAppliesEveryItemInOrder)
{
    TestNet net;
    const auto end = net.AddPlace(QStringLiteral("End"));
    korvale::PropertyItems items;
    // The place is given by name, as text, and SetProperties resolves it to the place just as
    // SetProperty does.
    korvale::AddPropertyItem(items, QStringLiteral("EndPlace"), 0, QStringLiteral("End"));
    korvale::AddPropertyItem(items, QStringLiteral("KeepHistory"), 7, true);
    net.workflow->SetProperties(items);
    EXPECT_EQ(net.workflow->EndPlace(), end);
    EXPECT_TRUE(net.workflow->KeepHistory);
    EXPECT_TRUE(net.workflow->Dirty());
}

TEST(Workflow, EndPlaceSetThroughThePropertySheetReportsFinishedCases)
{
    TestNet net;
    const auto end = net.AddPlace(QStringLiteral("End"));
    net.workflow->SetProperty(QStringLiteral("EndPlace"), QStringLiteral("End"));
    QStringList finished;
    // The end place is already set and the token not yet put, so the signal can't be missed.
    QObject::connect(net.workflow.get(), &Workflow::CaseFinished,
                     [&](const TokenRef &token) { finished << token->Key(); });
    net.Put(end);
    EXPECT_EQ(finished, QStringList{"Token1"});
    // KeepHistory is off by default in this net, so the token is taken out of the end place once
    // the case is reported.
    EXPECT_TRUE(end->Tokens().IsEmpty()); // no history kept

    // A place that is no longer the end place reports nothing.
    net.workflow->SetEndPlace(nullptr);
    net.Put(end);
    EXPECT_EQ(finished.size(), 1);
}

TEST(Workflow, IsUniqueNameComparesExactly)
{
    TestNet net;
    EXPECT_TRUE(IsUniqueName(net.workflow->Places, QStringLiteral("Place1")));
    net.AddPlace(QStringLiteral("Place1"));
    EXPECT_FALSE(IsUniqueName(net.workflow->Places, QStringLiteral("Place1")));
    // Names that differ only in case count as different, in line with the exact match SetProperty
    // uses to find a place.
    EXPECT_TRUE(IsUniqueName(net.workflow->Places, QStringLiteral("place1")));
}

TEST(Workflow, IdentifiesItselfToItsHost)
{
    TestNet net;
    EXPECT_EQ(net.workflow->Class(), QStringLiteral("PLXR.Workflow.1"));
    EXPECT_EQ(net.workflow->ImageKey(), QStringLiteral("Workflow"));
    EXPECT_EQ(net.workflow->Caption(), QString());
    // Reads the class through Qt's property system, by name. An undeclared property would give an
    // invalid QVariant, whose text is empty, so this also checks that Class is declared.
    EXPECT_EQ(net.workflow->property("Class").toString(), QStringLiteral("PLXR.Workflow.1"));
}

// Ids are matched without regard to case, unlike property and place names. An id that isn't
// registered gives a null pointer, so callers have to check the result.
TEST(ClassFactory, ResolvesTheCreatableClassesOfTheLibrary)
{
    TestNet net;
    for (const char *id : {"PLXR.Workflow.1", "PLXR.Place.1", "PLXR.Transition.1", "PLXR.Arc.1",
                           "PLXR.Token.1", "PLXR.WorkCase.1"}) {
        const auto object = net.context->CreateObject(QString::fromLatin1(id));
        // ASSERT, because the next line dereferences the object.
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(object->Class(), QString::fromLatin1(id));
    }
    EXPECT_NE(net.context->CreateObject(QStringLiteral("plxr.place.1")), nullptr);
    // Segments exist as a class but can't be created by id; the tests above make them directly.
    EXPECT_EQ(net.context->CreateObject(QStringLiteral("PLXR.Vector.1")), nullptr);
    EXPECT_EQ(net.context->CreateObject(QStringLiteral("PLXR.Nothing.1")), nullptr);

    // Ids can be added to a context at run time. The factory receives the context, which this one
    // ignores, and may return any suitable object: here a WorkCase under a different id, so only
    // its existence is checked.
    net.context->Classes.Register(
        QStringLiteral("PLXR.Extra.1"),
        [](const std::shared_ptr<Context> &) { return std::make_shared<WorkCase>(); });
    EXPECT_NE(net.context->CreateObject(QStringLiteral("PLXR.Extra.1")), nullptr);
}
