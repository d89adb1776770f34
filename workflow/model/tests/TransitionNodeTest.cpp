/*
 * Checks how a transition node is drawn, edited, named, cloned and loaded from a table row, with
 * fake canvas controls standing where the pictures, label and lines would be. The drawing tests
 * start from a transition that is laid out, visible and unmodified, change it through its setters
 * and read the fakes back. The other tests turn on which path a value takes: setters mark the node
 * dirty and may redraw or move the context's defaults, SetProperty goes through them and turns
 * failures into prompts, and SetProperties (for its direct names) and AssignValues write fields
 * without those effects. Dirty flags, defaults and recorded prompts tell these paths apart.
 */
#include "workflow/model/Row.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// A shown transition at left 1000, top 2000 with its elements.
struct ShownTransition : DiagramNet
{
    // The base class is constructed before this member, so the workflow already exists when the
    // initializer adds the transition to it.
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"));

    ShownTransition()
    {
        // The controls must be in place before SetVisible(true), which raises ObjectVariableNotSet
        // on a transition that has none.
        Lay(*t);
        t->SetLeft(1000);
        t->SetTop(2000);
        t->SetVisible(true);
        t->Draw();
        // Setting up the node marks it dirty, so both flags are cleared here and a test sees just
        // the changes it makes itself.
        t->SetDirty(false);
        workflow->SetDirty(false);
    }
    // These accessors cast the node's controls to their fakes; a returned reference is good for as
    // long as the node keeps that control.
    FakeImage &image() { return fake<FakeImage>(t->Image); }
    FakeImage &in() { return fake<FakeImage>(t->InConnector); }
    FakeImage &out() { return fake<FakeImage>(t->OutConnector); }
    FakeLabel &caption() { return fake<FakeLabel>(t->CaptionLabel); }
};

TEST(TransitionDraw, PlacesThePictureTheCaptionAndTheConnectorsOnTheirSides)
{
    ShownTransition net;
    EXPECT_EQ(net.image().picture, QStringLiteral("Transition"));
    EXPECT_EQ(net.image().left, 1000);
    EXPECT_EQ(net.image().top, 2000);
    EXPECT_EQ(net.in().picture, QStringLiteral("InputLeft"));
    // The connector ends where the picture begins: 1000 less its width of 240 gives 760. On the
    // other side, the output connector starts at the picture's right edge, 1000 + 480 = 1480.
    EXPECT_EQ(net.in().left, 760);
    // Centred on the picture's height, then one unit lower: 2000 + (480 - 120) / 2 = 2180, drawn
    // at 2181.
    EXPECT_EQ(net.in().top, 2181);
    EXPECT_EQ(net.out().picture, QStringLiteral("OutputHorizontal"));
    EXPECT_EQ(net.out().left, 1480);
    EXPECT_EQ(net.out().top, 2181);
    EXPECT_EQ(net.caption().top, 1800);
    EXPECT_EQ(net.caption().left, 1000);
    EXPECT_FALSE(net.in().visible); // no arcs yet
    EXPECT_FALSE(net.out().visible);

    net.t->SetInputPosition(plxTop);
    // The fake is given the upright size by hand, because the positions are worked out from the
    // control's own width and height. The Draw below then uses the new sizes.
    net.in().width = 120; // the vertical picture
    net.in().height = 240;
    net.t->SetOutputPosition(plxBottom);
    net.out().width = 120;
    net.out().height = 240;
    net.t->Draw();
    EXPECT_EQ(net.in().picture, QStringLiteral("InputTop"));
    // Centred across the picture, here one unit to the left: 1000 + (480 - 120) / 2 = 1180, drawn
    // at 1179. The top is 2000 - 240 = 1760, so the connector stands on the picture's upper edge.
    EXPECT_EQ(net.in().left, 1179);
    EXPECT_EQ(net.in().top, 1760);
    EXPECT_EQ(net.out().picture, QStringLiteral("OutputVertical"));
    EXPECT_EQ(net.out().left, 1179);
    EXPECT_EQ(net.out().top, 2480);

    net.t->SetInputPosition(9); // no side: the connector stays as it was
    EXPECT_EQ(net.in().picture, QStringLiteral("InputTop"));
    EXPECT_EQ(net.in().top, 1760);
}

