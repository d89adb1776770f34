#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// Takes a transition off its workflow as the diagram control deletes one: its arcs leave the
// places and the workflow, then the transition leaves the workflow's transitions.
void Delete(std::shared_ptr<Transition> &transition)
{
    Workflow &workflow = *transition->Workflow;
    for (ArcCollection *arcs : {&transition->InArcs, &transition->OutArcs})
        for (const auto &entry : *arcs) {
            Place &place = *entry.value->Place;
            (arcs == &transition->InArcs ? place.OutArcs : place.InArcs).Remove(entry.key);
            workflow.Arcs.Remove(entry.key);
        }
    workflow.Transitions.Remove(transition->Key);
    transition.reset();
}

// Feed fills Shared, from which the automatic transitions A (into Left) and B (into Right)
// both take.
struct Fork
{
    TestNet net;
    std::shared_ptr<Place> source = net.AddPlace(QStringLiteral("Source"));
    std::shared_ptr<Place> shared = net.AddPlace(QStringLiteral("Shared"));
    std::shared_ptr<Place> left = net.AddPlace(QStringLiteral("Left"));
    std::shared_ptr<Place> right = net.AddPlace(QStringLiteral("Right"));
    std::shared_ptr<Transition> a;

    Fork()
    {
        net.Connect({source}, net.AddTransition(QStringLiteral("Feed"), plxAutomatic), {shared});
        a = net.AddTransition(QStringLiteral("A"), plxAutomatic);
        net.Connect({shared}, a, {left});
        net.Connect({shared}, net.AddTransition(QStringLiteral("B"), plxAutomatic), {right});
    }
};

} // namespace

TEST(AutomaticFiring, AChainRunsToItsEndWithinTheAddThatStartedIt)
{
    TestNet net;
    const auto p0 = net.AddPlace(QStringLiteral("P0"));
    const auto p1 = net.AddPlace(QStringLiteral("P1"));
    const auto p2 = net.AddPlace(QStringLiteral("P2"));
    net.Connect({p0}, net.AddTransition(QStringLiteral("A1"), plxAutomatic), {p1});
    net.Connect({p1}, net.AddTransition(QStringLiteral("A2"), plxAutomatic), {p2});
    QStringList added;
    QObject::connect(net.workflow.get(), &Workflow::TokenAdded,
                     [&](Place *place, const TokenRef &) { added << place->Name(); });

    net.Put(p0);

    EXPECT_TRUE(p0->Tokens().IsEmpty());
    EXPECT_TRUE(p1->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*p2), QStringList{"Token3"});
    EXPECT_TRUE(Queued(*net.workflow).isEmpty());
    // A firing asked for while another runs waits for it: A1 finishes (its token in P1
    // reported) before A2 fires; the first add is reported last, after its chain.
    EXPECT_EQ(added, (QStringList{"P1", "P2", "P0"}));
}

TEST(AutomaticFiring, AQueuedFiringWhoseTransitionWasDisabledMeanwhileIsDropped)
{
    Fork fork;

    fork.net.Put(fork.source);

    // Both A and B were enabled by the one token; A took it first.
    EXPECT_EQ(fork.left->Tokens().Count(), 1);
    EXPECT_TRUE(fork.right->Tokens().IsEmpty());
    EXPECT_TRUE(fork.net.messages.Prompts.isEmpty());
}

TEST(AutomaticFiring, ACycleOfAutomaticTransitionsStopsAtTheBound)
{
    TestNet net;
    net.context->Firings().Limit = 50;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto loop = net.AddTransition(QStringLiteral("Loop"), plxAutomatic);
    net.Connect({p}, loop, {p});

    net.Put(p);

    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text,
              QStringLiteral("Firing stopped after 50 firings in a row: the workflow may hold a "
                             "cycle of automatic transitions."));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));
    EXPECT_EQ(net.workflow->Tokens.Count(), 51); // the first token and one per firing
    EXPECT_EQ(p->Tokens().Count(), 1);
    EXPECT_TRUE(loop->Enabled());

    // The next action starts a new count.
    net.Put(p);
    EXPECT_EQ(net.messages.Prompts.size(), 2);
    EXPECT_EQ(net.workflow->Tokens.Count(), 102);
}

TEST(AutomaticFiring, TheDefaultBoundEndsALoopWithoutExhaustingTheStack)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    net.Connect({p}, net.AddTransition(QStringLiteral("Loop"), plxAutomatic), {p});
    net.Put(p);
    EXPECT_EQ(net.messages.Messages().size(), 1);
    EXPECT_EQ(net.workflow->Tokens.Count(), 1 + FiringQueue::DefaultLimit);
}

TEST(AutomaticFiring, AFailingFiringLeavesNothingQueuedForLater)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto q = net.AddPlace(QStringLiteral("Q"));
    const auto out = net.AddPlace(QStringLiteral("Out"));
    const auto t = net.AddTransition(QStringLiteral("T"), plxAutomatic);
    net.Connect({p, q}, t, {out});
    net.Put(q);
    // Enabled by hand while P is empty: the firing fails and the failure reaches the caller.
    EXPECT_THROW(t->SetEnabled(true), korvale::Error);
    EXPECT_EQ(q->Tokens().Count(), 1);
    // The queue is idle again: the next completion fires normally.
    net.Put(p);
    EXPECT_TRUE(p->Tokens().IsEmpty());
    EXPECT_TRUE(q->Tokens().IsEmpty());
    EXPECT_EQ(out->Tokens().Count(), 1);
}

