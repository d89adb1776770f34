/*
 * Runs the control's test mode the way a person would, through menu items, mouse clicks on the
 * canvas and the Delete key, and then checks tokens, enabled flags, pictures and count labels.
 * Nothing can fire until StartTest has put a token of the first case in the start place, so nearly
 * every test begins there. Left clicks on an enabled transition move the token on, while right
 * clicks only pick the node that the token commands act on. Leaving by SetUseMode keeps the
 * tokens, whereas the stop command clears the run. Two parameterised suites repeat one scenario
 * over several modes and over several ways to lose a place.
 */
#include "testing/CaseName.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/tests/ControlFixture.h"
#include "workflow/dialogs/FiringWindows.h"
#include "workflow/dialogs/TokenSelector.h"
#include "workflow/model/Token.h"
#include "workflow/model/WorkCase.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace plxr::testing {
namespace {

// Start -> T1 -> Middle -> T2 -> End on the canvas of a shown control.
class TestModeTest : public StartToEndTest
{
protected:
    TestModeTest() { control->show(); }

    // The point of the canvas, in its pixels, at the centre of the node's picture.
    QPoint CentreOf(const Node &node) const
    {
        // The cast is unchecked: the node must already have its picture, and that picture must be
        // an ImageElement.
        const auto *picture = static_cast<const ImageElement *>(node.Image.get());
        // Bounds are in the diagram's units while QTest wants widget pixels. The centre is taken
        // from the mapped rectangle and rounded only at the end.
        return Canvas().Mapping().ToPixel(picture->Bounds()).center().toPoint();
    }
    void Click(const Node &node, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&Canvas(), button, {}, CentreOf(node));
    }
    // Triggers the action itself, so no popup opens and its aboutToShow is not emitted.
    void Choose(const char *item) { control->Menus().Item(QString::fromLatin1(item))->trigger(); }

    static QString PictureOf(const Node &node)
    {
        return static_cast<const ImageElement *>(node.Image.get())->PictureKey();
    }
    static QStringList CasesIn(const Place &place)
    {
        // A token without a case is listed as an empty string, so the list is as long as the
        // place's token count: WorkCase1 plus a token added by hand gives {"WorkCase1", ""}.
        QStringList cases;
        for (const auto &token : place.Tokens())
            cases << (token.value->WorkCase ? token.value->WorkCase->Name : QString());
        return cases;
    }
};

TEST_F(TestModeTest, TheControlInstallsTheLibrarysFiringWindowsWhileItLives)
{
    // The pointer form of dynamic_cast gives null on another type. The context outlives the
    // control and must still answer Dialogs() after the reset, only no longer with the control's
    // windows.
    EXPECT_NE(dynamic_cast<FiringWindows *>(&context->Dialogs()), nullptr);
    control.reset();
    EXPECT_EQ(dynamic_cast<FiringWindows *>(&context->Dialogs()), nullptr);
}

TEST_F(TestModeTest, TestFromTheDesignPopupStartsTheFirstCaseInTestMode)
{
    const auto modes = Record(*control, &Plexaran::UseModeChange);
    Choose("mnuTestWorkflow");
    EXPECT_EQ(control->UseMode(), plxTest);
    EXPECT_EQ(CasesIn(*start), QStringList{"WorkCase1"});
    EXPECT_TRUE(t1->Enabled());
    // An ASSERT, since at(0) on the next line needs an entry. The count also shows that starting
    // the test changes the mode once, not in several steps.
    ASSERT_EQ(modes->size(), 1);
    EXPECT_EQ(std::get<0>(modes->at(0)), plxTest);
    EXPECT_EQ(PictureOf(*start), start->EnabledImageKey);
}