// While hidden, the setters still store their values but leave the controls alone, so the node and
// its picture may disagree: Left reads 3000 while the image stays at 1000.
TEST(TransitionDraw, AHiddenTransitionChangesNothingOnTheCanvas)
{
    ShownTransition net;
    net.t->SetVisible(false);
    net.t->SetEnabled(true);
    net.t->SetLeft(3000);
    net.t->SetInputPosition(plxRight);
    EXPECT_EQ(net.image().picture, QStringLiteral("Transition"));
    EXPECT_EQ(net.image().left, 1000);
    EXPECT_EQ(net.in().picture, QStringLiteral("InputLeft"));
    EXPECT_EQ(net.in().left, 760);
    EXPECT_EQ(net.t->Left(), 3000);
}

TEST(TransitionDraw, ShowsTheEnabledPictureAndKeepsTheOldOneForAMissingKey)
{
    ShownTransition net;
    net.t->SetEnabled(true);
    EXPECT_EQ(net.image().picture, QStringLiteral("TransitionEnabled"));
    // Going back to the disabled picture first makes the next check meaningful: if the missing key
    // is skipped, "Transition" must still be showing, not "TransitionEnabled".
    net.t->SetEnabled(false);
    net.t->EnabledImageKey = QStringLiteral("NoSuchPicture");
    net.t->SetLeft(2000);
    net.t->SetEnabled(true);
    EXPECT_EQ(net.image().picture, QStringLiteral("Transition"));
    EXPECT_EQ(net.image().left, 2000); // the rest of the drawing goes on
    // The connector follows the moved picture, 2000 - 240 = 1760, although the picture lookup
    // failed in the same drawing.
    EXPECT_EQ(net.in().left, 1760);
}

TEST(TransitionDraw, ShowsTheInputConnectorOnceAnArcComesInAndDrawsTheArc)
{
    ShownTransition net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    net.Lay(*p);
    // The arc ends at the transition, so it counts as incoming there and brings up the input
    // connector alone; the output connector stays hidden.
    const auto arc = net.workflow->CreateArc(p.get(), net.t.get(), plxInArc);
    net.Lay(*arc);
    p->SetVisible(true); // shows its arcs
    // The connector's visibility is brought up to date by drawing, so the transition is drawn
    // again after the arc has been added.
    net.t->Draw();
    EXPECT_TRUE(net.in().visible);
    EXPECT_FALSE(net.out().visible);
    // Collections count from 1, so this is the arc's first line; its second end point is the one
    // that meets the transition.
    const auto &line = fake<FakeLine>(arc->Vectors()->Item(1)->LineControl);
    EXPECT_EQ(line.x2, 760);  // the input connection point on the left
    // The connector's top of 2181 plus half its height of 120 gives 2241.
    EXPECT_EQ(line.y2, 2241); // the connector's middle
}

TEST(TransitionDraw, FitsALabelLoadedWithoutItsSizeAndKeepsTheRememberedSize)
{
    ShownTransition net;
    // The caption setter fits the label to the text and remembers the fitted width in
    // CaptionWidth.
    net.t->SetCaption(QStringLiteral("Begin"));
    const float fitted = net.caption().width;
    EXPECT_GT(fitted, 30);
    EXPECT_EQ(net.t->CaptionWidth, fitted);

    // A remembered size of zero means there is none, as for a label loaded without one. Draw then
    // fits the label again but leaves the zero in place, so drawing alone does not alter what the
    // node holds.
    net.t->CaptionWidth = 0;
    net.t->CaptionHeight = 0;
    // A width that is plainly wrong, so that the check below can pass only if Draw really fits the
    // label again.
    net.caption().width = 500;
    net.t->Draw();
    EXPECT_EQ(net.caption().width, fitted);
    EXPECT_EQ(net.t->CaptionWidth, 0);

    // A remembered size other than zero wins over fitting: the label takes 900 by 250 whatever its
    // text needs. The offset is added to the node's left, 1000 - 100 = 900.
    net.t->CaptionWidth = 900;
    net.t->CaptionHeight = 250;
    net.t->SetCaptionOffsetLeft(-100);
    net.t->Draw();
    EXPECT_EQ(net.caption().width, 900);
    EXPECT_EQ(net.caption().height, 250);
    EXPECT_EQ(net.caption().left, 900);
}

