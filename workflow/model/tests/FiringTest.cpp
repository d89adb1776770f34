/*
 * Checks what one firing consumes and produces, and how FireNext chooses a transition, asks the
 * user and handles failure. Tests put tokens into input places, which enables and queues the
 * transition, then fire it and look at the places, the queue and the recorded prompts. Answers for
 * the message and selection dialogs must be supplied before the firing, since it asks for them
 * while it runs. Token keys are numbered across the workflow in order of creation, so a key shows
 * which token moved. A recurring rule is that a firing that is cancelled or yields no output
 * leaves its inputs untouched.
 */
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

// P gets Token1 and Token2, Q gets Token3. The firing takes Token1 and Token3, the oldest of each
// place, and makes Token4 in R and Token5 in S. Token2 remains, but with Q empty the transition is
// neither enabled nor queued again.
TEST(Fire, TakesTheOldestTokenOfEachInputAndProducesIntoEveryOutput)
{
    Join net;
    const auto a1 = net.Put(net.p);
    net.Put(net.p);
    const auto b1 = net.Put(net.q);
    // Stamps come from a coarse clock, a few milliseconds behind a fine one.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-20);

    net.workflow->FireNext(net.t.get());

    EXPECT_EQ(KeysIn(*net.p), QStringList{"Token2"});
    EXPECT_TRUE(net.q->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*net.r), QStringList{"Token4"});
    EXPECT_EQ(KeysIn(*net.s), QStringList{"Token5"});
    EXPECT_EQ(net.r->Tokens().Item(1)->CreateTransition.data(), net.t.get());
    EXPECT_EQ(a1->ConsumeTransition.data(), net.t.get());
    EXPECT_EQ(b1->ConsumeTransition.data(), net.t.get());
    EXPECT_GE(a1->DateConsumed(), before);
    EXPECT_LE(a1->DateConsumed(), QDateTime::currentDateTimeUtc());
    // One firing, one time: on what it consumed and on what it made.
    EXPECT_EQ(b1->DateConsumed(), a1->DateConsumed());
    EXPECT_EQ(net.r->Tokens().Item(1)->DateCreated(), a1->DateConsumed());
    EXPECT_EQ(net.s->Tokens().Item(1)->DateCreated(), a1->DateConsumed());
    EXPECT_EQ(net.workflow->Tokens.Count(), 5); // consumed tokens stay in the workflow
    EXPECT_FALSE(net.t->Enabled());             // Q ran out
    EXPECT_TRUE(Queued(*net.workflow).isEmpty());
}

// P holds Token1 from the first Put and a newer token from Ready; the newer one is consumed, so
// Token1 stays.
TEST(Fire, ALifoPlaceGivesItsNewestToken)
{
    Join net;
    net.p->SelectionType = plxSelectionTypeLIFO;
    net.Put(net.p);
    net.Ready();
    net.t->PullTrigger();
    EXPECT_EQ(KeysIn(*net.p), QStringList{"Token1"});
}

// Only P is filled. The firing must find Q empty before it consumes from P or creates an output
// token, otherwise P would lose Token1 to a firing that never completed. Called directly, Fire
// passes the error on; FireNext swallows this one without a prompt.
TEST(Fire, AnEmptyInputPlaceFailsBeforeAnythingChanges)
{
    Join net;
    net.Put(net.p);
    EXPECT_EQ(ErrorNumberOf([&] { net.t->Fire(); }), korvale::ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(KeysIn(*net.p), QStringList{"Token1"});
    EXPECT_EQ(net.workflow->Tokens.Count(), 1);

    // Through FireNext the same firing stops silently.
    net.workflow->FireNext(net.t.get());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
    EXPECT_EQ(KeysIn(*net.p), QStringList{"Token1"});
}

TEST(FireNext, FiresTheOldestQueuedTransitionAndTakesItOffTheQueue)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto q = net.AddPlace(QStringLiteral("Q"));
    const auto out = net.AddPlace(QStringLiteral("Out"));
    const auto a = net.AddTransition(QStringLiteral("A"));
    const auto b = net.AddTransition(QStringLiteral("B"));
    net.Connect({q}, b, {out});
    net.Connect({p}, a, {out});
    net.Put(q);
    net.Put(p);
    net.Put(p);
    // The order follows the enabling, not the creation of the transitions: A was created first,
    // but Q received its token before P. The second token in P does not queue A twice.
    ASSERT_EQ(Queued(*net.workflow), (QStringList{b->Key, a->Key}));

    net.workflow->FireNext();
    EXPECT_TRUE(q->Tokens().IsEmpty());
    EXPECT_EQ(Queued(*net.workflow), QStringList{a->Key});
    // A fired while queued leaves the queue, and its remaining token queues it again.
    net.workflow->FireNext(a.get());
    EXPECT_EQ(p->Tokens().Count(), 1);
    EXPECT_EQ(Queued(*net.workflow), QStringList{a->Key});
}

