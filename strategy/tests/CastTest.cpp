#include "strategy/tests/StrategyFixture.h"

#include "workflow/model/PLXRDB.h"

using namespace korvale;
using korvale::testing::Net;

namespace {

qint32 level(const std::shared_ptr<plxr::Transition> &t)
{
    return t->ComputationLevel;
}

} // namespace

class Cast : public korvale::testing::StrategyTest
{
};

TEST_F(Cast, ChainNumbersEachTransitionByItsDistanceFromTheStart)
{
    Net net(Library);
    const auto start = net.Start();
    const auto p1 = net.Place("P1");
    const auto p2 = net.Place("P2");
    const auto t1 = net.Pass("T1", start, p1);
    const auto t2 = net.Pass("T2", p1, p2);
    const auto t3 = net.Pass("T3", p2, net.End());
    const auto strategy = Make("Chain", net);

    EXPECT_TRUE(strategy->CastWorkflow());
    EXPECT_EQ((std::vector{level(t1), level(t2), level(t3)}), (std::vector{1, 2, 3}));
    EXPECT_EQ(strategy->MaxLevel(), 3);
    EXPECT_TRUE(strategy->Cast);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Cast, JoiningTransitionTakesTheLevelOfTheLongestPath)
{
    // T1 feeds T2 and T3; T3 also takes T2's output.
    Net net(Library);
    const auto start = net.Start();
    const auto a = net.Place("A");
    const auto b = net.Place("B");
    const auto c = net.Place("C");
    const auto t1 = net.Transition("T1");
    net.In(start, t1);
    net.Out(t1, a);
    net.Out(t1, b);
    const auto t2 = net.Pass("T2", a, c);
    const auto t3 = net.Transition("T3");
    net.In(b, t3);
    net.In(c, t3);
    net.Out(t3, net.End());
    const auto strategy = Make("Diamond", net);

    EXPECT_TRUE(strategy->CastWorkflow());
    EXPECT_EQ((std::vector{level(t1), level(t2), level(t3)}), (std::vector{1, 2, 3}));
    EXPECT_EQ(strategy->MaxLevel(), 3);
}

TEST_F(Cast, UnreachedTransitionsAreZeroedAndNeverEvaluated)
{
    Net net(Library);
    const auto start = net.Start();
    const auto fed = net.Pass("Fed", start, net.Place("P1"));
    // Its input place has no producer.
    const auto orphan = net.Pass("Orphan", net.Place("Lonely"), net.Place("P2"));
    orphan->ComputationLevel = 7;
    const auto strategy = Make("Orphaned", net);

    EXPECT_TRUE(strategy->CastWorkflow());
    EXPECT_EQ(level(fed), 1);
    EXPECT_EQ(level(orphan), 0);
    EXPECT_EQ(strategy->MaxLevel(), 1);
}

TEST_F(Cast, NetWithoutStartOrWithoutPathsHasOneLevel)
{
    Net bare(Library);
    const auto t = bare.Pass("T", bare.Place("P"), bare.Place("Q"));
    const auto withoutStart = Make("NoStart", bare);
    EXPECT_TRUE(withoutStart->CastWorkflow());
    EXPECT_EQ(withoutStart->MaxLevel(), 1);
    EXPECT_EQ(level(t), 0);

    Net lone(Library);
    lone.Start();
    const auto startOnly = Make("StartOnly", lone);
    EXPECT_TRUE(startOnly->CastWorkflow());
    EXPECT_EQ(startOnly->MaxLevel(), 1);

    const auto withoutNet = AllStrategies().CreateNew("Empty");
    EXPECT_TRUE(withoutNet->CastWorkflow());
    EXPECT_TRUE(withoutNet->Loaded());
    EXPECT_EQ(withoutNet->MaxLevel(), 1);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Cast, CyclicNetIsRefusedNamingATransitionOnTheCycle)
{
    // Start -> T1 -> P1 -> T2 -> P2 -> T1 again; T2 also leads on to T3.
    Net net(Library);
    const auto start = net.Start();
    const auto p1 = net.Place("P1");
    const auto p2 = net.Place("P2");
    const auto t1 = net.Transition("T1");
    net.In(start, t1);
    net.In(p2, t1);
    net.Out(t1, p1);
    const auto t2 = net.Transition("T2");
    net.In(p1, t2);
    net.Out(t2, p2);
    const auto p3 = net.Place("P3");
    net.Out(t2, p3);
    const auto t3 = net.Pass("T3", p3, net.End());
    const auto strategy = Make("Loop", net);

    EXPECT_FALSE(strategy->CastWorkflow());
    EXPECT_FALSE(strategy->Cast);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Unable to cast workflow.  Transition T1 lies on a cycle: a "
                           "strategy's net must not lead back to a place it has already "
                           "passed."}));
    EXPECT_EQ((std::vector{level(t1), level(t2), level(t3)}), (std::vector{0, 0, 0}));
}

