/*
 * Drives the diagram control with mouse and key events and with direct calls, then checks the
 * selection, the positions in the model, the signals and the lines or popups on the canvas. The
 * fixture builds its net first and attaches it last, so the elements of the nodes exist when a
 * test body starts. The model counts in twips and Qt events in pixels; coordinates pass through
 * Pixel or Centre on their way into an event. Signals that carry model objects are recorded with
 * Record, which has to be connected before the action under test.
 */
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <functional>

namespace plxr::testing {
namespace {

// The kinds come in the order of the collection, so comparing the list checks order and number as
// well as content.
QStringList Kinds(const ObjectCollection &objects)
{
    QStringList kinds;
    for (const auto &entry : objects)
        kinds << KindOf(*entry.value);
    return kinds;
}

// Two transitions, three places (the last the end place), a bent arc and a note.
class CanvasEditingTest : public ControlTest
{
protected:
    // The nodes are already in the net here, since the member initialisers run before this body.
    // Arcs, bends and the note have to be there before Attach, which makes the elements for what
    // it finds.
    CanvasEditingTest()
    {
        Join(*p1, *t1);
        // Arc 2 becomes three segments with joints at (3000, 2000) and (4000, 2500); Arc 1 above
        // stays a single straight segment. Bend only adds the segments, and the two elbows follow
        // from attaching.
        Bend(*Join(*t1, *p2), {3000, 2000}, {4000, 2500});
        net->SetEndPlace(end);
        AddNote(QStringLiteral("Note"), 600, 3000);
        Attach();
        control->show();
    }

    // 15 twips make a pixel: Pixel(3000, 4500) is (200, 300). Other values are rounded, so 4000
    // gives pixel 267, which is 4005 twips; tests that compare positions afterwards use multiples
    // of 15.
    QPoint Pixel(float x, float y) const { return QPoint(qRound(x / 15), qRound(y / 15)); }
    QPoint Centre(const Node &node) const
    {
        // Read from the picture and not from the node, so it works only while the net is attached
        // and follows the node when it moves.
        return Pixel(node.Image->Left() + node.Image->Width() / 2,
                     node.Image->Top() + node.Image->Height() / 2);
    }

    // The order of these members fixes the keys: Transition1 and Transition2, then Place1 to
    // Place3. The paste tests rely on it when they look for Place4 and Transition3.
    std::shared_ptr<Transition> t1 = AddTransition(QStringLiteral("T1"), 1800, 600);
    std::shared_ptr<Transition> t2 = AddTransition(QStringLiteral("T2"), 1800, 1800);
    std::shared_ptr<Place> p1 = AddPlace(QStringLiteral("P1"), 600, 600);
    std::shared_ptr<Place> p2 = AddPlace(QStringLiteral("P2"), 5000, 1200);
    std::shared_ptr<Place> end = AddPlace(QStringLiteral("End"), 6000, 2000);
};

TEST_F(CanvasEditingTest, SelectAllTakesTransitionsPlacesBendsAndNotesInThatOrder)
{
    const ObjectCollectionPtr all = control->SelectAll();
    // Arcs and their segments are not in the list, though the net has two arcs; only their bends
    // are.
    EXPECT_EQ(Kinds(*all), (QStringList{"Transition", "Transition", "Place", "Place", "Place",
                                        "Elbow", "Elbow", "Notation"}));
    // Compares the pointers: the collection returned is the selection itself and not a copy.
    EXPECT_EQ(control->Selection(), all);
    EXPECT_TRUE(control->MultiSelectOn);
    EXPECT_TRUE(p2->Selected());
}

TEST_F(CanvasEditingTest, AligningHorizontallyCentresTheNodesOnTheFirstOnesLine)
{
    auto selection = std::make_shared<ObjectCollection>();
    // The first object added is the one the others are aligned to, so t1 has to come before p2.
    selection->Add(t1);
    selection->Add(p2);
    selection->Add(net->Notations.Item(1));
    control->SetSelection(selection);
    // Half the height of the picture is added because centres are aligned, not upper edges;
    // pictures of different heights would otherwise sit askew.
    const float line = t1->Image->Top() + t1->Image->Height() / 2;
    control->AlignSelection(QStringLiteral("Horizontal"));
    EXPECT_EQ(t1->Top(), 600);
    EXPECT_EQ(p2->Top(), line - p2->Image->Height() / 2);
    // The note is part of the selection but keeps its place: aligning is for nodes.
    EXPECT_EQ(net->Notations.Item(1)->Top(), 3000);
    // The same selection again, now on the other axis: p2 takes over the vertical centre line of
    // t1.
    control->AlignSelection(QStringLiteral("Vertical"));
    EXPECT_EQ(p2->Left() + p2->Image->Width() / 2, t1->Image->Left() + t1->Image->Width() / 2);
    EXPECT_TRUE(control->Dirty());
}

// A note added and nodes aligned change the net itself, which its owner stores.
TEST_F(CanvasEditingTest, ANewNoteAndAnAlignmentChangeTheWorkflow)
{
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"a note added", [&] { control->AddNotation(); }},
        {"nodes aligned",
         [&] {
             auto selection = std::make_shared<ObjectCollection>();
             selection->Add(t1);
             selection->Add(p2);
             control->SetSelection(selection);
             control->AlignSelection(QStringLiteral("Horizontal"));
         }},
    };
    for (const auto &[name, edit] : edits) {
        SCOPED_TRACE(name);
        // The edit before leaves the net marked, so the mark is taken off each time; otherwise the
        // second edit would pass without doing anything.
        net->SetDirty(false);
        edit();
        EXPECT_TRUE(net->Dirty());
    }
}

