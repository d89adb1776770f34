#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "fuzzy/FuzzySets.h"
#include "fuzzy/FuzzyTables.h"
#include "testing/PostgresHome.h"

using namespace korvale;

// The fuzzy sets' statements on a PostgreSQL server: Booleans, reals, the function order
// and names compared without case.
class FuzzyPostgres : public korvale::testing::PostgresHome
{
protected:
    FuzzyPostgres() : PostgresHome(FuzzyTables()) {}
};

TEST_F(FuzzyPostgres, SetsAreSavedReadAndDeleted)
{
    FuzzySet set;
    set.ViewId = 3;
    set.SetName("Trend");
    set.SetDefuzzifier(true);
    set.CreateFunction(FuncStyle::Triangle, "Low");
    set.CreateFunction(FuncStyle::RightShoulder, "High")->PointA = 0.25f;
    set.SetDirty(true);
    ASSERT_TRUE(set.Save()) << Dialogs.Messages().join('|').toStdString();
    EXPECT_GT(set.RecId, 0);
    const auto swing = set.Clone("Swing");
    swing->ViewId = 3;
    swing->SetDirty(true);
    ASSERT_TRUE(swing->Save());

    // Each set reads its own rows while the view's sets are read.
    FuzzySets sets;
    sets.ViewId = 3;
    sets.Read();
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets.Item(2)->Name(), QStringLiteral("Trend"));
    EXPECT_EQ(sets.Item(1)->Functions.Count(), 2);
    const auto back = sets.Item(2);
    EXPECT_TRUE(back->Defuzzifier());
    EXPECT_EQ(back->Functions.Item(1)->Predicate(), QStringLiteral("High"));
    EXPECT_EQ(back->Functions.Item(1)->PointA, 0.25f);
    EXPECT_EQ(back->Functions.Item(1)->PointC, 1E+17f);

    FuzzySet same;
    same.ViewId = 3;
    same.SetName("TREND");
    same.SetDirty(true);
    EXPECT_FALSE(same.Save());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"That name is already in use.  Please try another."}));

    EXPECT_TRUE(back->Delete());
    EXPECT_EQ(Globals.MainConnection
                  ->Scalar("SELECT count(*) FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = ?",
                           {back->RecId})
                  .toInt(),
              0);
    EXPECT_EQ(Globals.MainConnection->Scalar("SELECT count(*) FROM \"FuzzyFunction\"").toInt(), 2);
}
