// A firing follows the arcs as they stand at that moment: each edit below is made after the
// net has fired once (so whatever firing keeps of the arcs was read), then the net fires again.
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// P0 -> A -> P1 with an automatic A, which has fired once: its token rests in P1.
struct FiredChain
{
    TestNet net;
    std::shared_ptr<Place> p0 = net.AddPlace(QStringLiteral("P0"));
    std::shared_ptr<Place> p1 = net.AddPlace(QStringLiteral("P1"));
    std::shared_ptr<Place> p2 = net.AddPlace(QStringLiteral("P2"));
    std::shared_ptr<Transition> a = net.AddTransition(QStringLiteral("A"), plxAutomatic);

    FiredChain()
    {
        net.Connect({p0}, a, {p1});
        net.Put(p0);
        EXPECT_EQ(KeysIn(*p1), QStringList{"Token2"});
    }

    Arc &ArcOf(ArcCollection &arcs) { return *arcs.Item(1); }
};

// Takes an arc off its two nodes and the workflow, as the diagram control deletes one.
void Unlink(Workflow &workflow, Arc &arc, bool in)
{
    Transition &transition = *arc.Transition;
    Place &place = *arc.Place;
    // The last of these lets the arc go.
    const QString key = arc.Key;
    (in ? transition.InArcs : transition.OutArcs).Remove(key);
    (in ? place.OutArcs : place.InArcs).Remove(key);
    workflow.Arcs.Remove(key);
}

} // namespace

TEST(ArcEditFiring, AnOutputArcPointedAtAnotherPlaceSendsTheNextTokenThere)
{
    FiredChain chain;
    chain.ArcOf(chain.a->OutArcs).Place = chain.p2.get();

    chain.net.Put(chain.p0);

    EXPECT_EQ(KeysIn(*chain.p1), QStringList{"Token2"});
    EXPECT_EQ(KeysIn(*chain.p2), QStringList{"Token4"});
    EXPECT_TRUE(chain.p0->Tokens().IsEmpty());
}

TEST(ArcEditFiring, AnInputArcPointedAtAnotherPlaceTakesFromThatPlace)
{
    FiredChain chain;
    chain.ArcOf(chain.a->InArcs).Place = chain.p2.get();
    chain.p0->OutArcs.Remove(1);

    chain.net.Put(chain.p0); // no longer an input of A
    EXPECT_EQ(KeysIn(*chain.p0), QStringList{"Token3"});
    chain.p2->OutArcs.Add(chain.a->InArcs.Item(1), chain.a->InArcs.KeyAt(1));
    chain.net.Put(chain.p2);

    EXPECT_EQ(KeysIn(*chain.p0), QStringList{"Token3"});
    EXPECT_TRUE(chain.p2->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*chain.p1), (QStringList{"Token2", "Token5"}));
    EXPECT_EQ(chain.net.workflow->Tokens.Item(QStringLiteral("Token4"))->ConsumeTransition.data(),
              chain.a.get());
}

TEST(ArcEditFiring, AnOutputArcAddedGetsATokenOfItsOwn)
{
    FiredChain chain;
    chain.net.workflow->CreateArc(chain.p2.get(), chain.a.get(), plxOutArc);

    chain.net.Put(chain.p0);

    EXPECT_EQ(KeysIn(*chain.p1), (QStringList{"Token2", "Token4"}));
    EXPECT_EQ(KeysIn(*chain.p2), QStringList{"Token5"});
}

TEST(ArcEditFiring, AnInputArcAddedMakesTheTransitionWaitForBothPlaces)
{
    FiredChain chain;
    chain.net.workflow->CreateArc(chain.p2.get(), chain.a.get(), plxInArc);

    chain.net.Put(chain.p0);
    EXPECT_FALSE(chain.a->Enabled());
    EXPECT_EQ(KeysIn(*chain.p0), QStringList{"Token3"});
    chain.net.Put(chain.p2);

    EXPECT_TRUE(chain.p0->Tokens().IsEmpty());
    EXPECT_TRUE(chain.p2->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*chain.p1), (QStringList{"Token2", "Token5"}));
}

TEST(ArcEditFiring, AnInputArcRemovedLeavesTheOtherInputToDecide)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto q = net.AddPlace(QStringLiteral("Q"));
    const auto out = net.AddPlace(QStringLiteral("Out"));
    const auto a = net.AddTransition(QStringLiteral("A"), plxAutomatic);
    net.Connect({p, q}, a, {out});
    net.Put(p);
    net.Put(q);
    ASSERT_EQ(KeysIn(*out), QStringList{"Token3"});

    Unlink(*net.workflow, *a->InArcs.Item(2), true);
    net.Put(p);

    EXPECT_TRUE(p->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*out), (QStringList{"Token3", "Token5"}));
}

TEST(ArcEditFiring, AnOutputArcRemovedMakesNoTokenThere)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto left = net.AddPlace(QStringLiteral("Left"));
    const auto right = net.AddPlace(QStringLiteral("Right"));
    const auto a = net.AddTransition(QStringLiteral("A"), plxAutomatic);
    net.Connect({p}, a, {left, right});
    net.Put(p);

    Unlink(*net.workflow, *a->OutArcs.Item(1), false);
    net.Put(p);

    EXPECT_EQ(KeysIn(*left), QStringList{"Token2"});
    EXPECT_EQ(KeysIn(*right), (QStringList{"Token3", "Token5"}));
}

TEST(ArcEditFiring, ADeletedTransitionNoLongerTakesFromItsPlace)
{
    FiredChain chain;
    Unlink(*chain.net.workflow, chain.ArcOf(chain.a->InArcs), true);
    Unlink(*chain.net.workflow, chain.ArcOf(chain.a->OutArcs), false);
    chain.net.workflow->Transitions.Remove(chain.a->Key);
    chain.a.reset();

    chain.net.Put(chain.p0);

    EXPECT_EQ(KeysIn(*chain.p0), QStringList{"Token3"});
    EXPECT_TRUE(Queued(*chain.net.workflow).isEmpty());
}

// A transition that goes while its arcs stay leaves them ending nowhere: the next token there
// meets the object-not-set Error, as it always has.
TEST(ArcEditFiring, ATransitionGoneUnderItsArcsRaisesObjectNotSet)
{
    FiredChain chain;
    chain.net.workflow->Transitions.Remove(chain.a->Key);
    chain.a.reset();

    EXPECT_EQ(ErrorNumberOf([&] { chain.net.Put(chain.p0); }), 91);
}

TEST(ArcEditFiring, AnOutputArcWithoutPlaceFailsTheFiringBeforeItConsumes)
{
    FiredChain chain;
    chain.ArcOf(chain.a->OutArcs).Place = nullptr;

    EXPECT_EQ(ErrorNumberOf([&] { chain.net.Put(chain.p0); }), 91);
    EXPECT_EQ(KeysIn(*chain.p0), QStringList{"Token3"});
    EXPECT_EQ(KeysIn(*chain.p1), QStringList{"Token2"});
}