// Unlike an empty input place, an empty queue is not passed over in silence: the error text is
// shown in a message box.
TEST(FireNext, WithNothingQueuedReportsTheMissingTransition)
{
    TestNet net;
    net.workflow->FireNext();
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text,
              QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));
}

TEST(FireNext, CancelInStepTestingSwitchesToDesignAndFiresNothing)
{
    Join net;
    net.context->SetDialogs(nullptr); // the standard question, through the dialog service
    net.Ready();
    net.context->CurrentUseMode = plxStepTest;
    net.messages.Answer(korvale::MsgBox::Cancel);

    net.workflow->FireNext(net.t.get());

    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text, QStringLiteral("Fire next?"));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Step Testing"));
    EXPECT_EQ(net.messages.Prompts[0].style, korvale::MsgBox::OKCancel);
    // With no diagram present the mode is changed on the context itself; the tokens and the queue
    // entry stay, so the same firing can be asked for again.
    EXPECT_EQ(net.context->CurrentUseMode, plxDesign);
    EXPECT_EQ(net.p->Tokens().Count(), 1);
    EXPECT_EQ(net.q->Tokens().Count(), 1);
    EXPECT_EQ(Queued(*net.workflow), QStringList{net.t->Key});

    // With a diagram the diagram switches the mode; OK fires.
    FakeDiagram diagram;
    diagram.context = net.context.get();
    net.context->CurrentDiagram = &diagram;
    net.context->CurrentUseMode = plxStepTest;
    net.messages.Answer(korvale::MsgBox::Cancel);
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(diagram.useModes, QList<qint32>{plxDesign});
    // The cancel just before asked for design mode, so step testing is set again to make the next
    // firing ask its question.
    net.context->CurrentUseMode = plxStepTest;
    net.messages.Answer(korvale::MsgBox::OK);
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(net.r->Tokens().Count(), 1);
    EXPECT_EQ(net.context->CurrentUseMode, plxStepTest);
}

// One selection type and the name of the case that must be consumed first under it.
struct CaseChoice
{
    const char *name;
    SelectionTypes selection;
    const char *firstCase;
};

void PrintTo(const CaseChoice &choice, std::ostream *out)
{
    *out << choice.name;
}

class AutomaticCaseChoice : public ::testing::TestWithParam<CaseChoice>
{
};

