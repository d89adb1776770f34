#include "portfolio/model/Portfolios.h"
#include "core/ObjectPaths.h"
#include "testing/TestApp.h"

using namespace korvale;

class PortfoliosTest : public korvale::testing::TestApp
{
protected:
    PortfoliosTest() { Globals.Portfolios = std::make_shared<Portfolios>(); }

    Portfolios &List() { return *Globals.Portfolios; }
    QStringList keys()
    {
        QStringList out;
        for (const auto &entry : List())
            out << entry.key + "=" + entry.value->Name();
        return out;
    }
    void exec(const QString &sql)
    {
        ASSERT_EQ(Db().ExecuteSQL(sql), 0) << Db().LastError().toStdString();
    }
};

TEST_F(PortfoliosTest, UnnamedPortfoliosAreNamedFromPortfolioOnwards)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(List().Add(std::make_shared<Portfolio>()));
    EXPECT_EQ(keys(), QStringList({"Portfolio=Portfolio", "Portfolio1=Portfolio1",
                                   "Portfolio2=Portfolio2"}));
}

TEST_F(PortfoliosTest, TheNextNameFollowsTheLargestNumberAndIgnoresOtherEndings)
{
    List().CreateNew("Portfolio");
    List().CreateNew("Portfolio7");
    List().CreateNew("Portfolio B");
    EXPECT_EQ(List().CreateNew()->Name(), "Portfolio8");
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(PortfoliosTest, ATakenNameIsRefusedAndAFreeOneRefilesThePortfolio)
{
    Portfolio *growth = List().CreateNew("Growth");
    Portfolio *income = List().CreateNew("Income");
    income->SetName("Growth");
    growth->SetName("Growth");
    income->SetName("GROWTH");
    EXPECT_EQ(Dialogs.Messages(), QStringList(3, "Name is already in use."));
    EXPECT_EQ(income->Name(), "Income");

    income->SetName("Value");
    EXPECT_EQ(keys(), QStringList({"Growth=Growth", "Value=Value"}));
    EXPECT_EQ(List().Item("Value"), income);
    EXPECT_EQ(List().Item("Income"), nullptr);
    // A portfolio takes its own name in another letter case, in its place.
    growth->SetName("GROWTH");
    EXPECT_EQ(keys(), QStringList({"GROWTH=GROWTH", "Value=Value"}));

    // A name in use when the portfolio is made leaves it to the next unique name.
    Dialogs.Prompts.clear();
    EXPECT_EQ(List().CreateNew("Value")->Name(), "Portfolio");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Name is already in use."});
}

TEST_F(PortfoliosTest, APortfolioOfATakenNameIsFiledUnderANumberedKey)
{
    auto first = std::make_shared<Portfolio>();
    first->SetName("Growth");
    auto second = std::make_shared<Portfolio>();
    second->SetName("Growth");
    ASSERT_TRUE(List().Add(first));
    ASSERT_TRUE(List().Add(second));
    EXPECT_EQ(keys(), QStringList({"Growth=Growth", "Growth1=Growth"}));
    EXPECT_EQ(List().Item("Growth"), first.get());
    EXPECT_EQ(List().Item("growth1"), second.get());
}

TEST_F(PortfoliosTest, ItemAndRemoveOfNothingSayNothing)
{
    List().CreateNew("Growth");
    for (const QVariant &missing : {QVariant("None"), QVariant(0), QVariant(2)})
        EXPECT_EQ(List().Item(missing), nullptr);
    EXPECT_EQ(List().Item(1)->Name(), "Growth");
    List().Remove("None");
    List().Remove(5);
    EXPECT_EQ(List().Count(), 1);
    List().Remove(1);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(PortfoliosTest, ReadTakesTheUsersRowsAndTheirDefinitions)
{
    exec("INSERT INTO \"UserProperty\" (\"UserId\", \"ObjectClassName\", \"Name\", \"Type\", "
         "\"Index\") VALUES (1, 'Portfolio', 'Broker', 0, 1)");
    EXPECT_TRUE(List().Read());
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(List().UserProperties->Count(), 1);

    exec("INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", \"Description\", "
         "\"Protected\", \"SummaryMethod\", \"SummaryType\", \"Tag\") VALUES (4, 1, 'Growth', "
         "NULL, 1, 1, 1, NULL), (5, 1, 'Income', 'Dividends', 0, 0, 0, 'x'), (6, 2, 'Theirs', "
         "'', 0, 0, 0, '')");
    Globals.Portfolios = std::make_shared<Portfolios>();
    EXPECT_TRUE(List().Read());
    EXPECT_EQ(keys(), QStringList({"Growth=Growth", "Income=Income"}));
    const Portfolio &growth = *List().Item("Growth");
    EXPECT_EQ(growth.RecId, 4);
    EXPECT_EQ(growth.UserId, 1);
    EXPECT_EQ(growth.Description(), QString());
    EXPECT_TRUE(growth.Protected);
    EXPECT_EQ(growth.SummaryMethod, 1);
    EXPECT_EQ(growth.SummaryType, 1);
    EXPECT_EQ(growth.Tag, QString());
    EXPECT_FALSE(growth.TransactionsLoaded);
    EXPECT_EQ(List().Item("Income")->Description(), "Dividends");
    EXPECT_EQ(List().FindByRecId(5).get(), List().Item("Income"));
}

TEST_F(PortfoliosTest, RegisteredPortfoliosAreFiledBeforeThePriceSeriesAndFoundByPath)
{
    exec("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, 'Growth')");
    Globals.ObjectCollections = std::make_unique<KeyedCollection<QObject *>>();
    QObject series;
    Globals.ObjectCollections->Add(&series, "PSCollection");
    RegisterPortfolio(Globals);
    EXPECT_EQ(Globals.ObjectCollections->KeyAt(1), "Portfolios");
    EXPECT_EQ(Globals.FollowItemDependants.size(), 1u);
    EXPECT_EQ(Globals.PriceSplitDependants.size(), 1u);
    QObject *growth = GetObjectFromPath("Portfolio.Growth");
    ASSERT_NE(growth, nullptr);
    EXPECT_EQ(GetObjectPath(growth), "Portfolio.Growth");
    EXPECT_EQ(GetObjectFromPath("Portfolios.Portfolios"), Globals.Portfolios.get());
    EXPECT_EQ(GetCollectionForClass("Portfolio"), Globals.Portfolios.get());
    const auto contents = Globals.ObjectClasses.Find("Portfolios")->Contents();
    ASSERT_EQ(contents.Items.size(), 1u);
    EXPECT_EQ(contents.Items[0].get(), growth);

    ReleasePortfolio(Globals);
    EXPECT_EQ(Globals.Portfolios, nullptr);
    EXPECT_EQ(Globals.ObjectCollections->Count(), 1);
    EXPECT_TRUE(Globals.FollowItemDependants.empty());
}
