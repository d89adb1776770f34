#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// A parent In -> Run -> Out whose transition embeds a sub-workflow Start -> Step -> End with
// an automatic step.
struct Embedded : TestNet
{
    std::shared_ptr<Place> in = AddPlace(QStringLiteral("In"));
    std::shared_ptr<Place> out = AddPlace(QStringLiteral("Out"));
    std::shared_ptr<Transition> run = AddTransition(QStringLiteral("Run"));
    std::shared_ptr<Workflow> sub = std::make_shared<Workflow>(context);
    std::shared_ptr<Place> start = AddPlace(QStringLiteral("Start"), sub);
    std::shared_ptr<Place> end = AddPlace(QStringLiteral("End"), sub);
    std::shared_ptr<Transition> step = AddTransition(QStringLiteral("Step"), plxAutomatic, sub);

    Embedded()
    {
        Connect({in}, run, {out});
        Connect({start}, step, {end});
        sub->StartPlace = start;
        sub->SetEndPlace(end);
        run->SetObject(sub);
    }
};

} // namespace

TEST(Subworkflow, AFinishedCaseMakesTheEmbeddingTransitionsOutput)
{
    Embedded net;
    net.workflow->CaseTracking = true; // the case travels through the sub-workflow's firings
    const auto workCase = net.Case(QStringLiteral("WorkCase1"));
    const auto input = net.Put(net.in, workCase);
    net.dialogs.SelectAnswers = {QStringLiteral("WorkCase1")};
    QStringList started;
    QObject::connect(
        net.sub.get(), &Workflow::TokenAdded, [&](Place *place, const TokenRef &token) {
            if (place == net.start.get())
                started << token->WorkCase->Name + '/' + token->CreateTransition.data()->Name();
        });
    int finished = 0;
    QObject::connect(net.sub.get(), &Workflow::CaseFinished, [&](const TokenRef &) { ++finished; });

    net.workflow->FireNext(net.run.get());

    EXPECT_EQ(net.run->Subflow(), net.sub);
    EXPECT_EQ(started, QStringList{"WorkCase1/Run"});
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(net.end->Tokens().IsEmpty()); // no history kept
    // The input was consumed when the case started.
    EXPECT_TRUE(net.in->Tokens().IsEmpty());
    EXPECT_EQ(input->ConsumeTransition.data(), net.run.get());
    ASSERT_EQ(net.out->Tokens().Count(), 1);
    const auto made = net.out->Tokens().Item(1);
    EXPECT_EQ(made->CreateTransition.data(), net.run.get());
    EXPECT_EQ(made->WorkCase, workCase);
    EXPECT_TRUE(net.workflow->Tokens.Contains(made->Key()));
    // Nothing was left to fire next in either workflow, and nobody is told so.
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    // Each further firing starts another case.
    net.Put(net.in, workCase);
    net.dialogs.SelectAnswers = {QStringLiteral("WorkCase1")};
    net.workflow->FireNext(net.run.get());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(net.out->Tokens().Count(), 2);
}

// A case that runs to its end at once fires the next queued transition of the parent: another
// user transition on the same input must not take the token the firing already used.
TEST(Subworkflow, ACaseThatEndsAtOnceLeavesItsInputToNoOtherTransition)
{
    Embedded net;
    const auto other = net.AddTransition(QStringLiteral("Other"));
    net.Connect({net.in}, other, {net.out});
    const auto input = net.Put(net.in);
    ASSERT_EQ(Queued(*net.workflow), (QStringList{net.run->Key, other->Key}));

    net.workflow->FireNext(net.run.get());

    EXPECT_TRUE(net.in->Tokens().IsEmpty());
    EXPECT_EQ(input->ConsumeTransition.data(), net.run.get());
    ASSERT_EQ(net.out->Tokens().Count(), 1);
    EXPECT_EQ(net.out->Tokens().Item(1)->CreateTransition.data(), net.run.get());
    EXPECT_EQ(KeysIn(*net.out), QStringList{"Token2"});
    EXPECT_EQ(net.workflow->Tokens.Count(), 2);
    EXPECT_TRUE(Queued(*net.workflow).isEmpty());
    EXPECT_FALSE(other->Enabled());
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
}