// A host that receives TokenAdded deletes a transition the token enabled: its firing, asked for
// and waiting, is dropped, and the other transition the token enabled fires instead.
TEST(AutomaticFiring, AQueuedFiringWhoseTransitionWentMeanwhileIsDropped)
{
    Fork fork;
    TestNet &net = fork.net;
    QStringList queuedThen;
    QObject::connect(net.workflow.get(), &Workflow::TokenAdded,
                     [&](Place *place, const TokenRef &) {
                         if (place != fork.shared.get() || !fork.a)
                             return;
                         queuedThen = Queued(*net.workflow);
                         Delete(fork.a);
                     });

    net.Put(fork.source);

    EXPECT_EQ(queuedThen, (QStringList{"Transition1", "Transition2", "Transition3"}));
    EXPECT_TRUE(fork.left->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*fork.right), QStringList{"Token3"});
    EXPECT_TRUE(Queued(*net.workflow).isEmpty());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
}

// The firing queue does not own its transitions: one deleted while enabled leaves it; when the
// workflow goes, the enabled transitions it owns go with it, and one that a host still holds
// no longer has a workflow.
TEST(AutomaticFiring, AnEnabledTransitionThatGoesLeavesTheFiringQueue)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto q = net.AddPlace(QStringLiteral("Q"));
    const auto r = net.AddPlace(QStringLiteral("R"));
    auto deleted = net.AddTransition(QStringLiteral("Deleted"));
    std::weak_ptr<Transition> owned = net.AddTransition(QStringLiteral("Owned"));
    const auto held = net.AddTransition(QStringLiteral("Held"));
    net.Connect({p}, deleted, {});
    net.Connect({q}, owned.lock(), {});
    net.Connect({r}, held, {});
    net.Put(p);
    net.Put(q);
    net.Put(r);
    ASSERT_EQ(Queued(*net.workflow), (QStringList{"Transition1", "Transition2", "Transition3"}));

    Delete(deleted);
    EXPECT_EQ(Queued(*net.workflow), (QStringList{"Transition2", "Transition3"}));

    std::weak_ptr<Workflow> gone = net.workflow;
    net.context->CurrentWorkflow = nullptr;
    net.workflow.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(owned.expired());
    EXPECT_TRUE(held->Workflow.isNull());
}

// A host closes the workflow from TokenAdded while a transition fires, by the user's FireNext
// or automatically: the workflow and the transition outlive the firing, which consumes its
// input as usual before they go.
TEST(AutomaticFiring, ATransitionWhoseWorkflowGoesWhileItFiresOutlivesTheFiring)
{
    for (const TriggerTypes trigger : {plxUser, plxAutomatic}) {
        SCOPED_TRACE(trigger);
        TestNet net;
        const auto p = net.AddPlace(QStringLiteral("P"));
        const auto q = net.AddPlace(QStringLiteral("Q"));
        std::weak_ptr<Transition> fired = net.AddTransition(QStringLiteral("T"), trigger);
        net.Connect({p}, fired.lock(), {q});
        int inputWhenGone = -1;
        QObject::connect(fired.lock().get(), &QObject::destroyed,
                         [&] { inputWhenGone = p->Tokens().Count(); });
        QObject::connect(net.workflow.get(), &Workflow::TokenAdded,
                         [&](Place *place, const TokenRef &) {
                             if (place != q.get())
                                 return;
                             net.context->CurrentWorkflow = nullptr;
                             net.workflow.reset();
                         });
        const TokenRef input = net.Put(p);
        if (trigger == plxUser)
            net.workflow->FireNext();

        EXPECT_TRUE(fired.expired());
        EXPECT_EQ(inputWhenGone, 0);
        EXPECT_TRUE(p->Tokens().IsEmpty());
        EXPECT_TRUE(input->DateConsumed().isValid());
        EXPECT_TRUE(net.messages.Prompts.isEmpty());
        EXPECT_EQ(q->Tokens().Count(), 1);
    }
}

// The same from either signal of a finished case, raised when the firing's output reaches the
// workflow's end place.
TEST(AutomaticFiring, ATransitionWhoseWorkflowGoesAtAFinishedCaseOutlivesTheFiring)
{
    for (const bool placeSignal : {false, true}) {
        SCOPED_TRACE(placeSignal);
        TestNet net;
        const auto p = net.AddPlace(QStringLiteral("P"));
        const auto end = net.AddPlace(QStringLiteral("End"));
        std::weak_ptr<Transition> fired = net.AddTransition(QStringLiteral("T"), plxAutomatic);
        net.Connect({p}, fired.lock(), {end});
        net.workflow->SetEndPlace(end);
        int inputWhenGone = -1;
        QObject::connect(fired.lock().get(), &QObject::destroyed,
                         [&] { inputWhenGone = p->Tokens().Count(); });
        int finished = 0;
        const auto close = [&] {
            ++finished;
            net.context->CurrentWorkflow = nullptr;
            net.workflow.reset();
        };
        if (placeSignal)
            QObject::connect(end.get(), &Place::CaseFinished, close);
        else
            QObject::connect(net.workflow.get(), &Workflow::CaseFinished, close);
        const TokenRef input = net.Put(p);

        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(fired.expired());
        EXPECT_EQ(inputWhenGone, 0);
        EXPECT_TRUE(p->Tokens().IsEmpty());
        EXPECT_TRUE(input->DateConsumed().isValid());
        EXPECT_TRUE(end->Tokens().IsEmpty());
        EXPECT_TRUE(net.messages.Prompts.isEmpty());
    }
}
