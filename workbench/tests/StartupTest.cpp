#include "workbench/Startup.h"
#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/User.h"
#include "core/frmConnection.h"
#include "core/frmLogon.h"
#include "core/frmSettings.h"
#include "core/tests/ChooseDatabaseFile.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzyOperators.h"
#include "fuzzy/FuzzySets.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLinks.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "testing/TestHome.h"
#include "webdata/QuoteReports.h"
#include "workbench/Application.h"
#include "workbench/ProgramTables.h"
#include "workbench/tests/MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using namespace korvale;

class Startup : public korvale::testing::TestHome
{
protected:
    Startup() { Globals.Tables = ProgramTables(); }

    // A database whose saved properties can't be read (reading a row of table SavedProperty
    // fails), beside a sound copy made before.
    void breakSavedProperties(const QString &soundCopy)
    {
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(QFile::copy(Path("KorvaleDB.sqlite"), soundCopy));
        for (const char *sql :
             {"DROP TABLE \"SavedProperty\"",
              "CREATE TABLE \"SavedProperty\" (\"UserId\" INTEGER, \"ObjectKey\" TEXT, "
              "\"PropertyName\" TEXT, \"DataType\" INTEGER, \"Value\" TEXT)",
              "INSERT INTO \"SavedProperty\" (\"UserId\") VALUES (1)",
              "ALTER TABLE \"SavedProperty\" ADD COLUMN \"ClassName\" TEXT GENERATED ALWAYS AS "
              "(abs(-9223372036854775808)) VIRTUAL"})
            ASSERT_EQ(Globals.MainConnection->ExecuteSQL(sql), 0)
                << Globals.MainConnection->LastError().toStdString();
        Globals.MainConnection.reset();
        Globals.PriceConnection.reset();
        Globals.ActiveConnectionString.clear();
    }

    // What the person does in the settings dialog once it is shown.
    void inTheSettings(std::function<void(frmSettings &)> act)
    {
        WhenShown<frmSettings>(
            settingsShown,
            [] { return IsFormLoaded("frmSettings") ? frmSettings::Instance() : nullptr; },
            std::move(act));
    }

    // Acts on the window that `find` gives once it is shown and its modal loop runs (one
    // event loop deeper than where this is called); the timer lives as long as the test, so
    // nothing fires after it.
    template <class Window>
    static void WhenShown(QTimer &timer, std::function<Window *()> find,
                          std::function<void(Window &)> act)
    {
        const int level = QThread::currentThread()->loopLevel();
        QObject::connect(&timer, &QTimer::timeout,
                         [&timer, level, find = std::move(find), act = std::move(act)] {
                             Window *window = find();
                             if (window && window->isVisible() &&
                                 QThread::currentThread()->loopLevel() > level) {
                                 timer.stop();
                                 act(*window);
                             }
                         });
        timer.start(10);
    }

    korvale::Globals Globals;
    QTimer settingsShown;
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
    EXPECT_EQ(Current().UserId(), 1);
    ASSERT_TRUE(Globals.ObjectCollections);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    main->close();
    EXPECT_FALSE(Globals.MainConnection);
}

// While the program runs the database commits into its write-ahead log; the program's close
// leaves it one file again: no connection or statement of the program keeps the log.
TEST_F(Startup, TheLogLivesWhileTheProgramRunsAndGoesWhenItCloses)
{
    const auto databaseFiles = [this] {
        return QDir(Home.path()).entryList({"KorvaleDB.sqlite*"}, QDir::Files, QDir::Name);
    };
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(databaseFiles(),
              QStringList({"KorvaleDB.sqlite", "KorvaleDB.sqlite-shm", "KorvaleDB.sqlite-wal"}));
    main->close();
    EXPECT_EQ(databaseFiles(), QStringList({"KorvaleDB.sqlite"}));
}

