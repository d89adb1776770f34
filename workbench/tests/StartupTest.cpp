#include "workbench/Startup.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/User.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "testing/TestHome.h"
#include "workbench/Application.h"
#include "workbench/ProgramTables.h"
#include "workbench/ReruZuvud.h"

#include <QFile>

using namespace korvale;

class Startup : public korvale::testing::TestHome
{
protected:
    Startup() { Globals.Tables = ProgramTables(); }
    korvale::Globals Globals;
};

TEST_F(Startup, StartsOnAnEmptyFolderWithTheDatabaseCreated)
{
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(IsFormLoaded("ReruZuvud"));
    EXPECT_FALSE(IsFormLoaded("frmSplash"));
    EXPECT_TRUE(QFile::exists(Path("KorvaleDB.sqlite")));
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid()); // no Startup.bag: day 0
    EXPECT_EQ(Globals.CurrentUserId, 1);
    ASSERT_TRUE(Globals.ObjectCollections);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    main->close();
    EXPECT_FALSE(Globals.MainConnection);
}

TEST_F(Startup, LoadsTheCurrentUserAndStoresItsChangesAtShutdown)
{
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Globals.CurrentUser);
    EXPECT_EQ(Globals.CurrentUser->RecId, 1);
    EXPECT_EQ(Globals.CurrentUser->UserName, QStringLiteral("Administrator"));
    EXPECT_TRUE(Globals.CurrentUser->GetPermission(User::Administer));

    const std::weak_ptr<User> user = Globals.CurrentUser;
    Globals.CurrentUser->SetProperty("CommonName", QStringLiteral("Chief"));
    main->close();
    EXPECT_FALSE(Globals.CurrentUser);
    EXPECT_TRUE(user.expired());

    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(LoadUser(1)->CommonName, QStringLiteral("Chief"));
}

TEST_F(Startup, AnUnusableFolderEndsWithStartupFailureAndNoMainWindow)
{
    // The program folder lies below a plain file, so nothing can be created there.
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("KORVALE_HOME", Path("blocker/home").toUtf8());

    EXPECT_EQ(RunStartup(), nullptr);
    EXPECT_FALSE(IsFormLoaded("ReruZuvud"));
    ASSERT_FALSE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Dialogs.Prompts.last().text, QStringLiteral("Unable to make a database connection."));
    EXPECT_EQ(Dialogs.Prompts.last().title, QStringLiteral("Startup Failure"));
    // The settings load and the second open each report the failure before that.
    EXPECT_GE(Dialogs.Messages().count("Can not establish a connection to KorvaleDB.sqlite.  This "
                                       "file should be located in the program "
                                       "folder (" +
                                       Path("blocker/home") +
                                       ").  Check that it exists and try again."),
              2);
}

TEST_F(Startup, ReadsTheLastHistoryUpdateFromTheWorkspaceFile)
{
    PropertyBag bag;
    bag.WriteProperty("LastHistoryUpdate", QDate(2026, 12, 11));
    ASSERT_TRUE(bag.WriteToProgramFolder("Startup"));
    ReadStartupBag();
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate(2026, 12, 11));
}

TEST(Theme, ClassicOnlyWhenTheValueIsZero)
{
    EXPECT_TRUE(IsThemeClassic(QStringLiteral("0")));
    EXPECT_TRUE(IsThemeClassic(0));
    EXPECT_FALSE(IsThemeClassic(QStringLiteral("1")));
    EXPECT_FALSE(IsThemeClassic(QVariant()));
    EXPECT_FALSE(IsThemeClassic(QStringLiteral("")));
}

TEST_F(Startup, TheRegistryHoldsTheCollectionsBuiltSoFarInOrder)
{
    ASSERT_TRUE(OpenDatabase());
    ASSERT_EQ(Globals.MainConnection->ExecuteSQL(
                  "INSERT INTO \"View\" (\"UserId\", \"Name\") VALUES (1, 'Trend')"),
              0);
    ASSERT_TRUE(InitializeApplication());
    QStringList keys;
    for (const auto &entry : *Globals.ObjectCollections)
        keys << entry.key;
    EXPECT_EQ(keys, QStringList({"FollowList", "DSCollection", "DSFunctions", "FuzzyOperators",
                                 "FuzzySets", "PSCollection", "Views", "Weblinks"}));
    EXPECT_EQ(GetObjectPath(GetObjectFromPath("View.Trend")), QStringLiteral("View.Trend"));
    EXPECT_EQ(GetObjectFromPath("Views.Views"), Globals.ObjectCollections->Item("Views"));
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.Views);
}
