/*
 * Checks how a place behaves on the diagram, with fakes standing in for the picture, connectors,
 * labels and lines, so positions and picture names can be read back as plain values. Setters and
 * token changes on the place are expected to reach those fakes through drawing, and the shared
 * context decides whether drawing happens and supplies default connector positions. Later tests
 * cover the rename rule, the property sheet in both directions and cloning. Many of them also
 * check the dirty flags of place and workflow, because some changes mark them and others
 * deliberately do not.
 */
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// A shown place at left 1000, top 2000 with its elements.
struct ShownPlace : DiagramNet
{
    // Runs after the base class is constructed, so the workflow and context that AddPlace needs
    // already exist.
    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"));

    ShownPlace()
    {
        Lay(*p);
        p->SetLeft(1000);
        p->SetTop(2000);
        p->SetVisible(true);
        // Both flags are cleared last, after the setup calls, so a later Dirty check reports only
        // what the test itself did.
        p->SetDirty(false);
        workflow->SetDirty(false);
    }
    // These accessors return references to the live controls, so a value read after a setter is
    // the newly drawn one.
    FakeImage &image() { return fake<FakeImage>(p->Image); }
    FakeImage &in() { return fake<FakeImage>(p->InConnector); }
    FakeImage &out() { return fake<FakeImage>(p->OutConnector); }
    FakeLabel &caption() { return fake<FakeLabel>(p->CaptionLabel); }
    FakeLabel &count() { return fake<FakeLabel>(p->CountLabel); }
};

TEST(PlaceDraw, PlacesTheConnectorsAndTheCountUnderThePicture)
{
    ShownPlace net;
    EXPECT_EQ(net.image().picture, QStringLiteral("Place"));
    EXPECT_EQ(net.image().left, 1000);
    EXPECT_EQ(net.image().top, 2000);
    // The left connector is 240 wide and ends at the picture's edge: 1000 - 240 = 760. Its top of
    // 2181 puts the middle of a connector 120 high at 2241, one twip below the middle of a picture
    // 480 high.
    EXPECT_EQ(net.in().left, 760);
    EXPECT_EQ(net.in().top, 2181);

    net.p->SetOutputPosition(plxLeft);
    EXPECT_EQ(net.out().picture, QStringLiteral("OutputHorizontal"));
    EXPECT_EQ(net.out().left, 761); // overlaps the picture by 1 twip
    EXPECT_EQ(net.out().top, 2181);

    net.p->SetOutputPosition(plxBottom);
    EXPECT_EQ(net.out().picture, QStringLiteral("OutputVertical"));
    // Centred under a picture 480 wide and shifted by one twip: 1000 + 240 - 120 - 1 = 1119. The
    // top is the picture's lower edge, 2000 + 480.
    EXPECT_EQ(net.out().left, 1119); // still 240 wide: the fake keeps its size
    EXPECT_EQ(net.out().top, 2480);

    // The fake label does not resize itself, so the test sets the width and redraws. The label is
    // centred on 1240: 1240 - 150 = 1090, and a width of 301 gives 1240 - 150.5 = 1089.5. Its top
    // lies 75 below the picture, at 2555.
    net.count().width = 300;
    net.p->Draw();
    EXPECT_EQ(net.count().left, 1090);
    EXPECT_EQ(net.count().top, 2555);
    net.count().width = 301;
    net.p->Draw();
    EXPECT_EQ(net.count().left, 1089.5f); // not rounded
}

TEST(PlaceDraw, ShowsThePictureAndCountOfItsTokens)
{
    ShownPlace net;
    EXPECT_FALSE(net.count().visible);
    // No Draw call is needed here: adding or removing a token updates the picture and the count
    // label by itself. At zero the caption still becomes "0", but the label is hidden.
    const auto token = net.Put(net.p);
    EXPECT_EQ(net.image().picture, QStringLiteral("PlaceGreen"));
    EXPECT_EQ(net.count().caption, QStringLiteral("1"));
    EXPECT_TRUE(net.count().visible);
    EXPECT_GT(net.count().fronts, 0);
    net.p->RemoveToken(token);
    EXPECT_EQ(net.image().picture, QStringLiteral("Place"));
    EXPECT_EQ(net.count().caption, QStringLiteral("0"));
    EXPECT_FALSE(net.count().visible);
}

