/*
 * Checks the property sheet of the diagram control in both directions. GetProperties turns the
 * attached workflow and the control's colour into a list of items, and SetProperty writes a value
 * back by the item's name. Errors take two ways: the direct setters throw, while SetProperty shows
 * a message, which the dialog double of the base fixture records. The fixture builds its net but
 * does not attach it, so a test can change the net first and then call Attach.
 */
#include "core/PropertyEditors.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QComboBox>
#include <QSignalSpy>

namespace plxr::testing {
namespace {

// Start -> T -> Middle -> U -> End, and a loose place with no arcs.
class SheetTest : public ControlTest
{
protected:
    // Leaves the net unattached on purpose: several tests add arcs, set flags or remove a place
    // before Attach, and one needs the control without a workflow.
    SheetTest()
    {
        Join(*start, *t);
        Join(*t, *middle);
        Join(*middle, *u);
        Join(*u, *end);
        net->StartPlace = start;
        net->SetEndPlace(end);
    }

    // Names in the order of the sheet, so a comparison also fails when items change places.
    QStringList Names(const korvale::PropertyItems &sheet)
    {
        QStringList names;
        for (const auto &entry : sheet)
            names << entry.key;
        return names;
    }
    // Pairs what the user reads with the value behind it, in the order offered.
    QList<std::pair<QString, QVariant>> Options(const korvale::PropertyItem &item)
    {
        QList<std::pair<QString, QVariant>> options;
        for (const auto &entry : item.Options)
            options.append({entry.value->Prompt, entry.value->Value});
        return options;
    }