TEST_F(TestModeTest, StartTestRefusesAWorkflowWithoutEndPlaceAndStaysInDesignMode)
{
    // The start place stays set, so the missing end place is the only ground for refusal. The
    // reason is both returned and shown as a message, and no token may have been made by then.
    net->SetEndPlace(nullptr);
    const QString reason = control->StartTest();
    EXPECT_EQ(reason, "The workflow does not have an end place assigned.");
    EXPECT_EQ(messages.Messages(), QStringList{reason});
    EXPECT_EQ(control->UseMode(), plxDesign);
    EXPECT_TRUE(start->Tokens().IsEmpty());
}

TEST_F(TestModeTest, ClickingEnabledTransitionsMovesTheTokenToTheEnd)
{
    // The finished case stays in the end place.
    net->KeepHistory = true;
    control->StartTest();
    // The token is in Start, so only T1 is enabled. The clicks run T2 (nothing), T1 (token to
    // Middle), right on T2 (nothing), left on T2 (token to End).
    Click(*t2);
    EXPECT_EQ(start->Tokens().Count(), 1) << "a disabled transition does not fire";
    Click(*t1);
    EXPECT_TRUE(start->Tokens().IsEmpty());
    EXPECT_EQ(middle->Tokens().Count(), 1);
    EXPECT_FALSE(t1->Enabled());
    EXPECT_TRUE(t2->Enabled());
    Click(*t2, Qt::RightButton);
    EXPECT_EQ(middle->Tokens().Count(), 1) << "the right button does not fire";
    Click(*t2);
    EXPECT_TRUE(middle->Tokens().IsEmpty());
    EXPECT_EQ(end->Tokens().Count(), 1);
    EXPECT_EQ(PictureOf(*end), end->EnabledImageKey);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TestModeTest, InDesignModeAClickOnATransitionFiresNothing)
{
    control->StartTest();
    // Changing the mode this way leaves the token in Start, so T1 still has its input and the mode
    // alone keeps the click from firing it.
    control->SetUseMode(plxDesign);
    Click(*t1);
    EXPECT_EQ(start->Tokens().Count(), 1);
    EXPECT_TRUE(middle->Tokens().IsEmpty());
}

// One mode to enter after run mode, and whether the count label of a place that holds tokens is
// then visible.
struct ModeAfterRun
{
    const char *name;
    qint32 mode;
    bool countsShown;
};

class LeavingRunModeTest : public TestModeTest, public ::testing::WithParamInterface<ModeAfterRun>
{
};

TEST_P(LeavingRunModeTest, ThePlacesShowTheTokensTheyHoldNow)
{
    control->StartTest();
    // The first case already waits in Start when run mode begins, and StartTestCase adds a second.
    // Firing T1 twice therefore empties Start and leaves 2 tokens in Middle.
    control->SetUseMode(plxRun);
    control->StartTestCase();
    net->FireNext(t1.get());
    net->FireNext(t1.get());
    ASSERT_EQ(middle->Tokens().Count(), 2);
    EXPECT_EQ(middle->CountLabel->Caption(), QString()) << "run mode draws no place";
    control->SetUseMode(GetParam().mode);
    // Run mode left the pictures and captions as they were, so the mode change has to redraw each
    // place from its present tokens.
    EXPECT_EQ(PictureOf(*start), start->DisabledImageKey);
    EXPECT_EQ(PictureOf(*middle), middle->EnabledImageKey);
    EXPECT_EQ(start->CountLabel->Caption(), "0");
    // The caption is brought up to date even where the label stays hidden: after design mode it
    // reads "2" unseen. Start's "0" is hidden in all three modes.
    EXPECT_EQ(middle->CountLabel->Caption(), "2");
    EXPECT_FALSE(start->CountLabel->Visible());
    EXPECT_EQ(middle->CountLabel->Visible(), GetParam().countsShown);
}

INSTANTIATE_TEST_SUITE_P(Modes, LeavingRunModeTest,
                         ::testing::Values(ModeAfterRun{"Test", plxTest, true},
                                           ModeAfterRun{"StepTest", plxStepTest, true},
                                           ModeAfterRun{"Design", plxDesign, false}),
                         korvale::testing::CaseName());