// P holds tokens of X then Y, Q of Y then X: P has as few tokens as Q, so it lists the
// candidates X, Y; FIFO takes the first, LIFO the last.
TEST_P(AutomaticCaseChoice, TakesTheCandidateBySelectionType)
{
    Join net;
    net.workflow->CaseTracking = true;
    net.p->SelectionType = GetParam().selection;
    const auto x = net.Case(QStringLiteral("X"));
    const auto y = net.Case(QStringLiteral("Y"));
    net.Put(net.p, x);
    net.Put(net.p, y);
    net.Put(net.q, y);
    net.Put(net.q, x);
    // Made automatic only once the tokens are in place. Set earlier, the first token in Q would
    // complete case Y and fire at once, so Y would come first whatever the selection type.
    net.t->SetTriggerType(plxAutomatic);

    net.t->PullTrigger();

    // The case picked fires first; consuming it leaves the other case complete, and the
    // automatic transition fires again for that one.
    const QString first = QString::fromLatin1(GetParam().firstCase);
    // Stops the test here if a firing is missing, because the second item is read below.
    ASSERT_EQ(net.r->Tokens().Count(), 2);
    EXPECT_EQ(net.r->Tokens().Item(1)->WorkCase->Name, first);
    EXPECT_NE(net.r->Tokens().Item(2)->WorkCase->Name, first);
    EXPECT_TRUE(net.p->Tokens().IsEmpty());
    EXPECT_TRUE(net.q->Tokens().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fire, AutomaticCaseChoice,
                         ::testing::Values(CaseChoice{"Fifo", plxSelectionTypeFIFO, "X"},
                                           CaseChoice{"Lifo", plxSelectionTypeLIFO, "Y"}),
                         [](const auto &info) { return std::string(info.param.name); });

// P holds Z, X, Y as Token1 to Token3, and Q holds Y, X, X as Token4 to Token6. X and Y are
// offered, X just once despite its two tokens in Q. Picking WorkCase2, which is Y, consumes Token3
// and Token4 although neither P's Token1 nor its Token2 is touched: the case picked overrides age.
TEST(Fire, TheUserPicksTheCaseAmongThoseInEveryInputPlace)
{
    Join net;
    net.workflow->CaseTracking = true;
    const auto x = net.Case(QStringLiteral("WorkCase1"));
    const auto y = net.Case(QStringLiteral("WorkCase2"));
    const auto z = net.Case(QStringLiteral("WorkCase3"));
    net.Put(net.p, z); // only in P: never a candidate
    net.Put(net.p, x);
    net.Put(net.p, y);
    net.Put(net.q, y);
    net.Put(net.q, x);
    net.Put(net.q, x);

    // Answers are used in order: no value stands for a cancelled dialog, so the first firing
    // changes nothing and the second goes through.
    net.dialogs.SelectAnswers = {std::nullopt, QStringLiteral("WorkCase2")};
    net.workflow->FireNext(net.t.get()); // cancelled
    EXPECT_EQ(net.p->Tokens().Count(), 3);
    EXPECT_EQ(net.q->Tokens().Count(), 3);
    EXPECT_TRUE(net.r->Tokens().IsEmpty());

    net.workflow->FireNext(net.t.get());
    ASSERT_EQ(net.dialogs.Selections.size(), 2);
    EXPECT_EQ(net.dialogs.Selections[0].prompt, QStringLiteral("Select workcase for consumption."));
    EXPECT_EQ(net.dialogs.Selections[0].entries, (QStringList{"WorkCase1", "WorkCase2"}));
    EXPECT_EQ(KeysIn(*net.p), (QStringList{"Token1", "Token2"}));
    EXPECT_EQ(KeysIn(*net.q), (QStringList{"Token5", "Token6"}));
    EXPECT_EQ(net.r->Tokens().Item(1)->WorkCase, y);
}

TEST(Fire, SelectOutputGoesToThePlacesOfTheGuardPicked)
{
    struct Pick
    {
        std::optional<QString> entry;
        QStringList filled; // the places that receive a token
    };
    // An output arc without a guard is offered as "<other>", so that entry fills Other. The last
    // row cancels, and then no place may be filled.
    const Pick picks[] = {{QStringLiteral("<other>"), {"Other"}},
                          {QStringLiteral("yes"), {"Yes"}},
                          {std::nullopt, {}}};
    for (const Pick &pick : picks) {
        TestNet net;
        const auto in = net.AddPlace(QStringLiteral("In"));
        const auto yes = net.AddPlace(QStringLiteral("Yes"));
        const auto no = net.AddPlace(QStringLiteral("No"));
        const auto other = net.AddPlace(QStringLiteral("Other"));
        const auto t = net.AddTransition(QStringLiteral("T"));
        t->SetOutputType(plxSelect);
        // Only the input is connected here; the output arcs are created one by one below because
        // the guard is set on the arc that CreateArc returns.
        net.Connect({in}, t, {});
        net.workflow->CreateArc(yes.get(), t.get(), plxOutArc)->SetGuard(QStringLiteral("yes"));
        net.workflow->CreateArc(no.get(), t.get(), plxOutArc)->SetGuard(QStringLiteral("no"));
        net.workflow->CreateArc(other.get(), t.get(), plxOutArc);
        net.Put(in);
        net.dialogs.SelectAnswers = {pick.entry};

        net.workflow->FireNext(t.get());

        ASSERT_EQ(net.dialogs.Selections.size(), 1);
        EXPECT_EQ(net.dialogs.Selections[0].prompt, QStringLiteral("Select ouputs:"));
        EXPECT_EQ(net.dialogs.Selections[0].entries, (QStringList{"yes", "no", "<other>"}));
        QStringList filled;
        for (const auto &place : {yes, no, other})
            if (!place->Tokens().IsEmpty())
                filled << place->Name();
        EXPECT_EQ(filled, pick.filled);
        // The input is consumed only if some output was filled: a cancelled pick leaves its one
        // token in place.
        EXPECT_EQ(in->Tokens().Count(), pick.filled.isEmpty() ? 1 : 0);
    }
}

// The output type is left at its default. With nowhere to put a token, the firing neither takes
// the one in P nor creates another, so the workflow still counts one.
TEST(Fire, BroadcastWithoutOutputArcsConsumesNothing)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto t = net.AddTransition(QStringLiteral("T"));
    net.Connect({p}, t, {});
    net.Put(p);
    net.workflow->FireNext(t.get());
    EXPECT_EQ(p->Tokens().Count(), 1);
    EXPECT_EQ(net.workflow->Tokens.Count(), 1);
}