TEST(TransitionDraw, PutsTheRolesExpanderInTheCornerAndTheTreeUnderThePicture)
{
    ShownTransition net;
    auto expander = std::make_unique<FakeImage>(135, 135);
    auto tree = std::make_unique<FakeBox<CanvasBox>>();
    // The references are taken before the pointers are moved into the transition. Moving a
    // unique_ptr does not move the object it owns, so they stay good while the transition holds
    // the controls.
    FakeImage &e = *expander;
    FakeBox<CanvasBox> &r = *tree;
    net.t->RolesImage = std::move(expander);
    net.t->RolesList = std::move(tree);
    net.t->Draw();
    EXPECT_EQ(e.left, 1000);
    // The expander's lower edge lines up with the picture's: 2000 + 480 - 135 = 2345. The tree
    // starts right below, at 2480.
    EXPECT_EQ(e.top, 2345);
    // One Draw brings the control to the front exactly once, which keeps it above the picture it
    // overlaps.
    EXPECT_EQ(e.fronts, 1);
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.top, 2480);
    EXPECT_EQ(r.fronts, 1);
}

TEST(TransitionNode, SideAndPositionSettersMarkItDirtyAndSetTheDefaults)
{
    TestNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    t->SetDirty(false);
    t->SetInputPosition(plxRight); // hidden: stored only
    EXPECT_EQ(t->InputPosition(), plxRight);
    EXPECT_TRUE(t->Dirty());
    // The setter also makes the side the context's default, and transitions and places created
    // afterwards both start from it. Code that must not influence later nodes cannot use this
    // setter.
    EXPECT_EQ(net.context->DefaultInputPosition, plxRight);
    EXPECT_EQ(Transition(net.context).InputPosition(), plxRight);
    EXPECT_EQ(Place(net.context).InputPosition(), plxRight);

    for (const auto &set : std::vector<std::function<void()>>{
             [&] { t->SetOutputPosition(plxTop); }, [&] { t->SetTop(5); }, [&] { t->SetLeft(5); },
             [&] { t->SetCaptionOffsetTop(5); }, [&] { t->SetCaptionOffsetLeft(5); },
             [&] { t->SetCaption(QStringLiteral("C")); }}) {
        // Cleared before each setter, so that one which forgets to mark the node is not covered up
        // by the one before it.
        t->SetDirty(false);
        set();
        EXPECT_TRUE(t->Dirty());
    }
    t->SetDirty(false);
    // Being selected is a matter of display and leaves the node unmodified; the trigger type's
    // setter does not mark it either.
    t->SetSelected(true);
    t->SetTriggerType(plxAutomatic);
    EXPECT_FALSE(t->Dirty());
}

