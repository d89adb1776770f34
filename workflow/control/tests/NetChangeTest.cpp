#include "testing/CaseName.h"
#include "workflow/control/tests/ControlFixture.h"
#include "workflow/dialogs/FiringForm.h"
#include "workflow/model/Token.h"

#include <QPushButton>
#include <QTreeWidget>

namespace plxr::testing {
namespace {

// The nodes and the control a change works on.
struct Net
{
    Plexaran &control;
    std::shared_ptr<Place> p, r, s, q;
    std::shared_ptr<Transition> t;

    std::shared_ptr<Arc> ArcBetween(const Place &place, const Transition &transition) const
    {
        for (const auto &entry : place.Workflow->Arcs)
            if (entry.value->Place == &place && entry.value->Transition == &transition)
                return entry.value;
        return nullptr;
    }
};

// The net as the person left it in test mode: P (one token) -> T -> Q, and beside it the
// places R (empty) and S (one token), not joined yet. T waits on the firing stack.
class NetChange : public ControlTest
{
protected:
    NetChange()
    {
        Join(*n.p, *n.t);
        Join(*n.t, *n.q);
        Attach();
    }

    void Hold(Place &place) { place.AddToken(net->CreateToken(&place)); }
    QStringList Stack() const
    {
        QStringList names;
        for (const auto &entry : net->FiringStack)
            names << entry.value->Name();
        return names;
    }
    // The tokens P, R, S and Q hold.
    QList<int> Held() const
    {
        return {n.p->Tokens().Count(), n.r->Tokens().Count(), n.s->Tokens().Count(),
                n.q->Tokens().Count()};
    }

    Net n{*control,
          AddPlace(QStringLiteral("P"), 600, 1200),
          AddPlace(QStringLiteral("R"), 600, 2400),
          AddPlace(QStringLiteral("S"), 600, 3600),
          AddPlace(QStringLiteral("Q"), 4200, 1200),
          AddTransition(QStringLiteral("T"), 2400, 1200)};
};

struct Edit
{
    const char *name;
    // Readies the net before the tokens come (optional), then changes it.
    std::function<void(Net &)> before;
    std::function<void(Net &)> change;
    bool automatic;
    // After the change: what the firing stack offers and whether T shows enabled; after a
    // FireNext (when the stack offers anything): the tokens of P, R, S and Q.
    QStringList stack;
    bool enabled;
    QList<int> held;
};

void PrintTo(const Edit &edit, std::ostream *out)
{
    *out << edit.name;
}

class NetChangeTest : public NetChange, public ::testing::WithParamInterface<Edit>
{
};

const Edit Edits[] = {
    {"DeletingTheInputArcTakesTheTransitionOffTheStack",
     {},
     [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.p, *n.t)); },
     false,
     {},
     false,
     {1, 0, 1, 0}},
    {"DeletingASegmentOfTheInputArcDoesTheSame",
     {},
     [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.p, *n.t)->Vectors()->Item(1)); },
     false,
     {},
     false,
     {1, 0, 1, 0}},
    {"DeletingTheInputPlaceTakesTheTransitionOffTheStack",
     {},
     [](Net &n) { n.control.DeleteObject(n.p); },
     false,
     {},
     false,
     {1, 0, 1, 0}},
    {"DeletingTheSelectedInputPlaceAndArcTakesItOffOnce",
     {},
     [](Net &n) {
         const auto arc = n.ArcBetween(*n.p, *n.t);
         n.control.Selection()->Add(n.p, n.p->Key);
         n.control.Selection()->Add(arc, arc->Key);
         n.control.Delete();
     },
     false,
     {},
     false,
     {1, 0, 1, 0}},
    {"ASecondInputFromAnEmptyPlaceTakesItOffTheStack",
     {},
     [](Net &n) { n.control.InsertArc(n.r.get(), n.t.get()); },
     false,
     {},
     false,
     {1, 0, 1, 0}},
    {"ASecondInputFromAHeldPlaceKeepsItWaitingAndFiringTakesBoth",
     {},
     [](Net &n) { n.control.InsertArc(n.s.get(), n.t.get()); },
     false,
     {"T"},
     true,
     {0, 0, 0, 1}},
    {"DeletingTheEmptyInputLeavesItWaitingOnTheOtherOne",
     [](Net &n) { n.control.InsertArc(n.r.get(), n.t.get()); },
     [](Net &n) { n.control.DeleteObject(n.r); },
     false,
     {"T"},
     true,
     {0, 0, 1, 1}},
    {"AnAutomaticTransitionWhoseEmptyInputGoesFiresAtOnce",
     [](Net &n) { n.control.InsertArc(n.r.get(), n.t.get()); },
     [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.r, *n.t)); },
     true,
     {},
     false,
     {0, 0, 1, 1}},
    {"AnInputArcFromAHeldPlaceEnablesATransitionThatHadNone",
     [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.p, *n.t)); },
     [](Net &n) { n.control.InsertArc(n.s.get(), n.t.get()); },
     false,
     {"T"},
     true,
     {1, 0, 0, 1}},
    {"DeletingTheOutputArcKeepsItWaiting",
     {},
     [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.q, *n.t)); },
     false,
     {"T"},
     true,
     {1, 0, 1, 0}},
    {"AWeightIsShownOnlyAndKeepsItWaiting",
     {},
     [](Net &n) { n.ArcBetween(*n.p, *n.t)->SetProperty(QStringLiteral("Weight"), 2); },
     false,
     {"T"},
     true,
     {0, 0, 1, 1}},
};

