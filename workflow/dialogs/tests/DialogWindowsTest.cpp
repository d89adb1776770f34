/*
 * Drives the real dialog windows, through firing and through direct calls, and then checks which
 * tokens the net holds. A modal window keeps its caller waiting, so a test first queues its user
 * actions with whenShown, then makes the blocking call and reads the results once that returns.
 * The windows reached through Instance() are shared, so state carries over between tests, and a
 * test sets the workflow, case, transition or filters it depends on. Collections such as Tokens
 * and OutArcs count from 1, while Qt list rows count from 0.
 */
#include "core/PropertyGrid.h"
#include "workflow/dialogs/FiringForm.h"
#include "workflow/dialogs/FiringWindows.h"
#include "workflow/dialogs/OutputForm.h"
#include "workflow/dialogs/TokenSelector.h"
#include "workflow/dialogs/frmSelector.h"
#include "workflow/dialogs/tests/DialogNet.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace plxr;
using namespace plxr::testing;

namespace {

// Runs `act` once the next modal window is up (the calling code waits in its exec).
void whenShown(std::function<void()> act)
{
    // A zero timer fires when an event loop next turns, which here is the loop in the window's own
    // exec. Queue the action before the call that opens the window, because that call does not
    // return until the action closes it.
    QTimer::singleShot(0, std::move(act));
}

// The net with the library's windows answering firing's questions.
struct WindowNet : OutputNet
{
    // Runs after the members are built, so the windows exist when the context receives their
    // address.
    WindowNet() { context->SetDialogs(&windows); }
    // The context is shared and can outlive the net, so it has to drop the pointer before the
    // windows member is destroyed, which happens right after this body.
    ~WindowNet() { context->SetDialogs(nullptr); }

    // Built after the OutputNet base, whose context it needs.
    FiringWindows windows{context};
};

QStringList entriesOf(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Reads the first column of the top-level rows, which is the token's name in the token selector
// and the transition's name in the firing form.
QStringList rowKeys(const QTreeWidget &list)
{
    QStringList keys;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        keys << list.topLevelItem(i)->text(0);
    return keys;
}

// The visible widgets of the window that reach beyond its client area, by class and text.
QStringList outsideClientArea(QWidget &window)
{
    // Showing the window and letting its events run makes the layouts settle; before that the
    // children's geometry need not be the final one.
    window.show();
    QApplication::processEvents();
    QStringList outside;
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        // Children that are windows of their own, such as popup menus, may lie anywhere, and a
        // hidden child has no place to check.
        if (child->isWindow() || !child->isVisibleTo(&window))
            continue;
        // A nested child's position is relative to its parent, so its corner is mapped to the
        // window before comparing. For example, a box at x 10 in a group at x 200 is tested at x
        // 210.
        if (!window.rect().contains(QRect(child->mapTo(&window, QPoint()), child->size())))
            outside << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(child->metaObject()->className()),
                child->property("text").toString());
    }
    window.hide();
    return outside;
}

} // namespace

// The third arc has no guard, so the list ends with "<other>" in its stead. Row 2 is that entry
// and sends the token along the unguarded arc to PC, while PA and PB stay empty.
TEST(frmSelector, ASelectTransitionOffersTheGuardsAndOtherAndPlacesTheChosenOutput)
{
    WindowNet net;
    net.t->SetOutputType(plxSelect);
    net.Put(net.start);
    QStringList offered;
    QString prompt;
    whenShown([&] {
        frmSelector *selector = frmSelector::Instance();
        EXPECT_EQ(selector->windowTitle(), QStringLiteral("Selector"));
        prompt = selector->Prompt();
        offered = entriesOf(*selector->OptionList);
        selector->OptionList->setCurrentRow(2);
        selector->btnOkay->click();
    });
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(prompt, QStringLiteral("Select ouputs:"));
    EXPECT_EQ(offered, (QStringList{"A", "B", "<other>"}));
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
    EXPECT_TRUE(net.b->Tokens().IsEmpty());
    EXPECT_EQ(net.c->Tokens().Count(), 1);
    EXPECT_TRUE(net.start->Tokens().IsEmpty());
}

