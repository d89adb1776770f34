#include "fuzzy/tests/FuzzyFixture.h"
#include "testing/WriteLockHolder.h"

using namespace korvale;

class FuzzySetStore : public korvale::testing::FuzzyTest
{
protected:
    // The text of a point not used by a style (1E+17 as a float) as the database gives it.
    const QString unused = QVariant(double(1E+17f)).toString();

    // A dirty set of view 7 with a triangle "Low" (-2, 0, 2) and a right shoulder "High".
    std::shared_ptr<FuzzySet> lowHigh(const QString &name)
    {
        const auto set = NewSet(name);
        set->CreateFunction(FuncStyle::Triangle, "Low");
        const auto high = set->CreateFunction(FuncStyle::RightShoulder, "High");
        high->Color = 255;
        set->SetDirty(true);
        return set;
    }

    QList<QStringList> setRows()
    {
        return Rows("SELECT \"Id\", \"ViewId\", \"Name\", \"Defuzzifier\", \"DefuzzMethod\" "
                    "FROM \"FuzzySet\" ORDER BY \"Id\"");
    }
    QList<QStringList> functionRows()
    {
        return Rows("SELECT \"FuzzySetId\", \"Predicate\", \"PointA\", \"PointB\", \"PointC\", "
                    "\"PointD\", \"Color\", \"FuncStyle\" FROM \"FuzzyFunction\" ORDER BY "
                    "\"FuzzySetId\", \"Predicate\"");
    }
    void refuseFunctionRows()
    {
        ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"FuzzyFunction\" "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
};

TEST_F(FuzzySetStore, SaveInsertsTheSetAndItsFunctionsWithTheNewId)
{
    const auto trend = lowHigh("Trend's");
    trend->SetDefuzzifier(true);
    ASSERT_TRUE(trend->Save());
    EXPECT_EQ(trend->RecId, 1);
    EXPECT_FALSE(trend->Dirty());
    EXPECT_EQ(setRows(), QList<QStringList>({{"1", "7", "Trend's", "1", "0"}}));
    EXPECT_EQ(functionRows(),
              QList<QStringList>({{"1", "High", "-1", "2", unused, unused, "255", "4"},
                                  {"1", "Low", "-2", "0", "2", unused, "0", "1"}}));
    // A clean set is not written again.
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"FuzzyFunction\""), 0);
    EXPECT_TRUE(trend->Save());
    EXPECT_TRUE(functionRows().isEmpty());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FuzzySetStore, SaveUpdatesTheRowAndReplacesTheFunctionRows)
{
    const auto trend = lowHigh("Trend");
    ASSERT_TRUE(trend->Save());
    trend->SetProperty("DefuzzMethod", 1);
    trend->SetProperty("Name", "Swing");
    trend->Functions.Remove("Low");
    trend->Functions.Item("High")->PointA = 0.25f;
    ASSERT_TRUE(trend->Save());
    EXPECT_EQ(trend->RecId, 1);
    EXPECT_EQ(setRows(), QList<QStringList>({{"1", "7", "Swing", "0", "1"}}));
    EXPECT_EQ(functionRows(),
              QList<QStringList>({{"1", "High", "0.25", "2", unused, unused, "255", "4"}}));
}

TEST_F(FuzzySetStore, ADuplicateNameWritesNothingAndTheSetStaysDirty)
{
    ASSERT_TRUE(lowHigh("Trend")->Save());
    // A set named alike from another source (its own name stays; it is filed as Trend1).
    auto copy = lowHigh("Other");
    Sets().Remove("Other");
    copy = copy->Clone("TREND");
    copy->ViewId = 7;
    Sets().Add(copy);
    EXPECT_FALSE(copy->Save());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"That name is already in use.  Please try another."}));
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_TRUE(copy->Dirty());
    EXPECT_EQ(Rows("SELECT count(*) FROM \"FuzzySet\""), QList<QStringList>({{"1"}}));
    EXPECT_EQ(Rows("SELECT count(*) FROM \"FuzzyFunction\""), QList<QStringList>({{"2"}}));

    // The same name in another view is no conflict; after a rename the save goes through.
    copy->ViewId = 8;
    EXPECT_TRUE(copy->Save());
    copy->ViewId = 7;
    copy->SetName("Momentum");
    copy->SetDirty(true);
    EXPECT_TRUE(copy->Save());
    EXPECT_EQ(Rows("SELECT \"ViewId\", \"Name\" FROM \"FuzzySet\" ORDER BY \"Id\""),
              QList<QStringList>({{"7", "Trend"}, {"7", "Momentum"}}));
}