TEST(Subworkflow, TheTagOfTheTokenTakenTravelsThroughTheSubworkflow)
{
    TestNet net;
    const auto in = net.AddPlace(QStringLiteral("In"));
    const auto out = net.AddPlace(QStringLiteral("Out"));
    const auto run = net.AddTransition(QStringLiteral("Run"));
    net.Connect({in}, run, {out});
    // A sub-workflow of one place, where every case starts and ends at once.
    const auto sub = std::make_shared<Workflow>(net.context);
    const auto only = net.AddPlace(QStringLiteral("Only"), sub);
    sub->StartPlace = only;
    sub->SetEndPlace(only);
    run->SetObject(sub);
    net.Put(in)->SetTag(QStringLiteral("order 7"));

    net.workflow->FireNext(run.get());

    ASSERT_EQ(out->Tokens().Count(), 1);
    EXPECT_EQ(out->Tokens().Item(1)->Tag(), QStringLiteral("order 7"));
    EXPECT_EQ(sub->Tokens.Item(1)->Tag(), QStringLiteral("order 7"));
}

TEST(Subworkflow, AFinishedCaseSharesItsCustomPropertiesWithTheOutput)
{
    Embedded net;
    auto size = korvale::NewPropertyItem(QStringLiteral("Size"), 1, 5);
    net.end->TokenProperties->Add(size, size->Name);
    net.Put(net.in);
    net.workflow->FireNext(net.run.get());
    ASSERT_EQ(net.out->Tokens().Count(), 1);
    const auto properties = net.out->Tokens().Item(1)->CustomProperties();
    ASSERT_NE(properties, nullptr);
    const auto finished = net.sub->Tokens.Item(net.sub->Tokens.Count());
    EXPECT_EQ(properties, finished->CustomProperties()); // the same collection
}

TEST(Subworkflow, KeptHistoryLeavesTheFinishedTokenInTheEndPlace)
{
    Embedded net;
    net.sub->KeepHistory = true;
    net.Put(net.in);
    net.workflow->FireNext(net.run.get());
    EXPECT_EQ(net.end->Tokens().Count(), 1);
    EXPECT_EQ(net.out->Tokens().Count(), 1);
}

TEST(Subworkflow, ANamedParentGetsItsOutputInItsOwnWorkflowAndNoCaseFinishedIsRaised)
{
    Embedded net;
    net.sub->SubflowTransition = net.run.get();
    // The diagram shows another workflow whose tokens would collide with the parent's keys.
    TestNet shown;
    FakeDiagram diagram;
    diagram.shown = shown.workflow;
    net.context->CurrentDiagram = &diagram;
    const auto elsewhere = shown.AddPlace(QStringLiteral("Elsewhere"));
    for (int i = 0; i < 3; ++i)
        shown.workflow->CreateToken(elsewhere.get());
    int raised = 0;
    QObject::connect(net.sub.get(), &Workflow::CaseFinished, [&](const TokenRef &) { ++raised; });
    net.Put(net.in);
    net.Put(net.in); // a second token keeps Run enabled: nothing else fires it

    net.workflow->FireNext(net.run.get());

    EXPECT_EQ(raised, 0);
    ASSERT_EQ(net.out->Tokens().Count(), 1);
    const auto made = net.out->Tokens().Item(1);
    EXPECT_EQ(made->Key(), QStringLiteral("Token3"));
    EXPECT_TRUE(net.workflow->Tokens.Contains(QStringLiteral("Token3")));
    EXPECT_EQ(made->CreateTransition.data(), net.run.get());
    EXPECT_EQ(shown.workflow->Tokens.Count(), 3);
    EXPECT_EQ(net.in->Tokens().Count(), 1);
}

TEST(Subworkflow, WithoutAStartPlaceTheFiringIsReportedAndNothingMoves)
{
    Embedded net;
    net.sub->StartPlace = nullptr;
    net.Put(net.in);
    net.workflow->FireNext(net.run.get());
    EXPECT_EQ(net.messages.Messages(),
              QStringList{"Object variable or With block variable not set"});
    EXPECT_EQ(net.in->Tokens().Count(), 1);
    EXPECT_TRUE(net.out->Tokens().IsEmpty());
}