// The list opens with row 0 current and with the focus, so one Down reaches row 1, the guard "B",
// and Return accepts it; the token therefore lands in PB.
TEST(frmSelector, OpensOnTheFirstOptionSoThatTheKeyboardAloneChoosesAnOutput)
{
    WindowNet net;
    net.t->SetOutputType(plxSelect);
    net.Put(net.start);
    QString focusedOnOpen;
    whenShown([&] {
        QWidget *focused = frmSelector::Instance()->focusWidget();
        ASSERT_TRUE(focused);
        focusedOnOpen = QString::fromLatin1(focused->metaObject()->className());
        QTest::keyClick(focused, Qt::Key_Down);
        QTest::keyClick(focused, Qt::Key_Return);
    });
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(focusedOnOpen, QStringLiteral("QListWidget"));
    EXPECT_EQ(frmSelector::Instance()->Action, QStringLiteral("Okay"));
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
    EXPECT_EQ(net.b->Tokens().Count(), 1);
    EXPECT_TRUE(net.start->Tokens().IsEmpty());
}

// Cancelling has to leave the net as it was before the firing: the input token stays in Start and
// no output token remains in the workflow. Because the input is still there, the same transition
// can be fired again for the second half, which closes the window without a button.
TEST(frmSelector, CancelOrClosingTheWindowMakesTheFiringChangeNothing)
{
    WindowNet net;
    net.t->SetOutputType(plxSelect);
    net.t->OutArcs.Item(3)->SetGuard(QStringLiteral("C"));
    net.Put(net.start);
    QStringList offered;
    whenShown([&] {
        offered = entriesOf(*frmSelector::Instance()->OptionList);
        frmSelector::Instance()->btnCancel->click();
    });
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(offered, (QStringList{"A", "B", "C"})); // every arc guarded: no "<other>"
    EXPECT_EQ(frmSelector::Instance()->Action, QStringLiteral("Cancel"));
    EXPECT_EQ(net.start->Tokens().Count(), 1);
    EXPECT_EQ(net.workflow->Tokens.Count(), 1);

    whenShown([] {
        frmSelector::Instance()->OptionList->setCurrentRow(0);
        frmSelector::Instance()->reject(); // the window's close box
    });
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(frmSelector::Instance()->Action, QStringLiteral("Cancel"));
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
}

// With case tracking on, the two tokens in Start belong to different cases, so the firing has to
// ask which one to consume. Row 1 is WorkCase2: its token is consumed and PA's new token carries
// the same case, while the token of WorkCase1 stays in Start.
TEST(frmSelector, TheCaseOfAUserTransitionIsChosenByName)
{
    WindowNet net;
    net.workflow->CaseTracking = true;
    const auto other = net.Case(QStringLiteral("WorkCase2"));
    net.Put(net.start, net.workCase);
    net.Put(net.start, other);
    whenShown([&] {
        frmSelector *selector = frmSelector::Instance();
        EXPECT_EQ(selector->Prompt(), QStringLiteral("Select workcase for consumption."));
        EXPECT_EQ(entriesOf(*selector->OptionList), (QStringList{"WorkCase1", "WorkCase2"}));
        selector->OptionList->setCurrentRow(1);
        selector->btnOkay->click();
    });
    net.workflow->FireNext(net.t.get());
    ASSERT_EQ(net.start->Tokens().Count(), 1);
    EXPECT_EQ(net.start->Tokens().Item(1)->WorkCase, net.workCase);
    EXPECT_EQ(net.a->Tokens().Item(1)->WorkCase, other);
}

// Row 1 is PB, so only that place may receive a token, and the workflow's own list must end with
// that single token as well.
TEST(OutputForm, ShowsTheTransitionAndCaseAndPlacesOnlyTheSelectedPlacesToken)
{
    OutputNet net;
    net.t->SetOutputType(plxSelect);
    OutputForm *form = OutputForm::Instance();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transiton Output"));
    EXPECT_EQ(form->LeftFrame->title(), QStringLiteral("Output Places"));
    form->SetWorkflow(net.workflow.get());
    form->SetWorkCase(net.workCase);
    form->SetTransition(net.t.get());
    EXPECT_EQ(form->txtTransition->text(), QStringLiteral("T"));
    EXPECT_EQ(form->txtCase->text(), QStringLiteral("WorkCase1"));
    EXPECT_EQ(entriesOf(*form->lstPlaces), (QStringList{"PA", "PB", "PC"}));

    whenShown([form] {
        form->lstPlaces->setCurrentRow(1);
        // The box is emptied first, so the tag is exactly the typed keys. They are sent as key
        // events, which takes the path of a person's input.
        form->txtTag->setText(QString());
        QTest::keyClicks(form->txtTag, QStringLiteral("picked"));
        form->btnOkay->click();
    });
    // Blocks until the queued action presses Okay, so the tokens can be checked only after it.
    form->exec();
    EXPECT_EQ(form->Action(), QStringLiteral("Okay"));
    EXPECT_TRUE(form->Placed());
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
    ASSERT_EQ(net.b->Tokens().Count(), 1);
    EXPECT_EQ(net.b->Tokens().Item(1)->Tag(), QStringLiteral("picked"));
    EXPECT_EQ(net.workflow->Tokens.Count(), 1);
}