TEST_F(FuzzySetStore, AFailedSaveLeavesTheStoredRowsAndReportsIt)
{
    const auto trend = lowHigh("Trend");
    refuseFunctionRows();
    EXPECT_FALSE(trend->Save());
    EXPECT_EQ(trend->RecId, 0);
    EXPECT_TRUE(trend->Dirty());
    EXPECT_TRUE(setRows().isEmpty());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].contains("refused"));

    ASSERT_EQ(Db().ExecuteSQL("DROP TRIGGER refuse"), 0);
    ASSERT_TRUE(trend->Save());
    refuseFunctionRows();
    trend->SetProperty("Name", "Swing");
    EXPECT_FALSE(trend->Save());
    EXPECT_EQ(trend->RecId, 1);
    EXPECT_TRUE(trend->Dirty());
    EXPECT_EQ(setRows(), QList<QStringList>({{"1", "7", "Trend", "0", "0"}}));
    EXPECT_EQ(functionRows().size(), 2);
}

TEST_F(FuzzySetStore, ASetWhoseRowIsGoneIsNotSaved)
{
    const auto trend = lowHigh("Trend");
    ASSERT_TRUE(trend->Save());
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"FuzzySet\""), 0);
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"FuzzyFunction\""), 0);
    trend->SetDirty(true);
    EXPECT_FALSE(trend->Save());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The row of fuzzy set Trend no longer exists; the set was not saved."}));
    EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
    EXPECT_TRUE(setRows().isEmpty());
    EXPECT_TRUE(functionRows().isEmpty());
    // Given up: with no row to store them in, the changes would keep every closing open.
    EXPECT_FALSE(trend->Dirty());
}

TEST_F(FuzzySetStore, ReadOrdersTheFunctionsByTheirFirstTwoPointsDescending)
{
    const auto set = NewSet("Trend");
    set->CreateFunction(FuncStyle::Triangle, "Low");
    const auto high = set->CreateFunction(FuncStyle::Triangle, "High");
    high->PointA = 0;
    high->PointB = 2;
    high->PointC = 4;
    high->Color = 0xFF00FF;
    set->SetDefuzzifier(true);
    set->DefuzzMethod = 1;
    set->SetDirty(true);
    ASSERT_TRUE(set->Save());

    auto read = std::make_shared<FuzzySet>();
    read->RecId = set->RecId;
    read->SetDirty(true);
    read->Read();
    EXPECT_EQ(read->Name(), QStringLiteral("Trend"));
    EXPECT_TRUE(read->Defuzzifier());
    EXPECT_EQ(read->DefuzzMethod, 1);
    EXPECT_FALSE(read->Dirty());
    EXPECT_EQ(read->ViewId, 0); // the caller sets it
    EXPECT_EQ(Predicates(*read), QStringList({"High", "Low"}));
    const auto readHigh = read->Functions.Item("High");
    EXPECT_EQ(readHigh->FuzzySet(), read.get());
    EXPECT_EQ(readHigh->PointC, 4);
    EXPECT_EQ(readHigh->PointD, 1E+17f);
    EXPECT_EQ(readHigh->Color, 0xFF00FF);

    // Read drops unsaved edits; a set never stored keeps them.
    set->Functions.Remove("High");
    set->SetName("Swing");
    set->Read();
    EXPECT_EQ(set->Name(), QStringLiteral("Trend"));
    EXPECT_EQ(set->Functions.Count(), 2);
    auto fresh = std::make_shared<FuzzySet>();
    fresh->CreateFunction(FuncStyle::Triangle, "Flat");
    fresh->Read();
    EXPECT_EQ(fresh->Functions.Count(), 1);
}

