/*
 * Checks what follows when an element of the diagram becomes current: the selection, the marks on
 * nodes and arcs, the focus frame and the menu rules. The current element and the selection are
 * separate. SetCurrentControl replaces or clears the first while objects selected earlier stay
 * marked, and the selection is emptied by SetSelection with null or by attaching a workflow. Menu
 * rules are read from the menus' rule table, so no popup needs to open.
 */
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QSignalSpy>

namespace plxr::testing {
namespace {

// P -> T -> Q, the second arc bent twice.
class SelectionTest : public ControlTest
{
protected:
    SelectionTest()
    {
        Join(*p, *t);
        // Joined second, so the straight arc is item 1 of the net's arcs. The two bends give this
        // one three segments.
        bent = Join(*t, *q);
        Bend(*bent, {3000, 2000}, {4000, 2500});
        Attach();
    }

    bool Rule(const char *item) const
    {
        return control->Menus().RuleEnabled(QString::fromLatin1(item));
    }
    DiagramElement *Picture(Node &node) const
    {
        return static_cast<ImageElement *>(node.Image.get());
    }
    DiagramElement *Line(const Arc &arc, int segment) const
    {
        // Segments count from 1; on the bent arc, 2 is the one between the two elbows.
        return static_cast<LineElement *>(arc.Vectors()->Item(segment)->LineControl.get());
    }

    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"), 600, 600);
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"), 1800, 600);
    std::shared_ptr<Place> q = AddPlace(QStringLiteral("Q"), 6000, 600);
    std::shared_ptr<Arc> bent;
};

TEST_F(SelectionTest, SelectingANodePictureAddsItOnceAndReportsItEachTime)
{
    const auto selected = Record(*control, &Plexaran::Selected);
    control->SetCurrentControl(Picture(*p));
    EXPECT_EQ(control->CurrentControl(), Picture(*p));
    ASSERT_EQ(control->Selection()->Count(), 1);
    // The selection is keyed by the object's key, not by its name "P".
    EXPECT_EQ(control->Selection()->Item(QStringLiteral("Place1")), p);
    EXPECT_TRUE(p->Selected());
    EXPECT_EQ(p->Image->BorderStyle(), 1);
    control->SetCurrentControl(Picture(*p));
    EXPECT_EQ(control->Selection()->Count(), 1);
    ASSERT_EQ(selected->size(), 2);
    EXPECT_EQ(std::get<0>(selected->at(1)), p.get());
    EXPECT_TRUE(Rule("mnuInsertArc"));
    EXPECT_FALSE(Rule("mnuInsertElbow"));
    // A node is marked by its own border, not by the frame. isVisibleTo answers for the frame
    // itself, whether or not the control is on the screen.
    EXPECT_FALSE(control->FocusFrame()->isVisibleTo(control.get()));
}

TEST_F(SelectionTest, TheTemplateLineLeavesNoCurrentElementAndOnlyDisablesInsertArc)
{
    control->SetCurrentControl(Picture(*t));
    // Read beforehand because the template line must leave this rule as it was, whichever value it
    // had.
    const bool elbow = Rule("mnuInsertElbow");
    const auto selected = Record(*control, &Plexaran::Selected);
    control->SetCurrentControl(Canvas().ctlLine.Item(0));
    EXPECT_EQ(control->CurrentControl(), nullptr);
    EXPECT_FALSE(Rule("mnuInsertArc"));
    EXPECT_EQ(Rule("mnuInsertElbow"), elbow);
    ASSERT_EQ(selected->size(), 1);
    // Selected is raised even so, with null for the object.
    EXPECT_EQ(std::get<0>(selected->at(0)), nullptr);
}

TEST_F(SelectionTest, ASegmentOfABentArcOffersBothElbowCommandsAndShowsItsArcFocused)
{
    control->SetCurrentControl(Line(*bent, 2));
    EXPECT_TRUE(Rule("mnuInsertElbow"));
    EXPECT_TRUE(Rule("mnuRemoveElbow"));
    EXPECT_FALSE(Rule("mnuInsertArc"));
    // The middle segment was made current, yet segment 1 is thickened too: focus belongs to the
    // whole arc, and its elbows show with it.
    EXPECT_EQ(bent->Vectors()->Item(1)->LineControl->BorderWidth(), 2);
    EXPECT_TRUE(net->Elbows.Item(1)->Visible());
    EXPECT_EQ(control->Selection()->Count(), 1);
    EXPECT_TRUE(bent->Selected());

    const auto straight = net->Arcs.Item(1);
    control->SetCurrentControl(Line(*straight, 1));
    EXPECT_TRUE(Rule("mnuInsertElbow"));
    // The straight arc can take an elbow but has none to remove.
    EXPECT_FALSE(Rule("mnuRemoveElbow"));
    // The bent arc lost the focus but stays selected.
    EXPECT_EQ(bent->Vectors()->Item(1)->LineControl->BorderWidth(), 1);
    EXPECT_TRUE(bent->Selected());
}

TEST_F(SelectionTest, ACaptionIsFramedInDesignModeOnly)
{
    auto *caption = static_cast<LabelElement *>(p->CaptionLabel.get());
    control->SetUseMode(plxTest);
    const auto selected = Record(*control, &Plexaran::Selected);
    control->SetCurrentControl(caption);
    // Outside design mode the caption gets no frame, though the selection is still reported.
    EXPECT_EQ(control->FocusFrame()->SelectedControl(), nullptr);
    EXPECT_EQ(selected->size(), 1);
    control->SetUseMode(plxDesign);
    control->SetCurrentControl(caption);
    EXPECT_EQ(control->FocusFrame()->SelectedControl(), caption);
    EXPECT_FALSE(control->FocusFrame()->isHidden());
    EXPECT_TRUE(control->FocusFrame()->HandlesShown());
}

TEST_F(SelectionTest, NothingCurrentUnframesAndDisablesInsertArcButKeepsTheSelection)
{
    control->SetCurrentControl(static_cast<LabelElement *>(p->CaptionLabel.get()));
    control->SetCurrentControl(nullptr);
    EXPECT_EQ(control->CurrentControl(), nullptr);
    EXPECT_EQ(control->FocusFrame()->SelectedControl(), nullptr);
    EXPECT_TRUE(control->FocusFrame()->isHidden());
    EXPECT_FALSE(Rule("mnuInsertArc"));
    // Making the caption current had selected its place, and that selection outlasts the current
    // element.
    EXPECT_EQ(control->Selection()->Count(), 1);
    EXPECT_TRUE(p->Selected());
    // "Add Notation" follows whether an element was current before.
    EXPECT_FALSE(Rule("mnuAddNotation"));
    // The first null followed a caption and turned the rule off; this one follows nothing, so it
    // turns the rule on.
    control->SetCurrentControl(nullptr);
    EXPECT_TRUE(Rule("mnuAddNotation"));
}

TEST_F(SelectionTest, SettingTheSelectionMarksItsObjectsAndNothingUnmarksEveryObject)
{
    auto chosen = std::make_shared<ObjectCollection>();
    chosen->Add(p, p->Key);
    chosen->Add(bent);
    // The control adopts this very collection, not a copy of it.
    control->SetSelection(chosen);
    EXPECT_EQ(control->Selection(), chosen);
    EXPECT_TRUE(p->Selected());
    EXPECT_TRUE(bent->Selected());
    EXPECT_FALSE(q->Selected());
    control->SetSelection(nullptr);
    EXPECT_FALSE(p->Selected());
    EXPECT_FALSE(bent->Selected());
    EXPECT_EQ(control->Selection()->Count(), 0);
    // Null does not stay as the selection: the control goes on with a different, empty collection.
    EXPECT_NE(control->Selection(), chosen);
}

TEST_F(SelectionTest, UseModesHideTheFrameOrTheCountsAndAlwaysReportTheValue)
{
    QSignalSpy modes(control.get(), &Plexaran::UseModeChange);
    control->SetCurrentControl(static_cast<LabelElement *>(p->CaptionLabel.get()));
    p->CountLabel->SetVisible(true);
    control->SetUseMode(plxTest);
    EXPECT_TRUE(control->FocusFrame()->isHidden());
    EXPECT_TRUE(p->CountLabel->Visible());
    control->SetUseMode(plxDesign);
    EXPECT_FALSE(p->CountLabel->Visible());
    control->SetUseMode(plxDesign);
    // The number is stored as given and passed on to the context.
    control->SetUseMode(7);
    EXPECT_EQ(control->UseMode(), 7);
    EXPECT_EQ(context->CurrentUseMode, 7);
    // Test, design, design again and 7 make four reports, so setting the mode it already has
    // counts too.
    ASSERT_EQ(modes.count(), 4);
    EXPECT_EQ(modes[0][0].toInt(), plxTest);
    EXPECT_EQ(modes[3][0].toInt(), 7);

    // The mode can be changed and is reported even without a workflow.
    control->SetWorkflow(nullptr);
    control->SetUseMode(plxStepTest);
    EXPECT_EQ(control->UseMode(), plxStepTest);
    EXPECT_EQ(modes.count(), 5);
}

TEST_F(SelectionTest, AttachingAnotherWorkflowEmptiesTheSelection)
{
    control->SetCurrentControl(Picture(*p));
    // A second Attach must drop the selection, clear the mark on P and leave no element current.
    Attach();
    EXPECT_EQ(control->Selection()->Count(), 0);
    EXPECT_FALSE(p->Selected());
    EXPECT_EQ(control->CurrentControl(), nullptr);
}

} // namespace
} // namespace plxr::testing