TEST_F(TestModeTest, StopTestingClearsTheRunAndTheNextTestCountsFromOneAgain)
{
    control->StartTest();
    // With a second case begun and one token moved on by the click, both Start and Middle hold a
    // token when the test is stopped.
    control->StartTestCase();
    Click(*t1);
    ASSERT_EQ(middle->Tokens().Count(), 1);
    ASSERT_EQ(middle->CountLabel->Caption(), "1");

    Choose("mnuTestStop");
    EXPECT_EQ(control->UseMode(), plxDesign);
    // End never received a token in this run, yet it must meet the same conditions as the places
    // that did.
    for (const auto &place : {start, middle, end}) {
        EXPECT_TRUE(place->Tokens().IsEmpty()) << place->Name().toStdString();
        EXPECT_EQ(place->TokenCount(), 0);
        EXPECT_FALSE(place->CaseEnabled());
        EXPECT_EQ(PictureOf(*place), place->DisabledImageKey);
        EXPECT_EQ(place->CountLabel->Caption(), QString());
        EXPECT_FALSE(place->CountLabel->Visible());
    }
    for (const auto &transition : {t1, t2}) {
        EXPECT_FALSE(transition->Enabled());
        EXPECT_EQ(PictureOf(*transition), transition->DisabledImageKey);
    }
    // The net's own token collection, the context's cases and the firing stack are kept apart from
    // the places' tokens, so each is checked for leftovers.
    EXPECT_TRUE(net->Tokens.IsEmpty());
    EXPECT_TRUE(context->TestCases.IsEmpty());
    EXPECT_TRUE(net->FiringStack.IsEmpty());

    control->StartTest();
    // The first run used up numbers 1 and 2. Had the counter gone on, this case would be
    // WorkCase3.
    EXPECT_EQ(CasesIn(*start), QStringList{"WorkCase1"});
}

TEST_F(TestModeTest, ResetWithoutAWorkflowDoesNothing)
{
    control->StartTest();
    // Detaching the workflow leaves the context's case alone, so the count of 1 below shows that
    // Reset did not clear it either.
    control->SetWorkflow(nullptr);
    control->Reset();
    EXPECT_EQ(context->TestCases.Count(), 1);
}

TEST_F(TestModeTest, StartCaseAddsATokenOfTheNextCase)
{
    control->StartTest();
    Choose("mnuTestStartCase");
    EXPECT_EQ(CasesIn(*start), (QStringList{"WorkCase1", "WorkCase2"}));
    // Making one more case reveals the counter: two cases exist, so the next is number 3.
    EXPECT_EQ(control->CreateCase()->Name, "WorkCase3");
}

// One way to lose the start or end place while a test runs, with the message that "Start case"
// must then show. The function gets the control as well as the net because some losses go through
// the control.
struct LostPlace
{
    const char *name;
    std::function<void(Plexaran &, Workflow &)> lose;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const LostPlace &lost, std::ostream *out)
{
    *out << lost.name;
}

class StartCaseWithoutPlaceTest : public TestModeTest,
                                  public ::testing::WithParamInterface<LostPlace>
{
};

// "Start case" after the start or end place went during the test says which one is missing,
// as "Test" does, and starts no case: the next case that starts is numbered 2.
TEST_P(StartCaseWithoutPlaceTest, StartCaseSaysWhichPlaceIsMissingAndMakesNoCase)
{
    control->StartTest();
    GetParam().lose(*control, *net);
    // Counted after the loss, so whatever the loss itself did to the tokens does not enter the
    // comparison.
    const int tokens = net->Tokens.Count();
    Choose("mnuTestStartCase");
    EXPECT_EQ(messages.Messages(), QStringList{GetParam().message});
    EXPECT_EQ(net->Tokens.Count(), tokens);
    EXPECT_EQ(context->TestCases.Count(), 1);
    EXPECT_EQ(control->CreateCase()->Name, "WorkCase2");
}

