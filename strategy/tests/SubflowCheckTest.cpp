#include "strategy/SubflowCheck.h"
#include "strategy/tests/StrategyFixture.h"

#include "workflow/model/Transition.h"

using namespace korvale;

TEST(ExpandSubflowIds, RefusesWhatWouldMakeAWorkflowContainItself)
{
    // 1 contains 2, 2 contains 3; 7 and 8 already contain each other.
    const QList<SubflowLink> links = {{1, 2}, {2, 3}, {7, 8}, {8, 7}};
    struct Case
    {
        qint32 receiving;
        qint32 inserted;
        bool refused;
    };
    const std::vector<Case> cases = {
        {5, 5, true},  // itself
        {0, 0, true},  // two strategies never saved
        {2, 1, true},  // the container into what it contains
        {3, 1, true},  // through the chain
        {1, 2, false}, // a second transition of what is contained already
        {1, 4, false}, // an unrelated workflow
        {4, 7, false}, // a stored cycle elsewhere ends the walk
        {7, 1, false}, {8, 7, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandSubflowIds(c.receiving, c.inserted, links), c.refused)
            << c.receiving << " <- " << c.inserted;
}

class SubflowLinksTest : public korvale::testing::StrategyTest
{
};

// The stored links and those of a net edited since its last save both count.
TEST_F(SubflowLinksTest, StoredAndEditedNetsGiveTheirLinks)
{
    auto stored = [&](const QString &name) {
        korvale::testing::Net net(Library);
        net.Pass(QStringLiteral("T1"), net.Start(), net.Place(QStringLiteral("P1")));
        auto strategy = Make(name, net);
        EXPECT_TRUE(strategy->Save()) << Dialogs.Messages().join('|').toStdString();
        return strategy;
    };
    const auto inner = stored(QStringLiteral("Inner"));
    const auto outer = stored(QStringLiteral("Outer"));
    const auto other = stored(QStringLiteral("Other"));

    outer->Workflow()->Transitions.Item(1)->SubflowId = inner->WorkflowId;
    ASSERT_TRUE(outer->Save());
    other->Workflow()->Transitions.Item(1)->SubflowId = outer->WorkflowId;

    EXPECT_EQ(SubflowLinks(Db(), AllStrategies()),
              (QList<SubflowLink>{{outer->WorkflowId, inner->WorkflowId},
                                  {outer->WorkflowId, inner->WorkflowId},
                                  {other->WorkflowId, outer->WorkflowId}}));
    EXPECT_TRUE(ExpandSubflowIds(inner->WorkflowId, other->WorkflowId,
                                 SubflowLinks(Db(), AllStrategies())));
}