TEST_F(Startup, LoadsTheCurrentUserAndStoresItsChangesAtShutdown)
{
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Current().User());
    EXPECT_EQ(Current().User()->RecId, 1);
    EXPECT_EQ(Current().User()->UserName, QStringLiteral("Administrator"));
    EXPECT_TRUE(Current().User()->GetPermission(User::Administer));

    const std::weak_ptr<User> user = Current().User();
    Current().User()->SetProperty("CommonName", QStringLiteral("Chief"));
    main->close();
    EXPECT_FALSE(Current().User());
    EXPECT_TRUE(user.expired());

    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(LoadUser(1)->CommonName, QStringLiteral("Chief"));
}

TEST_F(Startup, AnUnusableFolderEndsWithStartupFailureAndNoMainWindow)
{
    // A program folder below a plain file can't be made; a program folder that is a plain
    // file holds nothing. The file is left as it was.
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("notes");
    blocker.close();
    const std::pair<QString, QString> cases[] = {
        {Path("blocker/home"),
         "The folder " + Path("blocker/home") + " it should be located in does not exist."},
        {Path("blocker"),
         "The folder " + Path("blocker") + " it should be located in is a file, not a folder."},
    };
    for (const auto &[home, reason] : cases) {
        qputenv("KORVALE_HOME", home.toUtf8());
        Globals.ActiveConnectionString.clear();
        Dialogs.Prompts.clear();
        EXPECT_EQ(RunStartup(), nullptr);
        EXPECT_FALSE(IsFormLoaded("ReruZuvud"));
        // The settings load reports the failure once; the start-up then ends.
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList({"Can not establish a connection to KorvaleDB.sqlite.  " + reason,
                               "Unable to make a database connection."}));
        EXPECT_EQ(Dialogs.Prompts.last().title, QStringLiteral("Startup Failure"));
    }
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("notes"));
}