TEST_F(CanvasEditingTest, ArrowKeysMoveTheSelection75TwipsOr15WithShift)
{
    control->SelectAll();
    // Kept as a measured value because an elbow's Left is the edge of its handle and not the bend
    // point: 3000 - 45 = 2955 here.
    const float elbowLeft = net->Elbows.Item(1)->Left();
    QTest::keyClick(&Canvas(), Qt::Key_Right);
    // 1800 + 75; the note goes from 600 to 675 by the same key press, so nodes, bends and notes
    // move together.
    EXPECT_EQ(t1->Left(), 1875);
    EXPECT_EQ(net->Elbows.Item(1)->Left(), elbowLeft + 75);
    EXPECT_EQ(net->Notations.Item(1)->Left(), 675);
    // Shift alone takes the fine step of one pixel: 600 - 15 = 585.
    QTest::keyClick(&Canvas(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(p1->Top(), 585);
    // With Ctrl held as well, Shift no longer makes the step small: 585 + 75 = 660.
    QTest::keyClick(&Canvas(), Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(p1->Top(), 660);
    // Escape empties the selection, so the arrow key after it has nothing to move and t1 stays at
    // 1875.
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    QTest::keyClick(&Canvas(), Qt::Key_Left);
    EXPECT_EQ(t1->Left(), 1875);
    EXPECT_TRUE(control->Selection()->IsEmpty());
}

TEST_F(CanvasEditingTest, CopyAndPasteMakeNewNodesAndArcsAtTheLastPress)
{
    // Making a second node current keeps the first one in what Copy takes, as the clipboard below
    // shows.
    control->SetCurrentControl(static_cast<ImageElement *>(p1->Image.get()));
    control->SetCurrentControl(static_cast<ImageElement *>(t1->Image.get()));
    control->Copy();
    // The arc between the two nodes goes along without having been picked. The arc from t1 to p2
    // does not, because p2 is not copied.
    ASSERT_EQ(Kinds(*control->Clipboard()), (QStringList{"Place", "Transition", "Arc"}));
    const auto pasted = Record(*control, &Plexaran::Pasted);
    // This press sets the point at which Paste puts the first node. Both coordinates are multiples
    // of 15, so they come back from the pixels unchanged.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Pixel(3000, 4500));
    control->Paste();
    ASSERT_EQ(pasted->size(), 1);
    EXPECT_EQ(std::get<0>(pasted->at(0)), control->Clipboard());
    // The net has three places and two transitions, so the copies take the next keys. Their names
    // are the bare kind, not the P1 and T1 of the originals.
    const auto place = net->Places.Item(QStringLiteral("Place4"));
    const auto transition = net->Transitions.Item(QStringLiteral("Transition3"));
    EXPECT_EQ(place->Name(), "Place");
    EXPECT_EQ(transition->Name(), "Transition");
    // The place lands on the press; the transition keeps its distance of 1800 - 600 = 1200 twips
    // from it, hence 4200.
    EXPECT_EQ((QList<float>{place->Left(), place->Top()}), (QList<float>{3000, 4500}));
    EXPECT_EQ((QList<float>{transition->Left(), transition->Top()}), (QList<float>{4200, 4500}));
    ASSERT_EQ(net->Arcs.Count(), 3);
    const auto arc = net->Arcs.Item(3);
    EXPECT_EQ(arc->Place, place.get());
    EXPECT_EQ(arc->Transition, transition.get());
    EXPECT_EQ(place->OutArcs.Count(), 1);
    // Three objects were copied but two are selected.
    EXPECT_EQ(control->Selection()->Count(), 2);
    EXPECT_TRUE(net->Places.Contains(QStringLiteral("Place1"))) << "the copied objects stay";
}

// The arcs a paste makes carry tokens at once, in a net that has fired before.
TEST_F(CanvasEditingTest, APastedChainFiresIntoItsOwnPlace)
{
    // An automatic transition fires as soon as its input place holds a token, so the token added
    // to p1 is in p2 right after the call. That makes this a net that has fired before the copy.
    t1->SetTriggerType(plxAutomatic);
    p1->AddToken(net->CreateToken(p1.get()));
    ASSERT_EQ(p2->Tokens().Count(), 1);
    // The list names its type because the pointers differ: places and transitions share only Node.
    for (const Node *node : std::initializer_list<const Node *>{p1.get(), t1.get(), p2.get()})
        control->SetCurrentControl(static_cast<ImageElement *>(node->Image.get()));
    control->Copy();
    control->Paste();
    const auto transition = net->Transitions.Item(QStringLiteral("Transition3"));
    // Both arcs have to be linked to the new transition itself, or the token below would have no
    // way in or out.
    ASSERT_EQ(transition->InArcs.Count(), 1);
    ASSERT_EQ(transition->OutArcs.Count(), 1);
    Place &input = *transition->InArcs.Item(1)->Place;
    Place &output = *transition->OutArcs.Item(1)->Place;

    // Nothing fires the copy by hand, so the trigger type must have come along with the paste.
    input.AddToken(net->CreateToken(&input));

    EXPECT_TRUE(input.Tokens().IsEmpty());
    EXPECT_EQ(output.Tokens().Count(), 1);
    // Still the one token from the first firing: the copy delivers to its own place and leaves the
    // original chain alone.
    EXPECT_EQ(p2->Tokens().Count(), 1);
    EXPECT_NE(&output, p2.get());
}

TEST_F(CanvasEditingTest, AnArcDrawnWithTheMouseIsReportedOnce)
{
    const auto inserted = Record(*control, &Plexaran::ArcInserted);
    control->SetEnablePopups(true);
    // The click makes t2 the current node, and the arc starts from the current node.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(*t2));
    ASSERT_EQ(control->CurrentControl(), static_cast<ImageElement *>(t2->Image.get()));
    control->StartArcInsert();
    ASSERT_TRUE(control->ArcDrawing());
    QTest::mouseMove(&Canvas(), Pixel(4000, 3000));
    // Item 0 is the template of the line array. It serves as the line that follows the mouse,
    // while the segments of arcs have indexes from 1.
    EXPECT_TRUE(Canvas().ctlLine.Item(0)->Visible());
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(*p2));
    // The click is a press and a release, yet the arc is reported a single time.
    ASSERT_EQ(inserted->size(), 1);
    Arc *arc = std::get<0>(inserted->at(0));
    EXPECT_EQ(arc->Transition, t2.get());
    EXPECT_EQ(arc->Place, p2.get());
    // The direction follows from the order of the clicks: from a transition to a place is an
    // output arc.
    EXPECT_EQ(arc->ArcDirection, plxOutArc);
    EXPECT_TRUE(arc->Visible());
    EXPECT_FALSE(control->ArcDrawing());
    EXPECT_FALSE(Canvas().ctlLine.Item(0)->Visible());
    EXPECT_TRUE(control->Selection()->IsEmpty());
}

// The release of a right press that opened a popup goes to the popup: the next move without a
// button is the canvas' again.
TEST_F(CanvasEditingTest, AMoveWithoutAButtonAfterAPressWhoseReleaseWentElsewhereIsTheCanvas)
{
    QTest::mousePress(&Canvas(), Qt::RightButton, {}, Centre(*t2));
    control->StartArcInsert();
    // 4005 is 267 * 15, so the end of the line can be compared exactly below.
    const QPointF to = Pixel(4005, 3000);
    // Built by hand so that both the button and the buttons held are empty, although the press
    // above has had no release yet.
    QMouseEvent move(QEvent::MouseMove, to, Canvas().mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &move);
    const auto *line = static_cast<LineElement *>(Canvas().ctlLine.Item(0));
    EXPECT_TRUE(line->Visible());
    EXPECT_EQ((QList<float>{line->X2(), line->Y2()}), (QList<float>{4005, 3000}));
    control->KeyDown(27, 0);
    // Pairs the press at the start, so that no button stays down after the test.
    QTest::mouseRelease(&Canvas(), Qt::RightButton, {}, Pixel(4005, 3000));
}

TEST_F(CanvasEditingTest, TheRubberBandSelectsWhatLiesWhollyInsideAndADragMovesIt)
{
    // Dragged from the lower right to the upper left. The band must still come out with a positive
    // size: 7500 - 4500 = 3000 wide and 3510 - 900 = 2610 high.
    QTest::mousePress(&Canvas(), Qt::LeftButton, {}, Pixel(7500, 3510));
    QTest::mouseMove(&Canvas(), Pixel(4500, 900));
    EXPECT_TRUE(control->MultiSelectVisible());
    EXPECT_EQ(control->MultiSelect(), QRectF(4500, 900, 3000, 2610));
    QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, Pixel(4500, 900));
    EXPECT_FALSE(control->MultiSelectVisible());
    // P2 at (5000, 1200) and End at (6000, 2000) fit inside. The bend at (4000, 2500) lies left of
    // the band, and the arc that reaches into it is not taken.
    EXPECT_EQ(Kinds(*control->Selection()), (QStringList{"Place", "Place"}));
    EXPECT_TRUE(control->MultiSelectOn);
    // The drag takes hold of p2 but the check is on end: pressing a selected node moves the whole
    // selection. 10 pixels are 150 twips.
    const float left = end->Left();
    const QPoint from = Centre(*p2);
    QTest::mousePress(&Canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Canvas(), from + QPoint(10, 0));
    QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, from + QPoint(10, 0));
    EXPECT_EQ(end->Left(), left + 150);
    EXPECT_EQ(control->Selection()->Count(), 2);
}