// Escape runs first and must leave nothing behind, because the final counts cover both rounds. The
// total of 3 is no token from Escape plus one each for PA, PB and PC from Return; tokens kept by
// Escape would raise it.
TEST(OutputForm, OpensInThePlaceListWhereEnterTakesTheOutputAndEscapeCancels)
{
    OutputNet net;
    OutputForm *form = OutputForm::Instance();
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        form->SetWorkflow(net.workflow.get());
        form->SetWorkCase(net.workCase);
        form->SetTransition(net.t.get());
        QWidget *focused = nullptr;
        // The captured references stay valid, as exec returns within the same round of the loop.
        whenShown([&] {
            focused = form->focusWidget();
            QTest::keyClick(focused, key);
        });
        form->exec();
        EXPECT_EQ(focused, form->lstPlaces);
    }
    EXPECT_EQ(form->Action(), QStringLiteral("Okay"));
    EXPECT_EQ(net.a->Tokens().Count(), 1);
    EXPECT_EQ(net.b->Tokens().Count(), 1);
    EXPECT_EQ(net.workflow->Tokens.Count(), 3);
}

// Custom properties are defined on the place, and the grid shows them for the token made for that
// place. PA is the first output place, so its token is the one shown on opening.
TEST(OutputForm, TheTokensCustomPropertiesAreEditedInTheGrid)
{
    OutputNet net;
    auto property = std::make_shared<korvale::PropertyItem>();
    property->Name = QStringLiteral("Amount");
    property->Value = 5;
    net.a->TokenProperties->Add(property, property->Name);
    OutputForm *form = OutputForm::Instance();
    form->SetWorkflow(net.workflow.get());
    form->SetWorkCase(net.workCase);
    form->SetTransition(net.t.get());
    ASSERT_EQ(form->ctlProperties->Items().Count(), 1);
    EXPECT_EQ(form->ctlProperties->Items().Item(1)->Name, QStringLiteral("Amount"));
    // Changes the value through the object behind the grid, so no cell editor has to be opened.
    form->ctlProperties->Subject()->SetProperty(QStringLiteral("Amount"), 7);
    // Rejecting must drop the token together with its edited property, so the workflow ends
    // without tokens.
    whenShown([form] { form->reject(); });
    form->exec();
    EXPECT_EQ(form->Action(), QStringLiteral("Cancel"));
    EXPECT_FALSE(form->Placed());
    EXPECT_TRUE(net.workflow->Tokens.IsEmpty());
}

// Two modal windows are nested here: firing opens the token selector, and its Complete entry opens
// the output form on top. The output takes its case from the selected input row, which is why PA's
// token must belong to WorkCase1.
TEST(TokenSelector, ADistributingTransitionListsItsInputTokensAndCompletesThroughTheOutputForm)
{
    WindowNet net;
    net.t->SetOutputType(plxDistribute);
    const auto input = net.Put(net.start, net.workCase);
    QStringList listed;
    QStringList offeredPlaces;
    whenShown([&] {
        TokenSelector *selector = TokenSelector::Instance();
        EXPECT_EQ(selector->windowTitle(), QStringLiteral("Token Selector"));
        EXPECT_EQ(selector->cboTransition->currentText(), QStringLiteral("T"));
        EXPECT_EQ(selector->cboPlace->currentText(), QStringLiteral("All"));
        listed = rowKeys(*selector->lvwTokens);
        // Complete works on the current row, so one has to be selected before the entry is
        // triggered.
        selector->lvwTokens->setCurrentItem(selector->lvwTokens->topLevelItem(0));
        // Queued from inside the first action, because trigger() below blocks in the output form.
        // Pressing the selector's Okay here as well ends the outer window once the output is
        // placed; the captured selector is still alive, since the outer action has not returned.
        whenShown([&] {
            offeredPlaces = entriesOf(*OutputForm::Instance()->lstPlaces);
            OutputForm::Instance()->btnOkay->click();
            selector->btnOkay->click();
        });
        selector->mnuComplete->trigger();
    });
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(listed, QStringList{input->Name()});
    EXPECT_EQ(offeredPlaces, (QStringList{"PA", "PB", "PC"}));
    EXPECT_EQ(net.a->Tokens().Item(1)->WorkCase, net.workCase);
    EXPECT_EQ(net.b->Tokens().Count(), 1);
    // The output was placed: the firing consumed its input.
    EXPECT_TRUE(net.start->Tokens().IsEmpty());
}