    std::shared_ptr<Place> start = AddPlace(QStringLiteral("Start"), 300, 1500);
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"), 1500, 1500);
    std::shared_ptr<Place> middle = AddPlace(QStringLiteral("Middle"), 2700, 1500);
    std::shared_ptr<Transition> u = AddTransition(QStringLiteral("U"), 3900, 1500);
    std::shared_ptr<Place> end = AddPlace(QStringLiteral("End"), 5100, 1500);
    // Has neither input nor output arcs, so it can serve both as a start and as an end place.
    std::shared_ptr<Place> loose = AddPlace(QStringLiteral("Loose"), 300, 3000);
};

TEST_F(SheetTest, WithoutAWorkflowThereIsNoSheetAndTheNameIsEmpty)
{
    // No workflow gives a null sheet and not an empty one, so a caller has to check before using
    // it.
    EXPECT_EQ(control->GetProperties(), nullptr);
    EXPECT_EQ(control->Name(), "");
    Attach();
    EXPECT_EQ(control->Name(), "Plexaran");
    // Detaching brings back the state from before, with the grey canvas in addition.
    control->SetWorkflow(nullptr);
    EXPECT_EQ(control->GetProperties(), nullptr);
    EXPECT_EQ(Canvas().BackColor(), 0xC0C0C0);
}

TEST_F(SheetTest, ListsItsItemsInOrderWithTheCaseSettingsOnlyWhileCaseTestingIsEnabled)
{
    Attach();
    EXPECT_EQ(Names(*control->GetProperties()),
              (QStringList{"StartPlace", "EndPlace", "BackColor", "ShowGuards", "ShowWeights"}));
    // Read when a sheet is made: the next GetProperties has the two case settings, between
    // BackColor and ShowGuards, without attaching again.
    control->CaseTestingEnabled = true;
    const auto sheet = control->GetProperties();
    EXPECT_EQ(Names(*sheet), (QStringList{"StartPlace", "EndPlace", "BackColor", "KeepHistory",
                                          "CaseTracking", "ShowGuards", "ShowWeights"}));

    // A reference into the sheet, which therefore has to be kept in a variable while the items are
    // read.
    const auto &keep = *sheet->Item(QStringLiteral("KeepHistory"));
    EXPECT_EQ(keep.DataType, 7);
    EXPECT_EQ(keep.Description, "Determines whether a detailed case hisory is kept.");
    EXPECT_EQ(Options(keep),
              (QList<std::pair<QString, QVariant>>{{"True", true}, {"False", false}}));
    const auto &tracking = *sheet->Item(QStringLiteral("CaseTracking"));
    EXPECT_EQ(tracking.Description, "Turns token tracking on or off.");
    // The values are plain booleans as for KeepHistory; only the prompts differ, On and Off
    // instead of True and False.
    EXPECT_EQ(Options(tracking),
              (QList<std::pair<QString, QVariant>>{{"On", true}, {"Off", false}}));
}

TEST_F(SheetTest, ItemsCarryTheirTypesDescriptionsValuesAndThePlacesACaseCanStartOrEndAt)
{
    // Only this flag is set, so the two flags can be told apart at the end: guards read true and
    // weights false.
    net->ShowGuards = true;
    Attach();
    control->SetBackColor(0x123456);
    const auto sheet = control->GetProperties();

    const auto &startItem = *sheet->Item(QStringLiteral("StartPlace"));
    EXPECT_EQ(startItem.DataType, 0);
    EXPECT_EQ(startItem.Description, "Name of the starting place");
    EXPECT_EQ(startItem.Value.toString(), "Start");
    EXPECT_TRUE(startItem.Caption.isEmpty());
    // Places without input arcs, each valued with its name.
    EXPECT_EQ(Options(startItem),
              (QList<std::pair<QString, QVariant>>{{"Start", "Start"}, {"Loose", "Loose"}}));

    const auto &endItem = *sheet->Item(QStringLiteral("EndPlace"));
    EXPECT_EQ(endItem.Description, "Name of the ending place");
    EXPECT_EQ(endItem.Value.toString(), "End");
    // The counterpart of the start list: places without output arcs. End has none because the
    // chain stops there, and Loose has no arcs at all.
    EXPECT_EQ(Options(endItem),
              (QList<std::pair<QString, QVariant>>{{"End", "End"}, {"Loose", "Loose"}}));

    const auto &back = *sheet->Item(QStringLiteral("BackColor"));
    EXPECT_EQ(back.DataType, 17);
    EXPECT_EQ(back.Description, "Chart's background color.");
    // The colour comes from the control, where it was set after attaching.
    EXPECT_EQ(back.Value.toInt(), 0x123456);

    const auto &guards = *sheet->Item(QStringLiteral("ShowGuards"));
    EXPECT_EQ(guards.DataType, 7);
    EXPECT_EQ(guards.Description, "Determines if arc guards are displayed.");
    EXPECT_TRUE(guards.Value.toBool());
    EXPECT_EQ(sheet->Item(QStringLiteral("ShowWeights"))->Description,
              "Determines if arc weights are displayed.");
    EXPECT_FALSE(sheet->Item(QStringLiteral("ShowWeights"))->Value.toBool());
}

// The property dialog's list shows the current start and end place, and picking another
// place there makes it the start or end place.
TEST_F(SheetTest, PickingAPlaceInTheStartOrEndListTakesThatPlace)
{
    Attach();
    const auto sheet = control->GetProperties();
    for (const char *name : {"StartPlace", "EndPlace"}) {
        const auto item = sheet->Item(QString::fromLatin1(name));
        korvale::ChoicePropertyEditor editor(item);
        // Loads the current value into the list first, so that the combo box shows Start or End
        // before another place is picked.
        editor.ShowValue(item->Value);
        EXPECT_EQ(editor.Combo->currentText(), item->Value.toString()) << name;
        QSignalSpy edited(&editor, &korvale::PropertyEditor::Edited);
        // QComboBox emits activated for a choice made by the user, not for one made in code, so
        // the test emits it itself with the index of Loose.
        emit editor.Combo->activated(editor.Combo->findText(QStringLiteral("Loose")));
        ASSERT_EQ(edited.size(), 1) << name;
        // Passes on what the editor reported instead of the text Loose, so the value of the option
        // has to be one that SetProperty understands.
        control->SetProperty(item->Name, edited.at(0).at(0));
    }
    EXPECT_EQ(net->StartPlace, loose);
    EXPECT_EQ(net->EndPlace(), loose);
}

TEST_F(SheetTest, AWorkflowWithoutFreePlacesOffersNoStartOrEndOptions)
{
    net->Places.Remove(loose->Key);
    // An arc out of End and one into Start close the chain. With Loose removed, every place left
    // has both an input and an output arc, and neither list has anything to offer.
    Join(*end, *t);
    Join(*u, *start);
    Attach();
    const auto sheet = control->GetProperties();
    EXPECT_TRUE(sheet->Item(QStringLiteral("StartPlace"))->Options.IsEmpty());
    EXPECT_TRUE(sheet->Item(QStringLiteral("EndPlace"))->Options.IsEmpty());
}

TEST_F(SheetTest, SetPropertyAppliesEachNameToTheWorkflowAndMarksItChanged)
{
    Attach();
    struct Case
    {
        const char *name;
        QVariant value;
        // A function and not a value, because the state of the net has to be read after the
        // property is set.
        std::function<bool()> applied;
    };
    // The values come in different forms on purpose: the text "True" has to work as a boolean and
    // the number 2 as the run style plxHidden. RunStyle can be set by name although the sheet does
    // not list it.
    const QList<Case> cases{
        {"StartPlace", "Loose", [&] { return net->StartPlace == loose; }},
        {"EndPlace", "Loose", [&] { return net->EndPlace() == loose; }},
        {"KeepHistory", true, [&] { return net->KeepHistory; }},
        {"CaseTracking", "True", [&] { return net->CaseTracking; }},
        {"RunStyle", 2, [&] { return net->RunStyle == plxHidden; }},
        {"ShowGuards", true, [&] { return net->ShowGuards && control->ShowGuards(); }},
        {"ShowWeights", true, [&] { return net->ShowWeights && control->ShowWeights(); }},
    };
    for (const Case &c : cases) {
        // Takes off the mark left by the case before, so each property has to mark the net by
        // itself.
        net->SetDirty(false);
        control->SetProperty(QString::fromLatin1(c.name), c.value);
        EXPECT_TRUE(c.applied()) << c.name;
        EXPECT_TRUE(net->Dirty()) << c.name;
    }
    // A failure in SetProperty would appear as a message and not as an exception, so the absence
    // of prompts is checked as well.
    EXPECT_TRUE(messages.Prompts.isEmpty());
}

TEST_F(SheetTest, AStartOrEndPlaceNameThatNamesNoPlaceClearsIt)
{
    Attach();
    control->SetProperty(QStringLiteral("StartPlace"), QStringLiteral("Nowhere"));
    // Differs from the name Start only in its first letter: place names are compared with case, so
    // this finds no place.
    control->SetProperty(QStringLiteral("EndPlace"), QStringLiteral("start"));
    // The net had both places set by the fixture. An unknown name is not ignored but takes the old
    // place away.
    EXPECT_EQ(net->StartPlace, nullptr);
    EXPECT_EQ(net->EndPlace(), nullptr);
}

TEST_F(SheetTest, NamesCompareExactlyAndUnknownNamesDoNothing)
{
    Attach();
    net->SetDirty(false);
    QSignalSpy changes(control.get(), &Plexaran::DirtyChange);
    // Property names are compared with case too. Unlike an unknown place name, an unknown property
    // name changes nothing and shows no message.
    control->SetProperty(QStringLiteral("showweights"), true);
    control->SetProperty(QStringLiteral("Colour"), 5);
    EXPECT_FALSE(net->ShowWeights);
    EXPECT_FALSE(net->Dirty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(messages.Prompts.isEmpty());
}

TEST_F(SheetTest, BackColorMarksTheControlChangedTwice)
{
    Attach();
    // Created after Attach, so only the signals caused by the new colour are counted.
    QSignalSpy changes(control.get(), &Plexaran::DirtyChange);
    control->SetProperty(QStringLiteral("BackColor"), 0xFF);
    EXPECT_EQ(control->BackColor(), 0xFF);
    // One new colour gives two signals, both with true, so a listener must be able to take the
    // same state twice in a row.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_TRUE(changes[1][0].toBool());
}

TEST_F(SheetTest, ShowingWeightsAlreadyShownNeitherMarksNorRedraws)
{
    net->ShowWeights = true;
    Attach();
    const auto arc = net->Arcs.Item(1);
    // Hidden by hand as a trace: a redraw would show the label again, so its staying hidden proves
    // that none took place.
    arc->WeightLabel->SetVisible(false);
    control->SetProperty(QStringLiteral("ShowWeights"), true);
    EXPECT_FALSE(net->Dirty());
    EXPECT_FALSE(arc->WeightLabel->Visible());
}

TEST_F(SheetTest, ShowingWeightsAndGuardsRedrawsEveryArcsLabels)
{
    const auto guarded = net->Arcs.Item(2);
    // The guard goes on one arc only, the one from T to Middle, so that the other arcs show what
    // happens without a guard.
    guarded->SetGuard(QStringLiteral("Up"));
    Attach();
    for (const auto &entry : net->Arcs) {
        EXPECT_FALSE(entry.value->WeightLabel->Visible());
        EXPECT_FALSE(entry.value->CaptionLabel->Visible());
    }
    // The setters act on the labels at once; there is no second Attach in between.
    control->SetShowWeights(true);
    control->SetShowGuards(true);
    for (const auto &entry : net->Arcs) {
        EXPECT_TRUE(entry.value->WeightLabel->Visible()) << entry.key.toStdString();
        // Showing guards does not make every caption visible: an arc without a guard keeps its
        // label hidden, while the weight shows on each arc.
        EXPECT_EQ(entry.value->CaptionLabel->Visible(), entry.value == guarded);
    }
    EXPECT_EQ(guarded->CaptionLabel->Caption(), "[Up]");
    control->SetShowGuards(false);
    EXPECT_FALSE(guarded->CaptionLabel->Visible());
}

TEST_F(SheetTest, WithoutAWorkflowTheFlagsReadFalseAndSettingOneFails)
{
    EXPECT_FALSE(control->ShowGuards());
    EXPECT_FALSE(control->ShowWeights());
    // The setter has no workflow to write to and raises error 91. FAIL stands behind the call and
    // is reached only if nothing is thrown.
    try {
        control->SetShowGuards(true);
        FAIL() << "no error";
    } catch (const korvale::Error &e) {
        EXPECT_EQ(e.Number, 91);
    }
    // The same lack of a workflow through SetProperty: the error is caught there and shown, one
    // prompt for each of the two calls.
    control->SetProperty(QStringLiteral("ShowWeights"), true);
    control->SetProperty(QStringLiteral("StartPlace"), QStringLiteral("Start"));
    ASSERT_EQ(messages.Prompts.size(), 2);
    EXPECT_EQ(messages.Prompts[0].text, "Object variable or With block variable not set");
    EXPECT_EQ(messages.Prompts[0].title, "Plexaran");
    EXPECT_EQ(messages.Prompts[0].style, 0);
}

TEST_F(SheetTest, SetPropertiesAppliesEveryItemInOrder)
{
    Attach();
    korvale::PropertyItems items;
    korvale::AddPropertyItem(items, QStringLiteral("StartPlace"), 0, QStringLiteral("Loose"));
    korvale::AddPropertyItem(items, QStringLiteral("ShowGuards"), 7, true);
    control->SetProperties(items);
    EXPECT_EQ(net->StartPlace, loose);
    EXPECT_TRUE(net->ShowGuards);
    net->SetDirty(false);
    // An empty list is allowed and leaves the net unmarked.
    control->SetProperties(korvale::PropertyItems());
    EXPECT_FALSE(net->Dirty());
}

TEST_F(SheetTest, AValueThatDoesNotConvertIsShownAndChangesNothing)
{
    Attach();
    net->SetDirty(false);
    // The text "True" converts to a boolean and this one does not. The conversion fails before
    // anything is written, so the old value stays and the net is not marked.
    control->SetProperty(QStringLiteral("KeepHistory"), QStringLiteral("perhaps"));
    EXPECT_FALSE(net->KeepHistory);
    EXPECT_FALSE(net->Dirty());
    // The user gets a single message, and no exception reaches the caller.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0], "Type mismatch");
}

} // namespace
} // namespace plxr::testing