TEST_F(CanvasEditingTest, APressNearASegmentTakesItAndAPressOnTheEmptyCanvasReportsTheDiagram)
{
    const auto selected = Record(*control, &Plexaran::Selected);
    const auto segment = net->Arcs.Item(2)->Vectors()->Item(1);
    const QPointF middle((segment->X1() + segment->X2()) / 2, (segment->Y1() + segment->Y2()) / 2);
    // 30 twips, or two pixels, below the middle of the first segment: a press need not hit the
    // line exactly.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {},
                      Pixel(float(middle.x()), float(middle.y() + 30)));
    EXPECT_EQ(control->CurrentControl(), static_cast<LineElement *>(segment->LineControl.get()));
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Pixel(7000, 5000));
    EXPECT_EQ(control->CurrentControl(), nullptr);
    ASSERT_FALSE(selected->isEmpty());
    // With nothing under the press, the control reports itself as the selected object.
    EXPECT_EQ(std::get<0>(selected->last()), control.get());
}

// The menu key and Shift+F10 open the popup a right press opens: under the current node, or
// at the last press on the empty canvas; nothing while the host keeps the popups off.
TEST_F(CanvasEditingTest, TheMenuKeyOpensTheDesignPopupUnderTheCurrentNode)
{
    QMenu &popup = *control->Menus().mnuDesignPopup;
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(*t2));
    QTest::keyClick(&Canvas(), Qt::Key_Menu);
    // The popups have not been enabled yet, so the key must do nothing even with a node current.
    EXPECT_FALSE(popup.isVisible());

    control->SetEnablePopups(true);
    QTest::keyClick(&Canvas(), Qt::Key_Menu);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), Canvas().mapToGlobal(Centre(*t2)));
    // Hidden again so that the next visibility check can only be met by a new opening.
    popup.hide();

    // A press on the empty canvas leaves no node to open under, so its own position counts.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Pixel(7500, 4500));
    QTest::keyClick(&Canvas(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), Canvas().mapToGlobal(Pixel(7500, 4500)));
    popup.hide();
}

