#include "fuzzy/tests/FuzzyFixture.h"

using namespace korvale;
using korvale::testing::FuzzyTest;
using korvale::testing::Points;
using korvale::testing::PointsOf;

TEST_F(FuzzyTest, CreateFunctionGivesEachStyleItsDefaultPoints)
{
    FuzzySet set;
    const float unused = 1E+17f;
    EXPECT_EQ(double(unused), 99999998430674944.0);
    const std::pair<qint32, Points> cases[] = {
        {FuncStyle::Triangle, {-2, 0, 2, unused}},
        {FuncStyle::Trapezoid, {-2, -1, 1, 2}},
        {FuncStyle::LeftShoulder, {-2, 1, unused, unused}},
        {FuncStyle::RightShoulder, {-1, 2, unused, unused}},
        {7, {0, 0, 0, 0}},
    };
    int n = 0;
    for (const auto &[style, points] : cases) {
        const QString predicate = QStringLiteral("P%1").arg(++n);
        const auto f = set.CreateFunction(style, predicate);
        EXPECT_EQ(PointsOf(*f), points) << style;
        EXPECT_EQ(f->FuncStyle, style);
        EXPECT_EQ(f->Color, 0);
        EXPECT_EQ(f->Predicate(), predicate);
        EXPECT_EQ(f->FuzzySet(), &set);
        EXPECT_EQ(set.Functions.Item(predicate), f);
    }
    EXPECT_EQ(set.Functions.Count(), 5);
    EXPECT_FALSE(set.Dirty());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzyTest, APredicateTheSetHoldsIsRefusedAndTheFunctionStaysOutside)
{
    FuzzySet set;
    set.CreateFunction(FuncStyle::Triangle, "High");
    const auto same = set.CreateFunction(FuncStyle::Triangle, "High");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"High is already in use.",
                           "The predicate High is already being used in this fuzzy set.  Please "
                           "try again with a different descriptor."}));
    EXPECT_EQ(same->Predicate(), QString());
    EXPECT_EQ(set.Functions.Count(), 1);

    // Another letter case is the same predicate for the set.
    const auto other = set.CreateFunction(FuncStyle::Triangle, "HIGH");
    EXPECT_EQ(Dialogs.Messages().mid(2),
              QStringList({"HIGH is already in use.",
                           "The predicate HIGH is already being used in this fuzzy set.  Please "
                           "try again with a different descriptor."}));
    EXPECT_EQ(set.Functions.Count(), 1);
    EXPECT_NE(set.Functions.Item(1), other);
}