INSTANTIATE_TEST_SUITE_P(
    Places, StartCaseWithoutPlaceTest,
    ::testing::Values(
        LostPlace{"StartPlaceUnset", [](Plexaran &, Workflow &net) { net.StartPlace = nullptr; },
                  "The workflow does not have as start place assigned."},
        LostPlace{"StartPlaceDeletedByKey",
                  [](Plexaran &control, Workflow &net) {
                      // The Delete key acts on the current element, so the place's picture must be
                      // made current before the key is sent.
                      control.SetCurrentControl(
                          static_cast<ImageElement *>(net.StartPlace->Image.get()));
                      control.KeyDown(46, 0);
                  },
                  "The workflow does not have as start place assigned."},
        LostPlace{"EndPlaceDeleted",
                  [](Plexaran &control, Workflow &net) { control.DeleteObject(net.EndPlace()); },
                  "The workflow does not have an end place assigned."}),
    korvale::testing::CaseName());

// The place last clicked goes by the Delete key during the test: "Add Token" and "Remove
// Token" have no place to act on any more, and "Start case" is offered again.
TEST_F(TestModeTest, ADeletedPlaceIsNoLongerTheOneTheTokenCommandsActOn)
{
    control->StartTest();
    Click(*t1);
    ASSERT_EQ(middle->Tokens().Count(), 1);
    // A right click makes the place current without firing anything, which sets up the state that
    // the deletion must undo.
    Click(*middle, Qt::RightButton);
    ASSERT_EQ(control->CurrentObject(), middle);
    control->KeyDown(46, 0);
    // The fixture's shared pointer keeps the deleted place alive, so its key and tokens can still
    // be read here and below.
    ASSERT_FALSE(net->Places.Contains(middle->Key));
    EXPECT_EQ(control->CurrentObject(), nullptr);

    // Emitted by hand so that the items' enabled state is settled as for an opening popup, without
    // a menu on the screen.
    emit control->Menus().mnuTestPopup->aboutToShow();
    const auto enabled = [this](const char *item) {
        return control->Menus().Item(QString::fromLatin1(item))->isEnabled();
    };
    EXPECT_TRUE(enabled("mnuTestStartCase"));
    EXPECT_FALSE(enabled("mnuTestAddToken"));
    EXPECT_FALSE(enabled("mnuTestRemoveToken"));
    // Both commands are triggered although they are disabled. The counts below, 2 in the net and 1
    // in Middle, must not move.
    Choose("mnuTestAddToken");
    Choose("mnuTestRemoveToken");
    EXPECT_EQ(net->Tokens.Count(), 2) << "the case's first token and the one T1 made";
    EXPECT_EQ(middle->Tokens().Count(), 1);
    EXPECT_EQ(messages.Messages(), QStringList());
}

TEST_F(TestModeTest, AddAndRemoveTokenActOnThePlaceLastPressedAndThenLetGoOfIt)
{
    control->StartTest();
    const auto selected = Record(*control, &Plexaran::Selected);
    Click(*middle, Qt::RightButton);
    EXPECT_EQ(control->CurrentObject(), middle);
    EXPECT_EQ(control->CurrentControl(), static_cast<ImageElement *>(middle->Image.get()));
    Choose("mnuTestAddToken");
    ASSERT_EQ(middle->Tokens().Count(), 1);
    // Items count from 1: this is the only token, and Item(2) further down is the newer of two.
    const auto added = middle->Tokens().Item(1);
    // A token added by hand belongs to no case, yet it enables T2 like any other.
    EXPECT_EQ(added->WorkCase, nullptr);
    EXPECT_TRUE(t2->Enabled());
    EXPECT_EQ(control->CurrentObject(), nullptr);
    EXPECT_EQ(control->CurrentControl(), nullptr);
    ASSERT_FALSE(selected->isEmpty());
    // Letting go of the place is reported as well, with the control itself as the selected object.
    EXPECT_EQ(std::get<0>(selected->back()), control.get());

    Click(*start, Qt::RightButton);
    Choose("mnuTestAddToken");
    ASSERT_EQ(start->Tokens().Count(), 2);
    // The key is noted now because the token is about to go; afterwards the key proves that the
    // newest token was taken and WorkCase1's stayed.
    const QString newest = start->Tokens().Item(2)->Key();
    // The place has to be pressed again, since the previous command left nothing current.
    Click(*start, Qt::RightButton);
    Choose("mnuTestRemoveToken");
    EXPECT_EQ(start->Tokens().Count(), 1);
    EXPECT_EQ(CasesIn(*start), QStringList{"WorkCase1"});
    EXPECT_FALSE(start->Tokens().Contains(newest));
}

