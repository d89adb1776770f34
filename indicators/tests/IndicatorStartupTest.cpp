#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "scripting/ScriptEngine.h"
#include "testing/TestApp.h"

using namespace korvale;

using IndicatorStartup = korvale::testing::TestApp;

TEST_F(IndicatorStartup, TheCatalogueIsCreatedReadRegisteredAndSavedWhenReleased)
{
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                        "\"PropertyName\", \"DataType\", \"Value\") VALUES (1, 'DSFunction', "
                        "'RSI', 'Periods', 1, '21')"),
        0);
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(Globals.DSFunctions);
    EXPECT_EQ(Globals.DSFunctions->Item("RSI")->PropertyValue("Periods"),
              QVariant(QStringLiteral("21")));
    EXPECT_EQ(Globals.ObjectCollections->Item("DSFunctions"), Globals.DSFunctions.get());
    EXPECT_EQ(Globals.ObjectCollections->IndexOf("DSFunctions"),
              Globals.ObjectCollections->IndexOf("DSCollection") + 1);
    EXPECT_EQ(GetObjectFromPath("DSFunction.rsi"), Globals.DSFunctions->Item("RSI").get());
    EXPECT_EQ(GetObjectFromPath("DSFunctions.DSFunctions"), Globals.DSFunctions.get());
    EXPECT_EQ(GetCollectionForClass("DSFunction"), Globals.DSFunctions.get());
    EXPECT_TRUE(dynamic_cast<DSCompiler *>(Globals.DSCompiler.get()));
    ASSERT_TRUE(Globals.ScriptEngine);
    EXPECT_EQ(Globals.ScriptEngine->Language(), QStringLiteral("JScript"));
    EXPECT_TRUE(Globals.ScriptedSeries);

    Globals.DSFunctions->Item("EMA")->SetProperty("Periods", 12);
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.DSFunctions);
    EXPECT_FALSE(Globals.ScriptEngine);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows("SELECT \"ObjectKey\", \"PropertyName\", \"Value\" FROM \"SavedProperty\" ORDER "
                   "BY \"ObjectKey\""),
              QList<QStringList>({{"EMA", "Periods", "12"}, {"RSI", "Periods", "21"}}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}