// With no transition chosen, completing starts the case of the selected row: the output form shows
// "[Start]" and the start place receives a new token. Start therefore goes from 1 token to 2, and
// the selector's list follows without a separate refresh call.
TEST(TokenSelector, CompleteWithAllStartsTheRowsCaseInTheStartPlace)
{
    OutputNet net;
    net.Put(net.start, net.workCase);
    TokenSelector *selector = TokenSelector::Instance();
    // The selector may still hold filters from an earlier test, so each one is set here, with null
    // standing for all transitions and all cases.
    selector->SetContext(net.context);
    selector->SetWorkflow(net.workflow.get());
    selector->SetTransition(nullptr);
    selector->SetWorkCase(nullptr);
    selector->SetPlace(net.start.get());
    EXPECT_EQ(selector->cboPlace->currentText(), QStringLiteral("Start"));
    ASSERT_EQ(selector->lvwTokens->topLevelItemCount(), 1);
    selector->lvwTokens->setCurrentItem(selector->lvwTokens->topLevelItem(0));
    QString shownTransition;
    whenShown([&] {
        shownTransition = OutputForm::Instance()->txtTransition->text();
        OutputForm::Instance()->btnOkay->click();
    });
    selector->Complete();
    EXPECT_EQ(shownTransition, QStringLiteral("[Start]"));
    ASSERT_EQ(net.start->Tokens().Count(), 2); // Complete consumes nothing
    EXPECT_EQ(net.start->Tokens().Item(2)->WorkCase, net.workCase);
    EXPECT_EQ(selector->lvwTokens->topLevelItemCount(), 2);
}

// The first use, closed with reject, leaves the transition filter at T. Setting the same workflow
// again must not clear it; only the place filter changes, to PA, which is empty because nothing
// was placed.
TEST(TokenSelector, OpenedAgainItShowsTheFiltersLeftFromTheLastUse)
{
    WindowNet net;
    net.t->SetOutputType(plxDistribute);
    net.Put(net.start, net.workCase);
    whenShown([] { TokenSelector::Instance()->reject(); });
    net.workflow->FireNext(net.t.get());

    // A double click on a place opens it with the workflow and the place.
    TokenSelector *selector = TokenSelector::Instance();
    selector->SetWorkflow(net.workflow.get());
    selector->SetPlace(net.a.get());
    EXPECT_EQ(selector->cboTransition->currentText(), QStringLiteral("T"));
    EXPECT_EQ(selector->cboPlace->currentText(), QStringLiteral("PA"));
    EXPECT_EQ(selector->cboCase->currentText(), QStringLiteral("All"));
    EXPECT_EQ(selector->lvwTokens->topLevelItemCount(), 0);
    // The shared window outlives this net, so the transition filter is taken off again at the end.
    selector->SetTransition(nullptr);
}

// The entry toggles, so the grid is switched on first to give both triggers a known start: the
// first hides it and the second shows it again.
TEST(TokenSelector, TheCustomPropertiesEntryShowsAndHidesTheGrid)
{
    TokenSelector *selector = TokenSelector::Instance();
    selector->resize(600, 300);
    // Visibility and widths mean something only in a shown window, so it is shown here without
    // exec, which would block.
    selector->show();
    selector->SetShowCustomProperties(true);
    selector->mnuCustomProperties->trigger();
    EXPECT_FALSE(selector->ShowCustomProperties());
    EXPECT_FALSE(selector->ctlProperties->isVisible());
    EXPECT_FALSE(selector->mnuCustomProperties->isChecked());
    const int hiddenWidth = selector->lvwTokens->width();
    selector->mnuCustomProperties->trigger();
    EXPECT_TRUE(selector->ctlProperties->isVisible());
    // The list has to give up width to the grid, so the two share the window side by side.
    EXPECT_LT(selector->lvwTokens->width(), hiddenWidth);
    selector->hide();
}