TEST(TransitionNode, VisibleShowsThePictureAndCaptionAndLeavesHiddenConnectorsHidden)
{
    ShownTransition net;
    // With no arcs this connector would be hidden. Forcing it on shows that hiding the transition
    // takes it along, and that showing the transition again does not bring it back.
    net.out().visible = true;
    net.t->SetVisible(false);
    EXPECT_FALSE(net.image().visible);
    EXPECT_FALSE(net.caption().visible);
    EXPECT_FALSE(net.out().visible);
    net.t->SetVisible(true);
    EXPECT_TRUE(net.image().visible);
    EXPECT_TRUE(net.caption().visible);
    EXPECT_FALSE(net.out().visible);
    EXPECT_FALSE(net.t->Dirty());

    const auto bare = net.AddTransition(QStringLiteral("Bare"));
    EXPECT_EQ(ErrorNumberOf([&] { bare->SetVisible(true); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    // The flag is stored before the missing control raises the error, so the node reads as visible
    // even though the call failed.
    EXPECT_TRUE(bare->Visible());
}

TEST(TransitionNode, SelectedFramesThePicture)
{
    ShownTransition net;
    net.t->SetSelected(true);
    EXPECT_EQ(net.image().border, 1);
    EXPECT_TRUE(net.t->Selected());
    net.t->SetSelected(false);
    EXPECT_EQ(net.image().border, 0);
    const auto bare = net.AddTransition(QStringLiteral("Bare"));
    bare->SetSelected(true); // no picture: only the flag
    EXPECT_TRUE(bare->Selected());
}

TEST(TransitionName, TheEmptyNameTakesTheNextFreeNumber)
{
    TestNet net;
    net.AddTransition(QStringLiteral("Transition"));
    net.AddTransition(QStringLiteral("Transition1"));
    const auto t = net.AddTransition(QStringLiteral("Transition3"));
    t->SetDirty(false);
    t->SetName(QString());
    // The names in use are "Transition", "Transition1" and the node's own "Transition3". The gap
    // at 2 is not filled and its own number is not given again, so the result is 4.
    EXPECT_EQ(t->Name(), QStringLiteral("Transition4"));
    EXPECT_TRUE(t->Dirty());

    TestNet other;
    other.AddTransition(QStringLiteral("Begin"));
    const auto step = other.AddTransition(QStringLiteral("Step"));
    step->SetName(QString());
    // When no transition carries the base name, it is used without a number.
    EXPECT_EQ(step->Name(), QStringLiteral("Transition"));
}

// A refused name leaves both the old name and the dirty flag as they were, and the user gets one
// prompt. An accepted name marks the node dirty even when it equals the current one.
TEST(TransitionName, AnotherTransitionsNameIsRefused)
{
    TestNet net;
    net.AddTransition(QStringLiteral("Buy"));
    const auto t = net.AddTransition(QStringLiteral("Sell"));
    t->SetDirty(false);
    t->SetName(QStringLiteral("Buy"));
    EXPECT_EQ(t->Name(), QStringLiteral("Sell"));
    EXPECT_FALSE(t->Dirty());
    // A fatal assertion, because the lines below index into the list and would run past its end if
    // no prompt had been recorded.
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(
        net.messages.Prompts.at(0).text,
        QStringLiteral("There is already another transition on this workflow with that name."));
    EXPECT_EQ(net.messages.Prompts.at(0).title, QStringLiteral("Plexaran"));

    t->SetName(QStringLiteral("Sell")); // its own name
    EXPECT_TRUE(t->Dirty());
    t->SetName(QStringLiteral("buy")); // names compare exactly
    EXPECT_EQ(t->Name(), QStringLiteral("buy"));
    EXPECT_EQ(net.messages.Prompts.size(), 1);

    Transition loose(net.context); // no workflow: any name
    loose.SetName(QStringLiteral("Buy"));
    EXPECT_EQ(loose.Name(), QStringLiteral("Buy"));
}

TEST(TransitionSheet, ListsItsItemsInOrderWithTheirOptions)
{
    TestNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    t->SetCaption(QStringLiteral("Cap"));
    t->ObjectClassName = QStringLiteral("DataSeries");
    t->SetOutputType(plxSelect);
    t->Tag = QStringLiteral("tag");
    const korvale::PropertyItems sheet = t->GetProperties();

    QStringList names;
    for (const auto &entry : sheet)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"Name", "Caption", "Description", "OutputType", "TriggerType",
                                  "ObjectClassName", "ObjectName", "InputPosition",
                                  "OutputPosition", "Tag"}));
    const auto &input = *sheet.Item(QStringLiteral("InputPosition"));
    EXPECT_EQ(input.DataType, 1);
    EXPECT_EQ(input.Description, QStringLiteral("Flowcharting input location."));
    // The current value is held as a qint16, while the options below hold qint32. Code that
    // matches the value to an option has to compare the numbers, not the variants' types.
    EXPECT_EQ(input.Value, QVariant::fromValue(qint16(plxLeft)));
    QStringList options;
    for (const auto &option : input.Options)
        options << option.key + QLatin1Char('=') + option.value->Value.toString();
    // The options follow the order in which they are offered, not their numeric order, so a list
    // index cannot serve as the value: the first option, Left, is 4.
    EXPECT_EQ(options, (QStringList{"Left=4", "Top=1", "Right=2", "Bottom=3"}));
    EXPECT_EQ(input.Options.Item(1)->Value.metaType(), QMetaType::fromType<qint32>());

    const auto &output = *sheet.Item(QStringLiteral("OutputType"));
    EXPECT_EQ(output.Value, QVariant::fromValue(qint32(plxSelect)));
    EXPECT_EQ(output.Options.Count(), 4);
    EXPECT_EQ(output.Options.KeyAt(4), QStringLiteral("Programmed"));
    EXPECT_EQ(sheet.Item(QStringLiteral("TriggerType"))->Options.KeyAt(2),
              QStringLiteral("Automatic"));
    EXPECT_EQ(sheet.Item(QStringLiteral("TriggerType"))->Description,
              QStringLiteral("Determines how transition is triggered"));
    EXPECT_TRUE(sheet.Item(QStringLiteral("ObjectClassName"))->ReadOnly);
    EXPECT_EQ(sheet.Item(QStringLiteral("ObjectClassName"))->Value.toString(),
              QStringLiteral("DataSeries"));
    EXPECT_FALSE(sheet.Item(QStringLiteral("Name"))->ReadOnly);
    EXPECT_EQ(sheet.Item(QStringLiteral("Description"))->DataType, 3);
    EXPECT_EQ(sheet.Item(QStringLiteral("Caption"))->Value.toString(), QStringLiteral("Cap"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Tag"))->Value.toString(), QStringLiteral("tag"));
    EXPECT_TRUE(sheet.Item(QStringLiteral("Tag"))->Description.isEmpty());
}

TEST(TransitionSheet, AnUnknownPropertyIsReportedAndStillMarksTheTransitionAndWorkflow)
{
    TestNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    t->SetDirty(false);
    t->SetProperty(QStringLiteral("Foo"), 1);
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts.at(0).text,
              QStringLiteral("Object doesn't have a property Foo."));
    // Marking happens even though nothing was stored, in contrast to a known property whose value
    // cannot be converted, which leaves both flags alone.
    EXPECT_TRUE(t->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());

    t->SetProperty(QStringLiteral("name"), QStringLiteral("Other")); // letter case counts
    EXPECT_EQ(t->Name(), QStringLiteral("T"));
    EXPECT_EQ(net.messages.Prompts.at(1).text,
              QStringLiteral("Object doesn't have a property name."));
}

TEST(TransitionSheet, SetPropertyAppliesThroughTheSettersAndReportsAFailure)
{
    DiagramNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    // Text that reads as a number is converted, so "3" gives plxDistribute just as the number
    // would.
    t->SetProperty(QStringLiteral("OutputType"), QStringLiteral("3"));
    t->SetProperty(QStringLiteral("TriggerType"), 2);
    t->SetProperty(QStringLiteral("InputPosition"), 3);
    // Action and Roles can be set by name although GetProperties does not list them.
    t->SetProperty(QStringLiteral("Action"), QStringLiteral("=Run"));
    t->SetProperty(QStringLiteral("Description"), QStringLiteral("Why"));
    auto roles = std::make_shared<RoleCollection>();
    t->SetProperty(QStringLiteral("Roles"), RolesToVariant(roles));
    EXPECT_EQ(t->OutputType(), plxDistribute);
    EXPECT_EQ(t->TriggerType(), plxAutomatic);
    EXPECT_EQ(t->InputPosition(), plxBottom);
    // The default has moved along with the node, which shows that SetProperty calls the setter and
    // does not write the field.
    EXPECT_EQ(net.context->DefaultInputPosition, plxBottom);
    EXPECT_EQ(t->Action, QStringLiteral("=Run"));
    EXPECT_EQ(t->Description, QStringLiteral("Why"));
    EXPECT_EQ(t->Roles, roles);
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    // Both flags are cleared so that the two failing calls below can be seen to leave them alone.
    net.workflow->SetDirty(false);
    t->SetDirty(false);
    t->SetProperty(QStringLiteral("OutputType"), QStringLiteral("many"));
    t->SetProperty(QStringLiteral("Roles"), QStringLiteral("not a collection"));
    // Failures end as prompts and not as errors thrown to the caller, and the old values stay: the
    // text "many" is no number, and a string is no role collection.
    ASSERT_EQ(net.messages.Prompts.size(), 2);
    EXPECT_EQ(net.messages.Prompts.at(0).text, QStringLiteral("Type mismatch"));
    EXPECT_EQ(net.messages.Prompts.at(1).text, QStringLiteral("Object required"));
    EXPECT_EQ(t->OutputType(), plxDistribute);
    EXPECT_EQ(t->Roles, roles);
    EXPECT_FALSE(t->Dirty());
    EXPECT_FALSE(net.workflow->Dirty());

    Transition loose(net.context);
    loose.Workflow = nullptr;
    loose.SetProperty(QStringLiteral("Tag"), QStringLiteral("x"));
    // The value is stored first and the workflow is marked afterwards, so the missing workflow is
    // reported but the new tag stays.
    EXPECT_EQ(loose.Tag, QStringLiteral("x"));
    EXPECT_EQ(net.messages.Prompts.at(2).text,
              QStringLiteral("Object variable or With block variable not set"));
}

TEST(TransitionSheet, SetPropertiesStoresTheDirectNamesWithoutTheirRules)
{
    ShownTransition net;
    net.AddTransition(QStringLiteral("Taken"));
    const float labelWidth = net.caption().width;
    korvale::PropertyItems items;
    korvale::AddPropertyItem(items, QStringLiteral("Name"), 0, QStringLiteral("Taken"));
    korvale::AddPropertyItem(items, QStringLiteral("Caption"), 0, QStringLiteral("A long caption"));
    korvale::AddPropertyItem(items, QStringLiteral("InputPosition"), 1, 2);
    korvale::AddPropertyItem(items, QStringLiteral("TriggerType"), 1, 4);
    net.t->SetProperties(items);
    // A direct name skips the check for duplicates, so two transitions now share "Taken". In the
    // same way the caption does not reach the label, the side does not become the default, and the
    // node is not marked dirty.
    EXPECT_EQ(net.t->Name(), QStringLiteral("Taken"));
    EXPECT_EQ(net.t->Caption(), QStringLiteral("A long caption"));
    EXPECT_EQ(net.t->InputPosition(), plxRight);
    EXPECT_EQ(net.t->TriggerType(), plxTimed);
    EXPECT_EQ(net.context->DefaultInputPosition, plxLeft);
    EXPECT_EQ(net.caption().caption, QString());
    EXPECT_EQ(net.caption().width, labelWidth);
    EXPECT_EQ(net.in().picture, QStringLiteral("InputLeft"));
    EXPECT_FALSE(net.t->Dirty());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    korvale::PropertyItems more;
    korvale::AddPropertyItem(more, QStringLiteral("Tag"), 0, QStringLiteral("t"));
    // This direct name is converted outside SetProperty, so the mismatch reaches the caller as an
    // error. Items are applied in order: Tag before it stays set, and Action after it is not
    // reached.
    korvale::AddPropertyItem(more, QStringLiteral("OutputPosition"), 1, QStringLiteral("left"));
    korvale::AddPropertyItem(more, QStringLiteral("Action"), 0, QStringLiteral("never"));
    EXPECT_EQ(ErrorNumberOf([&] { net.t->SetProperties(more); }),
              korvale::ErrorNumber::TypeMismatch);
    EXPECT_EQ(net.t->Tag, QStringLiteral("t")); // through SetProperty: dirty
    EXPECT_TRUE(net.t->Dirty());
    EXPECT_TRUE(net.t->Action.isEmpty());
}

TEST(TransitionClone, CopiesTheNodeAndSharesTheObjectAndRoles)
{
    DiagramNet net;
    net.diagram.x = 77;
    const auto t = net.AddTransition(QStringLiteral("T"));
    t->SetCaption(QStringLiteral("Cap"));
    t->CaptionHeight = 195;
    t->CaptionWidth = 600;
    t->SetCaptionOffsetTop(-250);
    t->SetCaptionOffsetLeft(30);
    const auto subflow = std::make_shared<Workflow>(net.context);
    t->SetObject(subflow);
    t->ObjectClassName = QStringLiteral("Strategy");
    t->ObjectName = QStringLiteral("Trend");
    t->EnabledImageKey = QStringLiteral("Go");
    t->DisabledImageKey = QStringLiteral("Stop");
    t->SetLeft(1500);
    t->SetTop(900);
    t->Tag = QStringLiteral("tag");
    t->Duration = 2.5;
    t->DurationStdDev = 0.5;
    t->SetInputPosition(plxTop);
    t->SetOutputPosition(plxBottom);
    t->SetOutputType(plxProgrammed);
    t->SetTriggerType(plxMessage);
    t->SubflowId = 12;
    t->Action = QStringLiteral("=Go");
    t->Roles = std::make_shared<RoleCollection>();
    t->Description = QStringLiteral("not copied");
    t->RecId = 40;
    t->ComputationLevel = 3;
    // The setters above have already moved the defaults to top and bottom. Putting them back to
    // other values lets the checks below show that Clone moves them again, because it goes through
    // the setters.
    net.context->DefaultInputPosition = plxLeft;
    net.context->DefaultOutputPosition = plxRight;

    const auto copy = t->Clone();
    EXPECT_EQ(copy->Caption(), QStringLiteral("Cap"));
    EXPECT_EQ(copy->CaptionHeight, 195);
    EXPECT_EQ(copy->CaptionWidth, 600);
    EXPECT_EQ(copy->CaptionOffsetTop(), -250);
    EXPECT_EQ(copy->CaptionOffsetLeft(), 30);
    // The pointer is shared, not the contents copied: a change to the embedded workflow shows in
    // both transitions. The same holds for the roles.
    EXPECT_EQ(copy->Object(), subflow);
    EXPECT_EQ(copy->ObjectClassName, QStringLiteral("Strategy"));
    EXPECT_EQ(copy->ObjectName, QStringLiteral("Trend"));
    EXPECT_EQ(copy->EnabledImageKey, QStringLiteral("Go"));
    EXPECT_EQ(copy->DisabledImageKey, QStringLiteral("Stop"));
    EXPECT_EQ(copy->Left(), 1500);
    EXPECT_EQ(copy->Top(), 900);
    EXPECT_EQ(copy->Tag, QStringLiteral("tag"));
    EXPECT_EQ(copy->Duration, 2.5);
    EXPECT_EQ(copy->DurationStdDev, 0.5);
    EXPECT_EQ(copy->InputPosition(), plxTop);
    EXPECT_EQ(copy->OutputPosition(), plxBottom);
    EXPECT_EQ(net.context->DefaultInputPosition, plxTop);
    EXPECT_EQ(net.context->DefaultOutputPosition, plxBottom);
    EXPECT_EQ(copy->OutputType(), plxProgrammed);
    EXPECT_EQ(copy->TriggerType(), plxMessage);
    EXPECT_EQ(copy->SubflowId, 12);
    EXPECT_EQ(copy->Action, QStringLiteral("=Go"));
    EXPECT_EQ(copy->Roles, t->Roles);
    EXPECT_TRUE(copy->Dirty());
    // What identifies the original (name, key and record id) is left blank, so the copy cannot be
    // mistaken for the same record. The caller has to name it.
    EXPECT_EQ(copy->Name(), QString());
    EXPECT_EQ(copy->Key, QString());
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_EQ(copy->Description, QString());
    EXPECT_EQ(copy->ComputationLevel, 0);
    EXPECT_FALSE(copy->Visible());
    EXPECT_EQ(copy->Workflow.data(), net.workflow.get());
    // The copy refers to the workflow but is not in its collection, so the count is still that of
    // the original alone.
    EXPECT_EQ(net.workflow->Transitions.Count(), 1); // the caller files it
}

// A row of table Transition as the loader reads it.
QVariantMap transitionRow()
{
    // Empty columns are given as typed nulls and not left out, because the loader tells the two
    // apart: a null may have a rule of its own, while a missing column raises ColumnNotFound.
    return {{"Id", 7},
            {"WorkflowId", 2},
            {"Name", "Buy"},
            {"Caption", "Buy now"},
            {"Description", QVariant(QMetaType::fromType<QString>())},
            {"Action", "=Macro.Run"},
            {"SubflowId", 0},
            {"ObjectClassName", "Macro"},
            {"ObjectName", QVariant(QMetaType::fromType<QString>())},
            {"OutputType", 4},
            {"TriggerType", 2},
            {"Duration", 1.5},
            {"DurationStdDev", 0.25},
            {"CtlTop", 1200.5},
            {"CtlLeft", 800},
            {"InputPosition", 1},
            {"OutputPosition", 3},
            {"CaptionOffsetTop", -180},
            {"CaptionOffsetLeft", 12},
            {"CaptionHeight", 195},
            {"CaptionWidth", 720},
            {"EnabledImageKey", "TransitionEnabled"},
            {"DisabledImageKey", "Transition"}};
}

// Loading is not an edit: the fields are written without the setters, so the node stays unmodified
// and the context's default side stays left although the row says top. Tag has no column in the
// row and keeps its value.
TEST(TransitionAssignValues, ReadsTheRowStraightIntoTheFields)
{
    DiagramNet net;
    const auto t = net.AddTransition(QStringLiteral("Old"));
    t->SetDirty(false);
    t->Tag = QStringLiteral("kept");
    t->AssignValues(RowValues(transitionRow()));
    EXPECT_EQ(t->RecId, 7);
    EXPECT_EQ(t->Name(), QStringLiteral("Buy"));
    EXPECT_EQ(t->Caption(), QStringLiteral("Buy now"));
    EXPECT_EQ(t->Description, QString());
    EXPECT_EQ(t->Action, QStringLiteral("=Macro.Run"));
    EXPECT_EQ(t->ObjectClassName, QStringLiteral("Macro"));
    EXPECT_EQ(t->ObjectName, QString());
    EXPECT_EQ(t->OutputType(), plxProgrammed);
    EXPECT_EQ(t->TriggerType(), plxAutomatic);
    EXPECT_EQ(t->Duration, 1.5);
    EXPECT_EQ(t->DurationStdDev, 0.25);
    EXPECT_EQ(t->Top(), 1200.5f);
    EXPECT_EQ(t->Left(), 800);
    EXPECT_EQ(t->InputPosition(), plxTop);
    EXPECT_EQ(t->OutputPosition(), plxBottom);
    EXPECT_EQ(t->CaptionOffsetTop(), -180);
    EXPECT_EQ(t->CaptionOffsetLeft(), 12);
    EXPECT_EQ(t->CaptionHeight, 195);
    EXPECT_EQ(t->CaptionWidth, 720);
    EXPECT_EQ(t->Tag, QStringLiteral("kept"));
    EXPECT_FALSE(t->Dirty());
    EXPECT_EQ(net.context->DefaultInputPosition, plxLeft);
    EXPECT_EQ(t->Object(), nullptr);
    // A SubflowId of 0 means no embedded workflow, so the diagram is not asked for one.
    EXPECT_TRUE(net.diagram.reads.isEmpty());
}

TEST(TransitionAssignValues, NullsTakeTheirRules)
{
    DiagramNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    t->CaptionHeight = 11;
    t->CaptionWidth = 22;
    QVariantMap row = transitionRow();
    row["Caption"] = QVariant(QMetaType::fromType<QString>());
    row["CaptionHeight"] = QVariant(QMetaType::fromType<float>());
    t->AssignValues(RowValues(row));
    // A null caption falls back to the row's name.
    EXPECT_EQ(t->Caption(), QStringLiteral("Buy"));
    // The null height decides for the pair: both sizes keep their old values, so the row's width
    // of 720 is passed over.
    EXPECT_EQ(t->CaptionHeight, 11);
    EXPECT_EQ(t->CaptionWidth, 22); // not read although the row has one

    row["TriggerType"] = QVariant(QMetaType::fromType<int>());
    row["Name"] = "Sell";
    EXPECT_EQ(ErrorNumberOf([&] { t->AssignValues(RowValues(row)); }),
              korvale::ErrorNumber::InvalidUseOfNull);
    // A failed load is not rolled back. Columns read before the failing one have already changed
    // the node, so a caller that catches the error holds a partly loaded transition.
    EXPECT_EQ(t->Name(), QStringLiteral("Sell")); // read before the failing column
    row.remove("CtlLeft");
    // A valid value again, so that the missing column is what raises the error this time.
    row["TriggerType"] = 1;
    EXPECT_EQ(ErrorNumberOf([&] { t->AssignValues(RowValues(row)); }),
              korvale::ErrorNumber::ColumnNotFound);
}

TEST(TransitionAssignValues, ASubflowIdLoadsTheEmbeddedWorkflowThroughTheDiagram)
{
    DiagramNet net;
    const auto subflow = std::make_shared<Workflow>(net.context);
    net.diagram.stored.insert(31, subflow);
    const auto t = net.AddTransition(QStringLiteral("T"));
    QVariantMap row = transitionRow();
    row["SubflowId"] = 31;
    t->AssignValues(RowValues(row));
    // The diagram is asked once, with the id from the row, and the workflow it returns becomes the
    // transition's object itself, not a copy.
    EXPECT_EQ(net.diagram.reads, QList<qint32>{31});
    EXPECT_EQ(t->Object(), subflow);
}

TEST(TransitionAssignValues, ASubflowIdWithoutADiagramOrALoadRaisesObjectNotSet)
{
    TestNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    QVariantMap row = transitionRow();
    row["SubflowId"] = 31;
    EXPECT_EQ(ErrorNumberOf([&] { t->AssignValues(RowValues(row)); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    // The id is stored before the load is tried, so after the error the transition has a SubflowId
    // of 31 without the workflow that belongs to it.
    EXPECT_EQ(t->SubflowId, 31);
}

} // namespace
