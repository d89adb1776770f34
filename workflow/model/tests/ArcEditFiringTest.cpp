// A firing follows the arcs as they stand at that moment: each edit below is made after the
// net has fired once (so whatever firing keeps of the arcs was read), then the net fires again.
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// The places P, Q and R and an automatic transition A, not joined yet.
struct Unjoined
{
    TestNet net;
    std::shared_ptr<Place> p = net.AddPlace(QStringLiteral("P"));
    std::shared_ptr<Place> q = net.AddPlace(QStringLiteral("Q"));
    std::shared_ptr<Place> r = net.AddPlace(QStringLiteral("R"));
    std::shared_ptr<Transition> a = net.AddTransition(QStringLiteral("A"), plxAutomatic);
};

// P -> A -> Q, which has fired once: its token rests in Q. R stands apart.
struct FiredChain : Unjoined
{
    FiredChain()
    {
        net.Connect({p}, a, {q});
        net.Put(p);
        EXPECT_EQ(KeysIn(*q), QStringList{"Token2"});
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
    chain.ArcOf(chain.a->OutArcs).Place = chain.r.get();

    chain.net.Put(chain.p);

    EXPECT_EQ(KeysIn(*chain.q), QStringList{"Token2"});
    EXPECT_EQ(KeysIn(*chain.r), QStringList{"Token4"});
    EXPECT_TRUE(chain.p->Tokens().IsEmpty());
}

TEST(ArcEditFiring, AnInputArcPointedAtAnotherPlaceTakesFromThatPlace)
{
    FiredChain chain;
    chain.ArcOf(chain.a->InArcs).Place = chain.r.get();
    chain.p->OutArcs.Remove(1);

    chain.net.Put(chain.p); // no longer an input of A
    EXPECT_EQ(KeysIn(*chain.p), QStringList{"Token3"});
    chain.r->OutArcs.Add(chain.a->InArcs.Item(1), chain.a->InArcs.KeyAt(1));
    chain.net.Put(chain.r);

    EXPECT_EQ(KeysIn(*chain.p), QStringList{"Token3"});
    EXPECT_TRUE(chain.r->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*chain.q), (QStringList{"Token2", "Token5"}));
    EXPECT_EQ(chain.net.workflow->Tokens.Item(QStringLiteral("Token4"))->ConsumeTransition.data(),
              chain.a.get());
}

TEST(ArcEditFiring, AnOutputArcAddedGetsATokenOfItsOwn)
{
    FiredChain chain;
    chain.net.workflow->CreateArc(chain.r.get(), chain.a.get(), plxOutArc);

    chain.net.Put(chain.p);

    EXPECT_EQ(KeysIn(*chain.q), (QStringList{"Token2", "Token4"}));
    EXPECT_EQ(KeysIn(*chain.r), QStringList{"Token5"});
}

TEST(ArcEditFiring, AnInputArcAddedMakesTheTransitionWaitForBothPlaces)
{
    FiredChain chain;
    chain.net.workflow->CreateArc(chain.r.get(), chain.a.get(), plxInArc);

    chain.net.Put(chain.p);
    EXPECT_FALSE(chain.a->Enabled());
    EXPECT_EQ(KeysIn(*chain.p), QStringList{"Token3"});
    chain.net.Put(chain.r);

    EXPECT_TRUE(chain.p->Tokens().IsEmpty());
    EXPECT_TRUE(chain.r->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*chain.q), (QStringList{"Token2", "Token5"}));
}

TEST(ArcEditFiring, AnInputArcRemovedLeavesTheOtherInputToDecide)
{
    Unjoined n;
    n.net.Connect({n.p, n.q}, n.a, {n.r});
    n.net.Put(n.p);
    n.net.Put(n.q);
    ASSERT_EQ(KeysIn(*n.r), QStringList{"Token3"});

    Unlink(*n.net.workflow, *n.a->InArcs.Item(2), true);
    n.net.Put(n.p);

    EXPECT_TRUE(n.p->Tokens().IsEmpty());
    EXPECT_EQ(KeysIn(*n.r), (QStringList{"Token3", "Token5"}));
}

TEST(ArcEditFiring, AnOutputArcRemovedMakesNoTokenThere)
{
    Unjoined n;
    n.net.Connect({n.p}, n.a, {n.q, n.r});
    n.net.Put(n.p);

    Unlink(*n.net.workflow, *n.a->OutArcs.Item(1), false);
    n.net.Put(n.p);

    EXPECT_EQ(KeysIn(*n.q), QStringList{"Token2"});
    EXPECT_EQ(KeysIn(*n.r), (QStringList{"Token3", "Token5"}));
}

TEST(ArcEditFiring, ADeletedTransitionNoLongerTakesFromItsPlace)
{
    FiredChain chain;
    Unlink(*chain.net.workflow, chain.ArcOf(chain.a->InArcs), true);
    Unlink(*chain.net.workflow, chain.ArcOf(chain.a->OutArcs), false);
    chain.net.workflow->Transitions.Remove(chain.a->Key);
    chain.a.reset();

    chain.net.Put(chain.p);

    EXPECT_EQ(KeysIn(*chain.p), QStringList{"Token3"});
    EXPECT_TRUE(Queued(*chain.net.workflow).isEmpty());
}

// A transition that goes while its arcs stay leaves them ending nowhere: the next token there
// meets the object-not-set Error, as it always has.
TEST(ArcEditFiring, ATransitionGoneUnderItsArcsRaisesObjectNotSet)
{
    FiredChain chain;
    chain.net.workflow->Transitions.Remove(chain.a->Key);
    chain.a.reset();

    EXPECT_EQ(ErrorNumberOf([&] { chain.net.Put(chain.p); }), 91);
}

TEST(ArcEditFiring, AnOutputArcWithoutPlaceFailsTheFiringBeforeItConsumes)
{
    FiredChain chain;
    chain.ArcOf(chain.a->OutArcs).Place = nullptr;

    EXPECT_EQ(ErrorNumberOf([&] { chain.net.Put(chain.p); }), 91);
    EXPECT_EQ(KeysIn(*chain.p), QStringList{"Token3"});
    EXPECT_EQ(KeysIn(*chain.q), QStringList{"Token2"});
}