// The grid, empty without a token, passes the focus on.
TEST(TokenSelector, TabGoesThroughTheFiltersTheListAndTheButtons)
{
    // A window of its own, so that nothing kept by the shared instance can put a token in the grid
    // and add a stop to the chain.
    TokenSelector window;
    window.SetShowCustomProperties(true);
    window.show();
    // The application's focus widget lies in the active window, so this window is activated before
    // the focus is set and the keys are sent.
    QApplication::setActiveWindow(&window);
    const QHash<const QWidget *, QString> names{{window.cboView, "cboView"},
                                                {window.cboTransition, "cboTransition"},
                                                {window.cboPlace, "cboPlace"},
                                                {window.cboCase, "cboCase"},
                                                {window.picRefresh, "picRefresh"},
                                                {window.lvwTokens, "lvwTokens"},
                                                {window.ctlProperties, "ctlProperties"},
                                                {window.btnOkay, "btnOkay"},
                                                {window.btnCancel, "btnCancel"}};
    window.cboView->setFocus();
    QStringList chain;
    // Ten steps pass the eight stops once and then repeat the first two, which proves that the
    // chain wraps around.
    for (int i = 0; i < 10; ++i) {
        QWidget *focused = QApplication::focusWidget();
        // A widget missing from the table appears by its class name, so a failed comparison tells
        // what took the focus.
        chain << names.value(focused, focused ? focused->metaObject()->className() : "none");
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(chain,
              (QStringList{"cboView", "cboTransition", "cboPlace", "cboCase", "picRefresh",
                           "lvwTokens", "btnOkay", "btnCancel", "cboView", "cboTransition"}));
}

// Checked at the opening size and again 150 pixels wider and 100 higher, because a layout can fit
// at one size and not at another.
TEST(OutputForm, EveryBoxAndButtonLiesInsideTheWindow)
{
    OutputNet net;
    OutputForm *form = OutputForm::Instance();
    form->SetWorkflow(net.workflow.get());
    form->SetWorkCase(net.workCase);
    form->SetTransition(net.t.get());
    EXPECT_EQ(outsideClientArea(*form), QStringList());
    form->resize(form->width() + 150, form->height() + 100);
    EXPECT_EQ(outsideClientArea(*form), QStringList());
    // The setters have already begun an output for this net; rejecting ends it before the net is
    // destroyed.
    form->reject();
}

// The grid is switched on because the check skips hidden children, so a grid out of bounds would
// go unnoticed.
TEST(TokenSelector, EveryListAndTheGridLieInsideTheWindow)
{
    OutputNet net;
    TokenSelector *selector = TokenSelector::Instance();
    selector->SetContext(net.context);
    selector->SetWorkflow(net.workflow.get());
    selector->SetShowCustomProperties(true);
    EXPECT_EQ(outsideClientArea(*selector), QStringList());
    selector->resize(selector->width() + 150, selector->height() + 100);
    EXPECT_EQ(outsideClientArea(*selector), QStringList());
}

// The token is put in Start before the form is built, so Go is already on the firing stack when
// the form first lists it. Firing moves the token to End and uses up the entry; the list is
// compared after Refresh.
TEST(FiringForm, ListsTheFiringStackAndFiresItsOldestEntry)
{
    DiagramNet net;
    const auto start = net.AddPlace(QStringLiteral("Start"));
    const auto end = net.AddPlace(QStringLiteral("End"));
    const auto t = net.AddTransition(QStringLiteral("Go"));
    net.Connect({start}, t, {end});
    net.Put(start);
    FiringForm form(net.context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Firing Stack"));
    EXPECT_EQ(form.lvwStack->headerItem()->text(0), QStringLiteral("Transition"));
    EXPECT_EQ(rowKeys(*form.lvwStack), QStringList{"Go"});
    form.btnFireNext->click();
    EXPECT_EQ(end->Tokens().Count(), 1);
    form.btnRefresh->click();
    EXPECT_EQ(form.lvwStack->topLevelItemCount(), 0);
}