TEST_F(Cast, AnyChangeOfTheNetOrTheStrategyAsksForANewCast)
{
    Net net(Library);
    const auto start = net.Start();
    const auto p1 = net.Place("P1");
    net.Pass("T1", start, p1);
    const auto strategy = Make("Growing", net);
    ASSERT_TRUE(strategy->CastWorkflow());
    ASSERT_EQ(strategy->MaxLevel(), 1);

    // An arc drawn on the diagram marks the workflow changed.
    const auto t2 = net.Pass("T2", p1, net.End());
    net.Workflow->SetDirty(true);
    EXPECT_FALSE(strategy->Cast);
    EXPECT_TRUE(strategy->CastWorkflow());
    EXPECT_EQ(level(t2), 2);
    EXPECT_EQ(strategy->MaxLevel(), 2);

    // Marking the strategy changed drops the cast but leaves the net's own flag.
    net.Workflow->SetDirty(false);
    strategy->SetDirty(true);
    EXPECT_FALSE(strategy->Cast);
    EXPECT_FALSE(net.Workflow->Dirty());
    EXPECT_TRUE(strategy->Dirty());

    // Clearing the strategy's flag clears the net's; a changed net alone makes it changed.
    net.Workflow->SetDirty(true);
    strategy->SetDirty(false);
    EXPECT_FALSE(net.Workflow->Dirty());
    EXPECT_FALSE(strategy->Dirty());
    net.Workflow->SetDirty(true);
    EXPECT_TRUE(strategy->Dirty());

    // A net no longer attached no longer drops the cast.
    strategy->CastWorkflow();
    const auto old = net.Workflow;
    strategy->SetWorkflow(Net(Library).Workflow);
    strategy->Cast = true;
    old->SetDirty(true);
    EXPECT_TRUE(strategy->Cast);
}

TEST_F(Cast, StoredNetIsReadOnTheFirstCast)
{
    Net net(Library);
    const auto start = net.Start();
    net.Pass("T1", start, net.Place("P1"));
    ASSERT_EQ(CurrentStrategyEngine()->NetStore().SaveWorkFlow(*net.Workflow), 0);

    const auto stored = AllStrategies().CreateNew("Stored");
    stored->WorkflowId = net.Workflow->RecId;
    ASSERT_FALSE(stored->Loaded());
    EXPECT_TRUE(stored->CastWorkflow());
    EXPECT_TRUE(stored->Loaded());
    ASSERT_TRUE(stored->Workflow());
    EXPECT_NE(stored->Workflow(), net.Workflow);
    EXPECT_EQ(stored->Workflow()->Transitions.Item(1)->Name(), QStringLiteral("T1"));
    EXPECT_EQ(stored->Workflow()->Transitions.Item(1)->ComputationLevel, 1);

    // A row that is gone leaves the strategy without a net, read.
    const auto gone = AllStrategies().CreateNew("Gone");
    gone->WorkflowId = 4711;
    EXPECT_TRUE(gone->CastWorkflow());
    EXPECT_TRUE(gone->Loaded());
    EXPECT_FALSE(gone->Workflow());
}
