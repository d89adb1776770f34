#include "core/UserProperties.h"
#include "portfolio/model/Portfolios.h"
#include "testing/TestApp.h"

using namespace korvale;

// A portfolio's property sheet, as the property grid reads and edits it.
class PortfolioSheet : public korvale::testing::TestApp
{
protected:
    PortfolioSheet()
    {
        for (const auto &[id, name] : {std::pair{4, "Broker"}, std::pair{5, "Tag"}})
            define(id, name);
        Globals.Portfolios = std::make_shared<Portfolios>();
        EXPECT_TRUE(Globals.Portfolios->Read());
        portfolio = Globals.Portfolios->CreateNew("Growth")->shared_from_this();
        EXPECT_TRUE(portfolio->Save());
    }

    void define(int id, const char *name)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"UserProperty\" (\"Id\", \"UserId\", "
                                  "\"ObjectClassName\", \"Name\", \"Type\", \"Attributes\", "
                                  "\"Index\") VALUES (?, 1, 'Portfolio', ?, 0, 0, ?)",
                                  {id, name, id}),
                  0);
    }

    std::shared_ptr<Portfolio> portfolio;
};

TEST_F(PortfolioSheet, TheBuiltInPropertiesComeFirstThenTheUsersOwn)
{
    portfolio->SetDescription("Long only");
    portfolio->SummaryType = 1;
    const PropertyItems sheet = portfolio->GetProperties();
    QStringList rows;
    for (const auto &entry : sheet) {
        const PropertyItem &item = *entry.value;
        QStringList options;
        for (const auto &option : item.Options)
            options << option.value->Prompt + "=" + option.value->Value.toString();
        rows << QStringLiteral("%1 %2 %3 [%4] %5")
                    .arg(item.Name)
                    .arg(item.DataType)
                    .arg(item.Value.toString(), item.Description, options.join(','));
    }
    EXPECT_EQ(rows, QStringList({
                        "Name 0 Growth [Unique name.] ",
                        "Description 3 Long only [Brief description of the portfolio.] ",
                        "Protected 7 false [Prevents use of the portfolio for back testing.] "
                        "True=true,False=false",
                        "SummaryMethod 1 0 [method used to summarized positions.] "
                        "Average Peformance=0,Weighed Performance=1",
                        "SummaryType 1 1 [Prices used to summarized positions.] "
                        "Adjusted Prices=0,Actual Prices=1",
                        "Tag 0  [] ",
                        "Broker 0  [] ",
                    }));
    EXPECT_TRUE(sheet.Item("SummaryMethod")->Marked2);
    // The user's "Tag" is named and left out.
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"There is more than one Portfolio property with the name Tag.  Remove "
                          "or rename this property in the Custom Properties list."});
}

TEST_F(PortfolioSheet, AChangeIsStoredAtOnceWithTheCustomValuesAsTyped)
{
    portfolio->GetProperties();
    portfolio->SetProperty("Broker", "O'Neil & Co");
    portfolio->SetProperty("SummaryType", 1);
    EXPECT_EQ(portfolio->SummaryType, 1);
    EXPECT_FALSE(portfolio->Dirty());
    EXPECT_EQ(Rows("SELECT \"SummaryType\" FROM \"Portfolio\""), QList<QStringList>{{"1"}});
    EXPECT_EQ(Rows("SELECT \"Value\" FROM \"UserPropertyValue\""),
              QList<QStringList>{{"O'Neil & Co"}});
    // The next sheet shows the value last set.
    EXPECT_EQ(portfolio->GetProperties().Item("Broker")->Value, "O'Neil & Co");
    // So does the sheet of the portfolio read anew.
    Globals.Portfolios = std::make_shared<Portfolios>();
    ASSERT_TRUE(Globals.Portfolios->Read());
    EXPECT_EQ(Globals.Portfolios->Item("Growth")->GetProperties().Item("Broker")->Value,
              "O'Neil & Co");
}

TEST_F(PortfolioSheet, ACustomValueBeforeTheSheetWasBuiltIsRefused)
{
    portfolio->SetProperty("Broker", "X");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Object variable or With block variable not set"});
    EXPECT_FALSE(portfolio->Dirty());
    EXPECT_EQ(Rows("SELECT count(*) FROM \"UserPropertyValue\""), QList<QStringList>{{"0"}});
}

TEST_F(PortfolioSheet, TheCollectionHasNoPropertiesButStoresTheDefinitions)
{
    Portfolios &portfolios = *Globals.Portfolios;
    EXPECT_TRUE(portfolios.GetProperties().IsEmpty());
    portfolios.SetProperty("Name", "Other");
    EXPECT_EQ(portfolios.Name(), "Portfolios");
    auto definitions = std::make_shared<PropertyItems>();
    AddPropertyItem(*definitions, "Account", PropertyType::Text, QString());
    portfolios.SetProperty("UserProperties", ItemsToVariant(definitions));
    EXPECT_EQ(portfolios.UserProperties, definitions);
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"UserProperty\" ORDER BY \"Name\""),
              QList<QStringList>{{"Account"}});
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}