TEST(PlaceDraw, NothingChangesWhileHiddenInRunModeOrWithoutAWorkflow)
{
    ShownPlace net;
    // In run mode the setters still store their values but leave the controls where they were, so
    // the picture stays at 1000.
    net.context->CurrentUseMode = plxRun;
    net.p->SetLeft(3000);
    net.p->SetInputPosition(plxTop);
    EXPECT_EQ(net.image().left, 1000);
    EXPECT_EQ(net.in().picture, QStringLiteral("InputLeft"));

    net.context->CurrentUseMode = plxDesign;
    net.p->SetVisible(false);
    net.p->SetLeft(4000);
    EXPECT_EQ(net.image().left, 1000);

    // Showing the place again draws it from the stored values, so the move to 4000 made while
    // hidden appears now.
    net.p->SetVisible(true);
    EXPECT_EQ(net.image().left, 4000);
    // Without a workflow the setter must return without drawing and without failing.
    net.p->Workflow = nullptr;
    net.p->SetLeft(5000);
    EXPECT_EQ(net.image().left, 4000);
}

TEST(PlaceDraw, AMissingPictureIsSkippedAndTheRestIsDrawn)
{
    ShownPlace net;
    // The key matches no picture in the list. Adding the token must still succeed and leave the
    // old picture, and the next move must still place the picture and connectors: 1200 - 240 =
    // 960.
    net.p->EnabledImageKey = QStringLiteral("NoSuchPicture");
    net.Put(net.p);
    EXPECT_EQ(net.image().picture, QStringLiteral("Place"));
    EXPECT_EQ(net.p->TokenCount(), 1);
    net.p->SetLeft(1200);
    EXPECT_EQ(net.image().left, 1200);
    EXPECT_EQ(net.in().left, 960);
}

TEST(PlaceDraw, FitsALabelLoadedWithoutItsSize)
{
    ShownPlace net;
    net.p->SetCaption(QStringLiteral("Start"));
    const float fitted = net.caption().width;
    // A stored width of 0 means the size was not loaded. Drawing then fits the label to its text,
    // replacing the wrong 1000, but does not write the fitted width back to the place.
    net.p->CaptionWidth = 0;
    net.caption().width = 1000;
    net.p->Draw();
    EXPECT_EQ(net.caption().width, fitted);
    EXPECT_EQ(net.p->CaptionWidth, 0);
    EXPECT_EQ(net.caption().top, 1800);
}

TEST(PlaceNode, InputPositionLeavesDirtyAloneAndOutputPositionMarksIt)
{
    ShownPlace net;
    // Setting a position on one place also changes the context's default, which nodes created
    // later start with, as the new transition below shows.
    net.p->SetInputPosition(plxBottom);
    EXPECT_FALSE(net.p->Dirty());
    EXPECT_EQ(net.p->InputPosition(), plxBottom);
    EXPECT_EQ(net.in().picture, QStringLiteral("InputBottom"));
    EXPECT_EQ(net.context->DefaultInputPosition, plxBottom);
    EXPECT_EQ(Transition(net.context).InputPosition(), plxBottom);

    net.p->SetOutputPosition(plxTop);
    EXPECT_TRUE(net.p->Dirty());
    EXPECT_EQ(net.context->DefaultOutputPosition, plxTop);
    // The setter marks the place alone. Marking the workflow too is what SetProperty does, as a
    // later test checks.
    EXPECT_FALSE(net.workflow->Dirty());
}

