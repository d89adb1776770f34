/*
 * Exercises the choice behind the output window without opening one. Giving it a transition makes
 * tokens for the output places, and these stay pending until Okay or Cancel decides about them.
 * Pending tokens already count in the workflow's list but sit in no place. Okay puts them into
 * their places, or only the chosen one for a select transition, and Cancel takes them out of the
 * workflow again.
 */
#include "workflow/dialogs/OutputChoice.h"
#include "workflow/dialogs/tests/DialogNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

struct Chosen : OutputNet
{
    // The calling order of the token selector: workflow, case, transition.
    void Open(Transition *transition)
    {
        // The transition comes last because setting it makes the new tokens, which belong to the
        // workflow and the case given before.
        choice.SetWorkflow(workflow.get());
        choice.SetWorkCase(workCase);
        choice.SetTransition(transition);
    }

    OutputChoice choice;
};

} // namespace

TEST(OutputChoice, WithoutATransitionOffersTheStartPlaceAndOkayStartsTheCaseThere)
{
    Chosen net;
    net.Open(nullptr);
    EXPECT_EQ(net.choice.TransitionText(), QStringLiteral("[Start]"));
    EXPECT_EQ(net.choice.CaseText(), QStringLiteral("WorkCase1"));
    EXPECT_EQ(net.choice.PlaceNames(), QStringList{"Start"});
    EXPECT_EQ(net.choice.Place(), net.start.get());
    EXPECT_EQ(net.workflow->Tokens.Count(), 1); // made, but in no place yet
    EXPECT_TRUE(net.start->Tokens().IsEmpty());

    EXPECT_TRUE(net.choice.Okay());
    EXPECT_EQ(net.choice.Action, QStringLiteral("Okay"));
    ASSERT_EQ(net.start->Tokens().Count(), 1);
    EXPECT_EQ(net.start->Tokens().Item(1)->WorkCase, net.workCase);
    // Once placed, the token is no longer pending.
    EXPECT_TRUE(net.choice.NewTokens().isEmpty());
}

// Each place keeps its own token and so its own tag. PA is current at first and gets "first";
// changing to PC shows an empty tag, which becomes "third"; going back to PA brings up "first"
// again. PB is never chosen and ends with an empty tag.
TEST(OutputChoice, EveryOutputPlaceGetsItsTokenWithTheTagTypedWhileItWasChosen)
{
    Chosen net;
    net.t->SetOutputType(plxDistribute);
    net.Open(net.t.get());
    EXPECT_EQ(net.choice.TransitionText(), QStringLiteral("T"));
    EXPECT_EQ(net.choice.PlaceNames(), (QStringList{"PA", "PB", "PC"}));
    net.choice.SetTag(QStringLiteral("first"));
    net.choice.ChooseEntry(QStringLiteral("PC"));
    EXPECT_EQ(net.choice.Tag(), QString());
    net.choice.SetTag(QStringLiteral("third"));
    net.choice.ChooseEntry(QStringLiteral("PA"));
    EXPECT_EQ(net.choice.Tag(), QStringLiteral("first"));

    EXPECT_TRUE(net.choice.Okay());
    const auto tagIn = [](const Place &place) { return place.Tokens().Item(1)->Tag(); };
    EXPECT_EQ(tagIn(*net.a), QStringLiteral("first"));
    EXPECT_EQ(tagIn(*net.b), QString());
    EXPECT_EQ(tagIn(*net.c), QStringLiteral("third"));
    EXPECT_EQ(net.a->Tokens().Item(1)->CreateTransition.data(), net.t.get());
}

// Tokens for the places not chosen must be gone from the workflow too, not just stay out of the
// places, so its list ends with 1 token.
TEST(OutputChoice, ASelectTransitionPutsATokenOnlyIntoTheChosenPlace)
{
    Chosen net;
    net.t->SetOutputType(plxSelect);
    net.Open(net.t.get());
    net.choice.ChooseEntry(QStringLiteral("PB"));
    EXPECT_TRUE(net.choice.Okay());
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
    EXPECT_EQ(net.b->Tokens().Count(), 1);
    EXPECT_TRUE(net.c->Tokens().IsEmpty());
    ASSERT_EQ(net.workflow->Tokens.Count(), 1);
    EXPECT_EQ(net.workflow->Tokens.Item(1)->Place.data(), net.b.get());
}

// The count of 4 is the held token plus one pending token for each of the three output places;
// Cancel removes just those three.
TEST(OutputChoice, CancelLeavesTheWorkflowsTokensAsTheyWere)
{
    Chosen net;
    const auto held = net.Put(net.start);
    net.Open(net.t.get());
    EXPECT_EQ(net.workflow->Tokens.Count(), 4);
    net.choice.Cancel();
    EXPECT_EQ(net.choice.Action, QStringLiteral("Cancel"));
    ASSERT_EQ(net.workflow->Tokens.Count(), 1);
    EXPECT_EQ(net.workflow->Tokens.Item(1), held);
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
}

// The second SetTransition replaces the pending list: NewTokens holds only the token for Start,
// not also the three made for T, so Okay puts nothing into PA.
TEST(OutputChoice, ANewListThrowsAwayNoTokenButTheUnplacedOnesOfTheLastAreNotPlaced)
{
    Chosen net;
    net.Open(net.t.get());
    net.choice.SetTransition(nullptr);
    EXPECT_EQ(net.choice.NewTokens().size(), 1);
    EXPECT_TRUE(net.choice.Okay());
    EXPECT_EQ(net.start->Tokens().Count(), 1);
    EXPECT_TRUE(net.a->Tokens().IsEmpty());
}

// Start is no output place of T, so no pending token exists for it: the place changes and the
// token being edited stays.
TEST(OutputChoice, APlaceWithoutANewTokenKeepsTheCurrentToken)
{
    Chosen net;
    net.Open(net.t.get());
    const auto current = net.choice.Token();
    net.choice.SetPlace(net.start.get());
    EXPECT_EQ(net.choice.Place(), net.start.get());
    EXPECT_EQ(net.choice.Token(), current);
}