TEST(Fire, DistributeConsumesTheInputsOnlyWhenTheTokenSelectorPlacedOutput)
{
    Join net;
    net.t->SetOutputType(plxDistribute);
    net.Ready();

    // No handler is set yet, so the dialog is recorded but places nothing, and both inputs must
    // keep their token.
    net.workflow->FireNext(net.t.get());
    ASSERT_EQ(net.dialogs.Distributions.size(), 1);
    EXPECT_EQ(net.dialogs.Distributions[0].workflow, net.workflow.get());
    EXPECT_EQ(net.dialogs.Distributions[0].place, nullptr);
    EXPECT_EQ(net.dialogs.Distributions[0].transition, net.t.get());
    EXPECT_EQ(net.p->Tokens().Count(), 1);
    EXPECT_EQ(net.q->Tokens().Count(), 1);

    // Plays the user placing a token: the handler itself adds it to R and returns true to report
    // that output was made. The firing then consumes P and Q but adds nothing of its own, which is
    // why S stays empty.
    net.dialogs.Distribute = [&] {
        net.r->AddToken(net.workflow->CreateToken(net.r.get(), net.t.get()));
        return true;
    };
    net.workflow->FireNext(net.t.get());
    EXPECT_TRUE(net.p->Tokens().IsEmpty());
    EXPECT_TRUE(net.q->Tokens().IsEmpty());
    EXPECT_EQ(net.r->Tokens().Count(), 1);
    EXPECT_TRUE(net.s->Tokens().IsEmpty());
}

// Without an action the firing ends in a message and both inputs keep their token. With one, the
// action text is handed to the current diagram and the inputs are consumed; R stays empty because
// the fake diagram only records the action and the firing leaves the output to it.
TEST(Fire, ProgrammedOutputNeedsAnAction)
{
    Join net;
    net.t->SetOutputType(plxProgrammed);
    net.Ready();

    net.workflow->FireNext(net.t.get());
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text,
              QStringLiteral("Programmed output must be performed by a Action."));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));
    EXPECT_EQ(net.messages.Prompts[0].style, korvale::MsgBox::OKOnly);
    EXPECT_EQ(net.p->Tokens().Count(), 1);
    EXPECT_EQ(net.q->Tokens().Count(), 1);

    FakeDiagram diagram;
    net.context->CurrentDiagram = &diagram;
    net.t->Action = QStringLiteral("=Buy");
    net.workflow->FireNext(net.t.get());
    EXPECT_EQ(diagram.actions, QStringList{"=Buy"});
    EXPECT_TRUE(net.p->Tokens().IsEmpty());
    EXPECT_TRUE(net.r->Tokens().IsEmpty());
}

// The enabled state is stored before the missing workflow raises the error, so the transition
// still reads as enabled after the failed call.
TEST(Fire, WithoutAWorkflowEnablingFailsAfterDrawing)
{
    TestNet net;
    Transition loose(net.context);
    EXPECT_EQ(ErrorNumberOf([&] { loose.SetEnabled(true); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    EXPECT_TRUE(loose.Enabled());
}