TEST(PlaceNode, VisibleShowsItsArcsAndExactlyTheConnectorsThatHaveArcs)
{
    ShownPlace net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    net.Lay(*t);
    // An in-arc leads from the place to the transition, so at the place it uses the output
    // connector. The input connector has no arc and must stay hidden.
    const auto arc = net.workflow->CreateArc(net.p.get(), t.get(), plxInArc);
    net.Lay(*arc);
    const auto &line = fake<FakeLine>(arc->Vectors()->Item(1)->LineControl);

    // The place is already visible, but the arc was created after it was shown, so the call has to
    // do its work again rather than stop because the flag is unchanged.
    net.p->SetVisible(true);
    EXPECT_TRUE(arc->Visible());
    EXPECT_TRUE(line.visible);
    EXPECT_TRUE(net.out().visible);
    EXPECT_FALSE(net.in().visible);
    // The line starts at the outer edge of the right connector: 1000 + 480 + 240 = 1720. Its
    // height is the connector's middle, 2181 + 60 = 2241.
    EXPECT_EQ(line.x1, 1720); // from the output connector on the right
    EXPECT_EQ(line.y1, 2241);

    net.p->SetVisible(false);
    EXPECT_FALSE(arc->Visible());
    EXPECT_FALSE(line.visible);
    EXPECT_FALSE(net.out().visible);
    EXPECT_FALSE(net.image().visible);
    EXPECT_FALSE(net.caption().visible);
    EXPECT_FALSE(net.p->Dirty());

    Place bare(net.context);
    bare.SetVisible(true); // no picture: the flag only
    EXPECT_TRUE(bare.Visible());
}

TEST(PlaceName, AnotherPlacesNameIsRefusedWithoutMarkingThePlace)
{
    TestNet net;
    net.AddPlace(QStringLiteral("Start"));
    const auto p = net.AddPlace(QStringLiteral("Middle"));
    p->SetName(QStringLiteral("Start"));
    EXPECT_EQ(p->Name(), QStringLiteral("Middle"));
    EXPECT_EQ(net.messages.Messages(),
              QStringList{"There is already another place on this workflow with that name."});
    // A place may be given the name it already has, and the comparison is case-sensitive: "start"
    // is accepted although another place is called "Start". The single message at the end comes
    // from the refused name above.
    p->SetName(QStringLiteral("Middle"));
    p->SetName(QStringLiteral("start"));
    EXPECT_EQ(p->Name(), QStringLiteral("start"));
    p->SetName(QString()); // no rule for the empty text
    EXPECT_EQ(p->Name(), QString());
    EXPECT_FALSE(p->Dirty());
    EXPECT_EQ(net.messages.Messages().size(), 1);
}

TEST(PlaceSheet, ListsItsItemsWithTheTokenPropertiesCollectionItself)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    p->SelectionType = plxSelectionTypeLIFO;
    p->TokenProperties->Add(korvale::NewPropertyItem(QStringLiteral("Size"), 1, 100));
    auto linked = std::make_shared<QObject>();
    linked->setProperty("Name", QStringLiteral("Close"));
    p->SetObject(linked);
    const korvale::PropertyItems sheet = p->GetProperties();

    // The order of the entries is part of the check, not just their presence.
    QStringList names;
    for (const auto &entry : sheet)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"Name", "Caption", "Description", "SelectionType", "Object",
                                  "InputPosition", "OutputPosition", "Tag", "TokenProperties"}));
    const auto &tokens = *sheet.Item(QStringLiteral("TokenProperties"));
    EXPECT_EQ(tokens.DataType, 13);
    // Compares pointers: the sheet carries the place's own collection, so a change made through
    // the sheet reaches the place.
    EXPECT_EQ(korvale::ItemsFromVariant(tokens.Value), p->TokenProperties);
    EXPECT_EQ(tokens.Description,
              QStringLiteral("Properties assigned tokens that occupied this place."));
    const auto &selection = *sheet.Item(QStringLiteral("SelectionType"));
    EXPECT_EQ(selection.Value, QVariant::fromValue(qint32(1)));
    EXPECT_EQ(selection.Options.KeyAt(1), QStringLiteral("FIFO"));
    // Options are counted from 1 while the values start at 0, so the second option, LIFO, has the
    // value 1.
    EXPECT_EQ(selection.Options.Item(2)->Value, QVariant::fromValue(qint32(1)));
    EXPECT_EQ(sheet.Item(QStringLiteral("Object"))->Value.toString(), QStringLiteral("Close"));
    EXPECT_EQ(sheet.Item(QStringLiteral("OutputPosition"))->Options.KeyAt(1),
              QStringLiteral("Left"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Name"))->Description,
              QStringLiteral("Unique name identifying this place on the workflow."));

    p->SetObject(std::make_shared<QObject>()); // an object without a name
    // Reading the sheet needs the linked object's Name, and an object without one raises an error
    // to the caller. With no object at all the entry is just empty text.
    EXPECT_EQ(ErrorNumberOf([&] { p->GetProperties(); }), 438);
    p->SetObject(nullptr);
    EXPECT_EQ(p->GetProperties().Item(QStringLiteral("Object"))->Value.toString(), QString());
}