TEST_F(Startup, ADamagedDatabaseFileGivesTheReasonThenStartupFailureAndStaysAsItWas)
{
    QByteArray noise(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    {
        QFile file(Path("KorvaleDB.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise);
    }
    EXPECT_EQ(RunStartup(), nullptr);
    EXPECT_FALSE(IsFormLoaded("ReruZuvud"));
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text, "The file " + Path("KorvaleDB.sqlite") +
                                           " can not be opened as a database: file is not a "
                                           "database.");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::OKOnly | MsgBox::Critical);
    EXPECT_EQ(Dialogs.Prompts[1].text, QStringLiteral("Unable to make a database connection."));
    EXPECT_EQ(Dialogs.Prompts[1].title, QStringLiteral("Startup Failure"));
    EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::OKOnly | MsgBox::Critical);
    QFile file(Path("KorvaleDB.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), noise);
    EXPECT_EQ(QDir(Home.path()).entryList(QDir::Files), QStringList{"KorvaleDB.sqlite"});
}

// A database the program may read but not change (the file is read-only, or its folder, where
// the journal goes) starts, and says so before any work is done; the file stays as it was,
// also after the settings could not be saved at the close.
TEST_F(Startup, AReadOnlyDatabaseStartsWithAWarningAndStaysAsItWas)
{
    ASSERT_TRUE(OpenDatabase());
    Globals.MainConnection.reset();
    Globals.PriceConnection.reset();
    const QString path = Path("KorvaleDB.sqlite");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const struct
    {
        ReadOnlyPart Part;
        QString Warning;
    } cases[] = {
        {ReadOnlyPart::File, "The database file " + path + " is read-only."},
        {ReadOnlyPart::Folder,
         "The folder " + Home.path() + " of the database file KorvaleDB.sqlite is read-only."},
    };
    for (const auto &c : cases) {
        if (!MakeReadOnly(path, c.Part))
            GTEST_SKIP() << "running with rights that ignore file permissions";
        Globals.ActiveConnectionString.clear();
        Dialogs.Prompts.clear();
        ReruZuvud *main = RunStartup();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        ASSERT_FALSE(Dialogs.Prompts.isEmpty());
        EXPECT_EQ(Dialogs.Prompts[0].text,
                  c.Warning + "  Changes made while the program runs can not be saved.");
        EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::OKOnly | MsgBox::Exclamation);
        EXPECT_EQ(Dialogs.Prompts.size(), 1) << "nothing else before the close";
        main->close();
        MakeWritable(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

// With several users on the database the start-up asks who logs on before the window loads;
// a wrong password is refused in the window, the right one opens the program as that user.
TEST_F(Startup, WithSeveralUsersTheLogonComesFirstAndAdmitsOnlyTheRightPassword)
{
    ASSERT_TRUE(OpenDatabase());
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    ASSERT_TRUE(ChangePassword(1, QStringLiteral("secret1")));
    Globals.MainConnection.reset();
    Globals.PriceConnection.reset();
    Globals.ActiveConnectionString.clear();
    Globals.Settings = {};

    QTimer logonShown;
    QStringList messages;
    WhenShown<MultiUser_frmLogOn>(
        logonShown,
        [] { return qobject_cast<MultiUser_frmLogOn *>(QApplication::activeModalWidget()); },
        [&messages](MultiUser_frmLogOn &logon) {
            logon.txtUserName->setText(QStringLiteral("Administrator"));
            logon.txtPassword->setText(QStringLiteral("wrong"));
            logon.cmdSubmit->click();
            messages << logon.lblMessage->text();
            logon.txtPassword->setText(QStringLiteral("secret1"));
            logon.cmdSubmit->click();
        });
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(messages, QStringList{"Login failed.  Please check logon inputs and try again."});
    ASSERT_TRUE(Current().User());
    EXPECT_EQ(Current().User()->UserName, QStringLiteral("Administrator"));
    EXPECT_TRUE(main->isVisible());
    main->close();
}

TEST_F(Startup, ALogonGivenUpEndsTheProgramWithoutAWindow)
{
    ASSERT_TRUE(OpenDatabase());
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    Globals.MainConnection.reset();
    Globals.PriceConnection.reset();
    Globals.ActiveConnectionString.clear();

    QTimer logonShown;
    WhenShown<MultiUser_frmLogOn>(
        logonShown,
        [] { return qobject_cast<MultiUser_frmLogOn *>(QApplication::activeModalWidget()); },
        [](MultiUser_frmLogOn &logon) { logon.cmdClose->click(); });
    EXPECT_EQ(RunStartup(), nullptr);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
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
                                 "FuzzySets", "Strategies", "Macros", "Portfolios", "PSCollection",
                                 "Views", "Weblinks", "Reports"}));
    EXPECT_EQ(GetObjectPath(GetObjectFromPath("View.Trend")), QStringLiteral("View.Trend"));
    EXPECT_EQ(GetObjectFromPath("Views.Views"), Globals.ObjectCollections->Item("Views"));
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.Views);
}