// What the rules enable ("Test" runs once test mode binds it).
TEST_F(CanvasEditingTest, TheDesignMenuForOnePlaceWithNothingSelected)
{
    // Replaces the fixture's net before AddPlace and Attach, which both work on whatever net
    // points to.
    auto single = std::make_shared<Workflow>(context);
    net = single;
    AddPlace(QStringLiteral("Only"), 600, 600);
    Attach();
    DiagramMenus &menus = control->Menus();
    // Emitted by hand to run what opening the popup would run, without showing a window.
    emit menus.mnuDesignPopup->aboutToShow();
    QStringList enabled;
    // Separators, submenus, hidden and checkable items are left out, and the mnemonic mark is
    // removed from the text. The items of the format menu come after those of the popup.
    for (const QAction *item : menus.mnuDesignPopup->actions() + menus.mnuFormat->actions())
        if (!item->isSeparator() && !item->menu() && menus.RuleEnabled(item->objectName()) &&
            item->isVisible() && !item->isCheckable())
            enabled << item->text().remove(QLatin1Char('&'));
    EXPECT_EQ(enabled, (QStringList{"Select All", "Insert Place", "Insert Transition",
                                    "Add Notation", "Test", "Properties", "Backcolor"}));
}

TEST_F(CanvasEditingTest, ElbowsAreInsertedAndRemovedOnTheCurrentSegment)
{
    const auto arc = net->Arcs.Item(1);
    control->SetCurrentControl(
        static_cast<LineElement *>(arc->Vectors()->Item(1)->LineControl.get()));
    // Splitting a segment gives one more segment and one bend, so an arc has one segment more than
    // it has elbows.
    control->InsertElbow();
    EXPECT_EQ(arc->Vectors()->Count(), 2);
    EXPECT_EQ(arc->Elbows().Count(), 1);
    // Needs no new choice in between: the insertion leaves something current that RemoveElbow can
    // work from.
    control->RemoveElbow();
    EXPECT_EQ(arc->Vectors()->Count(), 1);
    EXPECT_TRUE(arc->Elbows().IsEmpty());
    EXPECT_EQ(control->CurrentControl(), nullptr);
    // Removing the elbow left nothing current, and inserting without a current segment raises
    // error 91.
    EXPECT_EQ(ErrorOf([&] { control->InsertElbow(); }), 91);
}

TEST_F(CanvasEditingTest, ResetEmptiesThePlacesAndShowsTheirEmptyPictures)
{
    p1->AddToken(net->CreateToken(p1.get()));
    p1->SetCaseEnabled(true);
    control->Reset();
    EXPECT_TRUE(p1->Tokens().IsEmpty());
    EXPECT_EQ(p1->TokenCount(), 0);
    EXPECT_FALSE(p1->CaseEnabled());
    // The picture key is known only to ImageElement, hence the cast. An empty place shows the
    // picture named by DisabledImageKey.
    EXPECT_EQ(static_cast<ImageElement *>(p1->Image.get())->PictureKey(), p1->DisabledImageKey);
    EXPECT_FALSE(p1->CountLabel->Visible());
    EXPECT_FALSE(t1->Enabled());
    // The net keeps its own list of tokens, which has to be emptied together with those of the
    // places.
    EXPECT_TRUE(net->Tokens.IsEmpty());
}

} // namespace
} // namespace plxr::testing