TEST_F(FuzzyTest, CloneCopiesTheFunctionsIntoAnUnsavedFuzzifier)
{
    const auto trend = NewSet("Trend");
    trend->RecId = 12;
    trend->SetDefuzzifier(true);
    trend->DefuzzMethod = DefuzzMethod::Centroid;
    trend->Tag = "t";
    trend->SetDirty(true);
    const auto low = trend->CreateFunction(FuncStyle::LeftShoulder, "Low");
    low->Color = 0xFF0000;
    low->Tag = "low tag";
    low->PointA = -1.5f;
    trend->CreateFunction(FuncStyle::RightShoulder, "High");

    const auto copy = trend->Clone();
    EXPECT_EQ(copy->Name(), QStringLiteral("Copy of Trend"));
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_EQ(copy->ViewId, 0);
    EXPECT_FALSE(copy->Defuzzifier());
    EXPECT_EQ(copy->DefuzzMethod, DefuzzMethod::Centroid);
    EXPECT_EQ(copy->Tag, QStringLiteral("t"));
    EXPECT_TRUE(copy->Dirty());
    EXPECT_EQ(Predicates(*copy), QStringList({"Low", "High"}));
    const auto lowCopy = copy->Functions.Item("low");
    EXPECT_NE(lowCopy, low);
    EXPECT_EQ(lowCopy->FuzzySet(), copy.get());
    EXPECT_EQ(PointsOf(*lowCopy), PointsOf(*low));
    EXPECT_EQ(lowCopy->Color, 0xFF0000);
    EXPECT_EQ(lowCopy->Tag, QStringLiteral("low tag"));
    EXPECT_EQ(lowCopy->FuncStyle, FuncStyle::LeftShoulder);

    EXPECT_EQ(trend->Clone("Swing")->Name(), QStringLiteral("Swing"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzyTest, UnnamedSetsAreNamedAndTakenNamesGetAFreeKey)
{
    const auto first = NewSet();
    const auto second = NewSet();
    EXPECT_EQ(first->Name(), QStringLiteral("FuzzySet"));
    EXPECT_EQ(second->Name(), QStringLiteral("FuzzySet1"));
    EXPECT_EQ(Sets().Item("FuzzySet1"), second);
    EXPECT_EQ(Sets().Item(1), first);
    EXPECT_EQ(Sets().Item(3), nullptr);
    EXPECT_EQ(Sets().Item("Nothing"), nullptr);

    // Sets named alike outside the current view's collection: each is filed under a free key
    // (without regard to letter case) and keeps its own name.
    FuzzySets other;
    for (const char *name : {"X", "X", "x", ""}) {
        auto set = std::make_shared<FuzzySet>();
        set->SetName(name);
        other.Add(set);
    }
    QStringList keys, names;
    for (const auto &entry : other) {
        keys << entry.key;
        names << entry.value->Name();
    }
    EXPECT_EQ(keys, QStringList({"X", "X1", "x2", "FuzzySet"}));
    EXPECT_EQ(names, QStringList({"X", "X", "x", "FuzzySet"}));
    EXPECT_EQ(other.Item("x1")->Name(), QStringLiteral("X"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzyTest, TheExplorerSeesTheSetAndItsCollection)
{
    const auto set = NewSet("Trend");
    EXPECT_EQ(set->Class(), QStringLiteral("KRLA.FuzzySet.1"));
    EXPECT_EQ(set->ImageKey(), QStringLiteral("FuzzySet"));
    EXPECT_EQ(set->Key(), QStringLiteral("Trend"));
    EXPECT_EQ(set->Caption(), QStringLiteral("Trend"));
    EXPECT_EQ(set->Description(), QStringLiteral("FuzzySet Trend"));
    EXPECT_EQ(Sets().Caption(), QStringLiteral("Fuzzy Sets"));
    EXPECT_EQ(Sets().Class(), QStringLiteral("KRLA.FuzzySets.1"));
    EXPECT_EQ(Sets().Key(), QStringLiteral("FuzzySets"));
    EXPECT_EQ(Sets().Description(),
              QStringLiteral("Sets of fuzzy functions that are used to determine fuzzy membership "
                             "or to defuzzify memberships to a crisp output."));
}

TEST_F(FuzzyTest, ThePropertySheetShowsNameRoleAndMethod)
{
    const auto set = NewSet("Trend");
    set->SetDefuzzifier(true);
    set->DefuzzMethod = DefuzzMethod::Centroid;
    const PropertyItems items = set->GetProperties();
    ASSERT_EQ(items.Count(), 3);
    const PropertyItem &name = *items.Item("Name");
    EXPECT_EQ(name.DataType, PropertyType::Text);
    EXPECT_EQ(name.Value, QVariant("Trend"));
    EXPECT_EQ(name.Description, QStringLiteral("User provided unique name."));
    const PropertyItem &role = *items.Item("Defuzzifier");
    EXPECT_EQ(role.DataType, PropertyType::YesNo);
    EXPECT_EQ(role.Value, QVariant(true));
    EXPECT_EQ(role.Description,
              QStringLiteral(
                  "Determines whether fuzzy set is inserted as a fuzzifier or a defuzzifier."));
    ASSERT_EQ(role.Options.Count(), 2);
    EXPECT_EQ(role.Options.Item("True")->Value, QVariant(true));
    EXPECT_EQ(role.Options.Item("False")->Value, QVariant(false));
    const PropertyItem &method = *items.Item("DefuzzMethod");
    EXPECT_EQ(method.DataType, PropertyType::Choice);
    EXPECT_EQ(method.Value, QVariant(1));
    EXPECT_EQ(method.Description,
              QStringLiteral("Inference method used to provide a crisp output."));
    ASSERT_EQ(method.Options.Count(), 2);
    EXPECT_EQ(method.Options.Item(1)->Prompt, QStringLiteral("MaxMean"));
    EXPECT_EQ(method.Options.Item(1)->Value, QVariant(0));
    EXPECT_EQ(method.Options.Item(2)->Prompt, QStringLiteral("Centroid"));
    EXPECT_EQ(method.Options.Item(2)->Value, QVariant(1));
}

TEST_F(FuzzyTest, EveryPropertyEditMarksTheSetDirty)
{
    const auto set = NewSet("Trend");
    set->SetProperty("DefuzzMethod", "1");
    EXPECT_EQ(set->DefuzzMethod, 1);
    EXPECT_TRUE(set->Dirty());

    set->SetDirty(false);
    set->SetProperty("Defuzzifier", "True");
    EXPECT_TRUE(set->Defuzzifier());
    EXPECT_TRUE(set->Dirty());

    // Values that don't convert and names the set doesn't have change nothing, silently.
    set->SetDirty(false);
    set->SetProperty("DefuzzMethod", "many");
    set->SetProperty("Defuzzifier", "perhaps");
    set->SetProperty("Color", 255);
    EXPECT_EQ(set->DefuzzMethod, 1);
    EXPECT_TRUE(set->Defuzzifier());
    EXPECT_TRUE(set->Dirty());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // The whole sheet handed back: the unchanged name is no rename (and no message).
    set->SetDirty(false);
    PropertyItems items = set->GetProperties();
    items.Item("DefuzzMethod")->Value = 0;
    set->SetProperties(items);
    EXPECT_EQ(set->DefuzzMethod, 0);
    EXPECT_TRUE(set->Dirty());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    items.Item("Name")->Value = "Swing";
    set->SetProperties(items);
    EXPECT_EQ(Sets().Item("Swing"), set);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzyTest, AFunctionOutlivingItsSetKnowsItIsGone)
{
    auto set = std::make_shared<FuzzySet>();
    const auto kept = set->CreateFunction(FuncStyle::Triangle, "Flat");
    set->Functions.Remove(1);
    ASSERT_EQ(kept->FuzzySet(), set.get());
    set.reset();
    EXPECT_EQ(kept->FuzzySet(), nullptr);
    kept->SetPredicate("Level"); // just stored
    EXPECT_EQ(kept->Predicate(), QStringLiteral("Level"));
}