TEST_F(FuzzySetStore, DeleteRemovesTheSetAndItsFunctionRows)
{
    const auto trend = lowHigh("Trend");
    const auto swing = lowHigh("Swing");
    ASSERT_TRUE(trend->Save());
    ASSERT_TRUE(swing->Save());
    EXPECT_TRUE(trend->Delete());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"FuzzySet\""), QList<QStringList>({{"Swing"}}));
    EXPECT_EQ(Rows("SELECT DISTINCT \"FuzzySetId\" FROM \"FuzzyFunction\""),
              QList<QStringList>({{"2"}}));
    EXPECT_EQ(Sets().Item("Trend"), trend); // the collections are the caller's
}

TEST_F(FuzzySetStore, TheCollectionReadsTheViewsSetsByNameAndSavesTheDirtyOnes)
{
    for (const char *name : {"Swing", "Trend"})
        ASSERT_TRUE(lowHigh(name)->Save());
    auto elsewhere = lowHigh("Alpha");
    elsewhere->ViewId = 8;
    ASSERT_TRUE(elsewhere->Save());

    FuzzySets sets;
    sets.ViewId = 7;
    sets.Read();
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets.Item(1)->Name(), QStringLiteral("Swing"));
    EXPECT_EQ(sets.Item(2)->Name(), QStringLiteral("Trend"));
    EXPECT_EQ(sets.Item(2)->ViewId, 7);
    EXPECT_EQ(sets.Item(2)->RecId, 2);
    EXPECT_EQ(Predicates(*sets.Item(1)), QStringList({"High", "Low"}));
    EXPECT_FALSE(sets.Item(1)->Dirty());

    // A set that can't be saved stays dirty; the others are written.
    sets.Item("Swing")->Functions.Item("Low")->PointA = -2.5f;
    sets.Item("Swing")->SetDirty(true);
    sets.Item("Trend")->SetDirty(true);
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"FuzzySet\" SET \"Name\" = 'Elsewhere' WHERE \"Id\" = 2"),
              0);
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"FuzzySet\" (\"ViewId\", \"Name\") VALUES (7, 'trend')"), 0);
    EXPECT_FALSE(sets.Save());
    EXPECT_FALSE(sets.Item("Swing")->Dirty());
    EXPECT_TRUE(sets.Item("Trend")->Dirty());
    EXPECT_EQ(Rows("SELECT \"PointA\" FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = 1 AND "
                   "\"Predicate\" = 'Low'"),
              QList<QStringList>({{"-2.5"}}));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"That name is already in use.  Please try another."}));
}

class BusyFuzzySetStore : public korvale::testing::ShortBusyWait, public FuzzySetStore
{
};

// Another program holding the database's write lock past the wait: the set is neither saved
// nor deleted, says so in one message, and keeps its id and Dirty; once the other program has
// finished the same calls work.
TEST_F(BusyFuzzySetStore, ASetThatCanNotGetTheDatabaseStaysAsItWas)
{
    using korvale::testing::BusyMessage;
    const auto trend = lowHigh("Trend");
    ASSERT_TRUE(trend->Save());
    trend->Functions.Item(1)->PointB = 1;
    trend->SetDirty(true);
    const auto swing = lowHigh("Swing");
    const QList<QStringList> sets = setRows();
    const QList<QStringList> functions = functionRows();
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(swing->Save());
        EXPECT_FALSE(trend->Save());
        EXPECT_FALSE(trend->Delete());
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList({BusyMessage("The fuzzy set Swing was not saved"),
                               BusyMessage("The fuzzy set Trend was not saved"),
                               BusyMessage("The fuzzy set Trend was not deleted")}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        EXPECT_EQ(swing->RecId, 0);
        EXPECT_TRUE(swing->Dirty());
        EXPECT_EQ(trend->RecId, 1);
        EXPECT_TRUE(trend->Dirty());
        EXPECT_EQ(setRows(), sets);
        EXPECT_EQ(functionRows(), functions);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_TRUE(swing->Save());
    EXPECT_TRUE(trend->Save());
    EXPECT_EQ(setRows(),
              QList<QStringList>({{"1", "7", "Trend", "0", "0"}, {"2", "7", "Swing", "0", "0"}}));
    EXPECT_TRUE(trend->Delete());
    EXPECT_EQ(setRows(), QList<QStringList>({{"2", "7", "Swing", "0", "0"}}));
    EXPECT_EQ(Dialogs.Messages().size(), 3);
}