TEST_F(TestModeTest, ARightPressOnTheCanvasOpensTheTestPopupOnlyWhilePopupsAreOn)
{
    control->StartTest();
    const auto clicks = Record(*control, &Plexaran::RightClick);
    const QPoint empty(5, 5);
    QTest::mouseClick(&Canvas(), Qt::RightButton, {}, empty);
    EXPECT_FALSE(control->Menus().mnuTestPopup->isVisible());
    control->SetEnablePopups(true);
    QTest::mouseClick(&Canvas(), Qt::RightButton, {}, empty);
    EXPECT_TRUE(control->Menus().mnuTestPopup->isVisible());
    control->Menus().mnuTestPopup->hide();
    // Both clicks raise RightClick, so the signal does not depend on popups being on.
    ASSERT_EQ(clicks->size(), 2);
    EXPECT_EQ(std::get<0>(clicks->at(1)), control.get());
    // The pixel (5, 5) comes back as 75 in the control's units, 15 to a pixel.
    EXPECT_EQ(control->CurrentX(), 75);
    EXPECT_EQ(control->CurrentY(), 75);
}

TEST_F(TestModeTest, ADoubleClickOnAPlaceOpensItsTokensInTheTokenSelector)
{
    control->StartTest();
    QString shownPlace;
    // Queued before the double click so that it runs while the selector is open: it reads the
    // place shown and then closes the dialog.
    QTimer::singleShot(0, [&] {
        TokenSelector *selector = TokenSelector::Instance();
        shownPlace = selector->cboPlace->currentText();
        selector->reject();
    });
    QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, CentreOf(*start));
    EXPECT_EQ(shownPlace, "Start");
    EXPECT_FALSE(TokenSelector::Instance()->isVisible());
}

TEST_F(TestModeTest, ADoubleClickOnAPlaceInDesignModeOpensNothing)
{
    // No timer waits to close a selector here, because in design mode none may open.
    QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, CentreOf(*start));
    EXPECT_FALSE(TokenSelector::Instance()->isVisible());
}

TEST_F(TestModeTest, AnActionThatFailsInTheHostIsReportedWithTheTransitionsName)
{
    t1->Action = QStringLiteral("Go");
    QStringList commands;
    // The handler runs inside RunAction and reports the failure from there. It passes only the
    // error code; the control itself supplies the transition's name for the message.
    QObject::connect(control.get(), &Plexaran::RunCommand,
                     [&](const QString &command, Transition *) {
                         commands << command;
                         control->ReportCommandError(TestMode::ActionFailed);
                     });
    control->RunAction(t1.get());
    EXPECT_EQ(commands, QStringList{"Go"});
    ASSERT_EQ(messages.Prompts.size(), 1);
    EXPECT_EQ(messages.Prompts[0].text, "Action failed at T1.");
    EXPECT_EQ(messages.Prompts[0].title, "Plexaran");
}

} // namespace
} // namespace plxr::testing