TEST(PlaceSheet, SetPropertyMarksThePlaceAndWorkflowForAnyNameAndReportsFailures)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    // Text is not a linkable object, yet this raises no message and still marks both place and
    // workflow.
    p->SetProperty(QStringLiteral("Object"), QStringLiteral("x"));
    EXPECT_TRUE(p->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    p->SetDirty(false);
    net.workflow->SetDirty(false);
    // Values of the wrong kind end in a message rather than an error for the caller, and neither
    // flag is set. The number 1 is accepted further down where the text "LIFO" is refused.
    p->SetProperty(QStringLiteral("SelectionType"), QStringLiteral("LIFO"));
    p->SetProperty(QStringLiteral("TokenProperties"), 5);
    EXPECT_EQ(net.messages.Messages(), (QStringList{"Type mismatch", "Object required"}));
    EXPECT_FALSE(p->Dirty());
    EXPECT_FALSE(net.workflow->Dirty());

    auto properties = std::make_shared<korvale::PropertyItems>();
    p->SetProperty(QStringLiteral("TokenProperties"), korvale::ItemsToVariant(properties));
    p->SetProperty(QStringLiteral("SelectionType"), 1);
    p->SetProperty(QStringLiteral("Tag"), QStringLiteral("t"));
    p->SetProperty(QStringLiteral("Description"), QStringLiteral("d"));
    EXPECT_EQ(p->TokenProperties, properties);
    EXPECT_EQ(p->SelectionType, plxSelectionTypeLIFO);
    EXPECT_EQ(p->Tag, QStringLiteral("t"));
    EXPECT_EQ(p->Description, QStringLiteral("d"));

    net.AddPlace(QStringLiteral("Q"));
    p->SetDirty(false);
    p->SetProperty(QStringLiteral("Name"), QStringLiteral("Q")); // refused, still a change
    EXPECT_EQ(p->Name(), QStringLiteral("P"));
    EXPECT_TRUE(p->Dirty());
}

TEST(PlaceSheet, SetPropertiesStoresTheDirectNamesWithoutTheirRules)
{
    ShownPlace net;
    net.AddPlace(QStringLiteral("Taken"));
    korvale::PropertyItems items;
    korvale::AddPropertyItem(items, QStringLiteral("Name"), 0, QStringLiteral("Taken"));
    korvale::AddPropertyItem(items, QStringLiteral("Caption"), 0, QStringLiteral("Cap"));
    korvale::AddPropertyItem(items, QStringLiteral("OutputPosition"), 1, 3);
    // Storing directly skips what the setters do: the duplicate name is accepted without a
    // message, the caption label and connector picture are not redrawn, the context default stays
    // right, and nothing is marked dirty.
    net.p->SetProperties(items);
    EXPECT_EQ(net.p->Name(), QStringLiteral("Taken"));
    EXPECT_EQ(net.p->Caption(), QStringLiteral("Cap"));
    EXPECT_EQ(net.caption().caption, QString());
    EXPECT_EQ(net.p->OutputPosition(), plxBottom);
    EXPECT_EQ(net.out().picture, QStringLiteral("OutputHorizontal"));
    EXPECT_EQ(net.context->DefaultOutputPosition, plxRight);
    EXPECT_FALSE(net.p->Dirty());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
}