TEST_P(NetChangeTest, TheStackOffersWhatCanFireAndFiringTakesOnlyJoinedInputs)
{
    const Edit &edit = GetParam();
    if (edit.before)
        edit.before(n);
    if (edit.automatic)
        n.t->SetTriggerType(plxAutomatic);
    Hold(*n.s);
    Hold(*n.p);
    ASSERT_EQ(Held(), (QList<int>{1, 0, 1, 0}));
    edit.change(n);
    EXPECT_EQ(Stack(), edit.stack);
    EXPECT_EQ(n.t->Enabled(), edit.enabled);
    if (!net->FiringStack.IsEmpty())
        net->FireNext();
    EXPECT_EQ(Held(), edit.held);
    EXPECT_TRUE(Stack().isEmpty());
    EXPECT_EQ(messages.Messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Edits, NetChangeTest, ::testing::ValuesIn(Edits),
                         korvale::testing::CaseName());

// With case tracking an input qualifies by a case-enabled token, as when a token is removed:
// the input left keeps the transition waiting, a new empty one takes it off and shows so.
TEST_F(NetChange, WithCaseTrackingTheRemainingInputsDecide)
{
    net->CaseTracking = true;
    control->InsertArc(n.r.get(), n.t.get());
    Hold(*n.p);
    Hold(*n.r);
    ASSERT_EQ(Stack(), QStringList{"T"});
    control->DeleteObject(n.ArcBetween(*n.r, *n.t));
    EXPECT_EQ(Stack(), QStringList{"T"});
    control->InsertArc(n.s.get(), n.t.get());
    EXPECT_EQ(Stack(), QStringList());
    EXPECT_FALSE(n.t->Enabled());
    EXPECT_FALSE(n.s->CaseEnabled());
    EXPECT_TRUE(n.p->CaseEnabled());
}

// The "Firing Stack" window lists the stack when it opens and on "Refresh", not after a firing
// nor after a change of the net. A transition that left the stack with the change still shows
// until then, but "Fire Next" fires only what waits: here U (S -> U -> Q), queued after T.
struct StackChange
{
    const char *name;
    std::function<void(Net &)> change;
};

void PrintTo(const StackChange &change, std::ostream *out)
{
    *out << change.name;
}

class FiringStackWindowTest : public NetChange, public ::testing::WithParamInterface<StackChange>
{
};

const StackChange StackChanges[] = {
    {"DeletingTheTransition", [](Net &n) { n.control.DeleteObject(n.t); }},
    {"DeletingItsInputArc", [](Net &n) { n.control.DeleteObject(n.ArcBetween(*n.p, *n.t)); }},
    {"DeletingItsInputPlace", [](Net &n) { n.control.DeleteObject(n.p); }},
};

TEST_P(FiringStackWindowTest, FireNextFiresOnlyWhatStillWaits)
{
    const auto u = control->InsertTransition(QStringLiteral("U"));
    u->SetName(QStringLiteral("U"));
    control->InsertArc(n.s.get(), u.get());
    control->InsertArc(u.get(), n.q.get());
    Hold(*n.p);
    Hold(*n.s);
    FiringForm form(context);
    const auto rows = [&form] {
        QStringList names;
        for (int i = 0; i < form.lvwStack->topLevelItemCount(); ++i)
            names << form.lvwStack->topLevelItem(i)->text(0);
        return names;
    };
    ASSERT_EQ(rows(), (QStringList{"T", "U"}));

    GetParam().change(n);
    EXPECT_EQ(Stack(), QStringList{"U"});
    EXPECT_EQ(rows(), (QStringList{"T", "U"})) << "listed anew only on a command";
    form.btnFireNext->click();
    EXPECT_EQ(Held(), (QList<int>{1, 0, 0, 1})) << "U fired, T did not";
    EXPECT_EQ(rows(), (QStringList{"T", "U"}));
    form.btnRefresh->click();
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(messages.Messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Changes, FiringStackWindowTest, ::testing::ValuesIn(StackChanges),
                         korvale::testing::CaseName());

} // namespace
} // namespace plxr::testing