// Each entry of the registry of collections must be an object that a live global owns: after
// the views are read, and after another view is made current, the view collections are the
// current view's own.
TEST_F(Startup, EveryRegisteredCollectionIsOwnedByALiveObjectWithTwoStoredViews)
{
    ASSERT_TRUE(OpenDatabase());
    for (const char *name : {"Swing", "Trend"})
        ASSERT_EQ(Globals.MainConnection->ExecuteSQL(
                      "INSERT INTO \"View\" (\"UserId\", \"Name\") VALUES (1, ?)", {name}),
                  0);
    ASSERT_TRUE(InitializeApplication());
    const auto owners = [this] {
        return QList<std::pair<QString, QObject *>>{
            {"FollowList", Globals.FollowList.get()},
            {"DSCollection", Current().View()->DSCollection.get()},
            {"DSFunctions", Globals.DSFunctions.get()},
            {"FuzzyOperators", CurrentFuzzyLogic()->Operators.get()},
            {"FuzzySets", CurrentFuzzySets()},
            {"Strategies", CurrentStrategies()},
            {"Macros", ScriptHost::Current()->MacroList().get()},
            {"Portfolios", Globals.Portfolios.get()},
            {"PSCollection", Current().View()->PSCollection.get()},
            {"Views", Globals.Views.get()},
            {"Weblinks", Globals.WebLinks.get()},
            {"Reports", CurrentReports().get()}};
    };
    const auto walk = [this] {
        QList<std::pair<QString, QObject *>> entries;
        for (const auto &entry : *Globals.ObjectCollections)
            entries.append({entry.key, entry.value});
        return entries;
    };
    ASSERT_EQ(Current().View(), Globals.Views->Item("Trend"));
    EXPECT_EQ(walk(), owners());

    const auto swing = Globals.Views->Item("Swing");
    swing->Read();
    EXPECT_EQ(Current().View(), swing);
    EXPECT_EQ(walk(), owners());
    EXPECT_EQ(Globals.ObjectCollections->Item("DSCollection"), swing->DSCollection.get());
    ShutdownApplication(nullptr);
}

TEST_F(Startup, UnreadableSavedPropertiesShowTheSettingsAndAnotherDatabaseEndsTheStartup)
{
    const QString other = Path("other.sqlite");
    breakSavedProperties(other);
    QTimer chooseOther;
    inTheSettings([&chooseOther, other](frmSettings &settings) {
        WhenShown<frmODBCLogon>(
            chooseOther, [&settings] { return settings.ConnectionDialog(); },
            [other](frmODBCLogon &dialog) { korvale::testing::ChooseDatabaseFile(dialog, other); });
        settings.cmdKorvaleConnection->click();
        settings.cmdOkay->click();
    });

    EXPECT_EQ(RunStartup(), nullptr);
    EXPECT_FALSE(settingsShown.isActive());
    EXPECT_FALSE(IsFormLoaded("ReruZuvud"));
    EXPECT_FALSE(IsFormLoaded("frmSettings"));
    EXPECT_FALSE(Globals.MainConnection);
    // The start-up goes on to its end on the database in use, whose other saved properties
    // can't be read either; the database chosen is opened by the next start.
    EXPECT_EQ(
        Dialogs.Messages(),
        QStringList({"integer overflow Unable to fetch row", "Connection test was successful.",
                     "integer overflow Unable to fetch row", "integer overflow Unable to fetch row",
                     "The application will have to be restarted for the new settings to "
                     "take effect."}));

    // The next start, with nothing in use yet, opens the database chosen.
    Globals.ActiveConnectionString.clear();
    Dialogs.Prompts.clear();
    QTimer settingsAgain;
    WhenShown<frmSettings>(
        settingsAgain,
        [] { return IsFormLoaded("frmSettings") ? frmSettings::Instance() : nullptr; },
        [](frmSettings &settings) { settings.cmdCancel->click(); });
    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(settingsAgain.isActive());
    EXPECT_EQ(Globals.MainConnection->CurrentCatalog(), other);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    main->close();
}

TEST_F(Startup, UnreadableSavedPropertiesWithTheSettingsCancelledStartWithoutThem)
{
    breakSavedProperties(Path("copy.sqlite"));
    inTheSettings([](frmSettings &settings) { settings.cmdCancel->click(); });

    ReruZuvud *main = RunStartup();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(settingsShown.isActive());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Globals.MainConnection->CurrentCatalog(), Path("KorvaleDB.sqlite"));
    // The catalogue's, the portfolios' and the window's saved properties each say they could
    // not be read; the settings are offered once.
    EXPECT_EQ(Dialogs.Messages(), QStringList({"integer overflow Unable to fetch row",
                                               "integer overflow Unable to fetch row",
                                               "integer overflow Unable to fetch row"}));
    EXPECT_EQ(Globals.DSFunctions->Item("RNG")->PropertyValue("Periods"), QVariant(20));
    main->close();
}