TEST(PlaceClone, CopiesTheNodeWithItsOwnTokenProperties)
{
    DiagramNet net;
    // The diagram point differs from the place's own position, so the checks of Top and Left would
    // notice a copy placed there instead.
    net.diagram.x = 10;
    net.diagram.y = 20;
    const auto p = net.AddPlace(QStringLiteral("P"));
    p->SetCaption(QStringLiteral("Cap"));
    p->SelectionType = plxSelectionTypeLIFO;
    p->CaptionHeight = 195;
    p->CaptionWidth = 500;
    p->SetCaptionOffsetLeft(15);
    p->SetCaptionOffsetTop(-300);
    p->DisabledImageKey = QStringLiteral("Off");
    p->EnabledImageKey = QStringLiteral("On");
    p->SetInputPosition(plxRight);
    p->SetOutputPosition(plxLeft);
    p->SetTop(700);
    p->SetLeft(900);
    p->Description = QStringLiteral("d");
    p->Tag = QStringLiteral("t");
    p->RecId = 3;
    p->TokenValue = 5;
    p->SetObject(std::make_shared<QObject>());
    auto size = korvale::NewPropertyItem(QStringLiteral("Size"), 1, 100);
    size->AddOption(QStringLiteral("Small"), 100);
    p->TokenProperties->Add(size, QStringLiteral("Size"));
    net.Put(p);
    // Moved away from the place's own value so that the check after cloning can show the default
    // being set back to right by the clone.
    net.context->DefaultInputPosition = plxLeft;

    const auto copy = p->Clone();
    EXPECT_EQ(copy->Caption(), QStringLiteral("Cap"));
    EXPECT_EQ(copy->SelectionType, plxSelectionTypeLIFO);
    EXPECT_EQ(copy->CaptionHeight, 195);
    EXPECT_EQ(copy->CaptionWidth, 500);
    EXPECT_EQ(copy->CaptionOffsetLeft(), 15);
    EXPECT_EQ(copy->CaptionOffsetTop(), -300);
    EXPECT_EQ(copy->DisabledImageKey, QStringLiteral("Off"));
    EXPECT_EQ(copy->EnabledImageKey, QStringLiteral("On"));
    EXPECT_EQ(copy->InputPosition(), plxRight);
    EXPECT_EQ(copy->OutputPosition(), plxLeft);
    EXPECT_EQ(net.context->DefaultInputPosition, plxRight);
    EXPECT_EQ(copy->Top(), 700);
    EXPECT_EQ(copy->Left(), 900);
    EXPECT_EQ(copy->Description, QStringLiteral("d"));
    EXPECT_EQ(copy->Tag, QStringLiteral("t"));
    EXPECT_TRUE(copy->Dirty());
    // What identifies the original or belongs to its running state is not copied: name, record
    // number, token value, linked object, tokens and visibility.
    EXPECT_EQ(copy->Name(), QString());
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_EQ(copy->TokenValue, 0);
    EXPECT_EQ(copy->Object(), nullptr);
    EXPECT_TRUE(copy->Tokens().IsEmpty());
    EXPECT_FALSE(copy->Visible());
    ASSERT_EQ(copy->TokenProperties->Count(), 1);
    EXPECT_EQ(copy->TokenProperties->KeyAt(1), QString()); // copies are kept without keys
    const auto &copied = copy->TokenProperties->Item(1);
    EXPECT_NE(copied, size);
    EXPECT_EQ(copied->Name, QStringLiteral("Size"));
    EXPECT_EQ(copied->Options.Count(), 1);
    // Changing the copied item must not reach the original, which proves the items are copied and
    // not shared.
    copied->Value = 250;
    EXPECT_EQ(size->Value.toInt(), 100);
}

} // namespace
