#include "core/ConnectionParts.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "core/SettingsCommands.h"
#include "core/frmConnection.h"
#include "core/frmSettings.h"
#include "core/tests/ChooseDatabaseFile.h"
#include "core/tests/ControlsTestSupport.h"
#include "testing/BesideAWriter.h"
#include "testing/TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace korvale;

TEST(SettingsLayout, TheConnectedDatabaseIsNamedByTheLastPartOfItsPath)
{
    EXPECT_EQ(ConnectedDatabaseCaption(R"(C:\Data\KorvaleDB)"), "Connected database: KorvaleDB");
    EXPECT_EQ(ConnectedDatabaseCaption("/home/ann/KorvaleDB.sqlite"),
              "Connected database: KorvaleDB.sqlite");
    EXPECT_EQ(ConnectedDatabaseCaption("korvale"), "Connected database: korvale");
}

class SettingsForm : public korvale::testing::TestApp
{
protected:
    SettingsForm()
    {
        ProgramSettings &s = Globals.Settings;
        s.DBConnectionString = "DRIVER=SQLite;DATABASE=main.sqlite;UID=;";
        s.WFConnectionString = "DSN=Workflow;";
        s.PriceConnectionString = "DSN=Prices;";
        s.EarliestDate = QDate(2021, 3, 15);
        s.DefaultTransactionAmount = 2500.5f;
        s.DefaultTransactionCost = 9.95f;
        s.DefaultStudyPeriods = 250;
        s.ScriptsRootDirectory = "/home/ann/scripts";
        s.ProfileUser = 1;
        s.AutoAdjust = true;
        s.PriceSource = "Yahoo";
        s.RestrictMembership = true;
        s.MultiUser = false;
        s.ScriptLanguage = "JScript";
        s.CheckPricesOnStart = true;
        s.IntradayAutoUpdate = false;
        s.HelpSiteAddress = "https://help.example";
    }

    QList<std::pair<QString, QString>> storedRows()
    {
        QList<std::pair<QString, QString>> rows;
        for (const QStringList &row : Rows("SELECT \"Name\", \"Value\" FROM \"Setting\""))
            rows.append({row[0], row[1]});
        return rows;
    }

    // Accepts a database file in the connection dialog that the button opens.
    void acceptConnection(QPushButton *button, const QString &file, const QString &password = {})
    {
        QTimer::singleShot(0, [this, file, password] {
            korvale::testing::ChooseDatabaseFile(*form.ConnectionDialog(), file, password);
        });
        button->click();
    }

    QString otherDatabase(const QString &name)
    {
        DBConnection maker;
        maker.DBConnectionString = "Driver=SQLite;Database=" + Path(name);
        maker.AllowCreate = true;
        EXPECT_TRUE(maker.OpenConnection());
        return Path(name);
    }

    frmSettings form;
};

TEST_F(SettingsForm, ShowsEverySetting)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), "Korvale Settings");
    EXPECT_FALSE(form.Restart);
    EXPECT_FALSE(form.IntradayAutoUpdate->isChecked());
    EXPECT_TRUE(form.CheckPricesOnStart->isChecked());
    EXPECT_TRUE(form.AutoAdjust->isChecked());
    EXPECT_EQ(form.ScriptLanguage->currentText(), "JScript");
    EXPECT_EQ(form.PriceSource->currentText(), "Yahoo");
    EXPECT_EQ(form.DefaultStudyPeriods->text(), "250");
    EXPECT_FALSE(form.MultiUser->isChecked());
    EXPECT_FALSE(form.MultiUser->isEnabled());
    EXPECT_TRUE(form.RestrictMembership->isChecked());
    EXPECT_FALSE(form.RestrictMembership->isEnabled());
    EXPECT_EQ(form.ProfileUser->text(), "1");
    EXPECT_FALSE(form.ProfileUser->isEnabled());
    EXPECT_EQ(form.ScriptsRootDirectory->text(), "/home/ann/scripts");
    EXPECT_FALSE(form.ScriptsRootDirectory->isVisibleTo(&form));
    EXPECT_EQ(form.DefaultTransactionCost->text(), "9.95");
    EXPECT_EQ(form.DefaultTransactionAmount->text(), "2500.5");
    EXPECT_EQ(form.EarliestDate->text(), "3/15/2021");
    EXPECT_EQ(form.DBConnectionString->toPlainText(), "DRIVER=SQLite;DATABASE=main.sqlite;UID=;");
    EXPECT_EQ(form.WFConnectionString->toPlainText(), "DSN=Workflow;");
    EXPECT_EQ(form.PriceConnectionString->toPlainText(), "DSN=Prices;");
    EXPECT_FALSE(form.PriceConnectionString->isEnabled());
    EXPECT_FALSE(form.cmdPriceConnection->isEnabled());
    EXPECT_EQ(form.lblCurrentDB->text(), "Connected database: KorvaleDB.sqlite");
    EXPECT_FALSE(form.lblCurrentDB->isEnabled());
    EXPECT_TRUE(form.Frame[0]->isVisible());
    EXPECT_FALSE(form.Frame[1]->isVisible());
}

TEST_F(SettingsForm, MultiUserEnablesRestrictMembership)
{
    Globals.Settings.MultiUser = true;
    form.show();
    EXPECT_TRUE(form.MultiUser->isChecked());
    EXPECT_TRUE(form.RestrictMembership->isEnabled());
}

TEST_F(SettingsForm, EachTabShowsItsOwnFrame)
{
    form.show();
    form.TabStrip->setCurrentIndex(1);
    EXPECT_FALSE(form.Frame[0]->isVisible());
    EXPECT_TRUE(form.Frame[1]->isVisible());
    form.TabStrip->setCurrentIndex(0);
    EXPECT_TRUE(form.Frame[0]->isVisible());
    EXPECT_FALSE(form.Frame[1]->isVisible());
}

TEST_F(SettingsForm, OkayWithUntouchedControlsWritesEverySettingBackAsItWas)
{
    const auto before = SettingRows(Globals.Settings);
    form.show();
    form.cmdOkay->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(SettingRows(Globals.Settings), before);
    EXPECT_EQ(storedRows(), before);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_FALSE(form.Restart);
}

// An unset earliest date shows empty (not as midnight of day 0), stays unset, and an emptied
// box unsets a date.
TEST_F(SettingsForm, AnUnsetEarliestDateShowsEmptyAndAnEmptiedBoxUnsetsIt)
{
    Globals.Settings.EarliestDate = QDate();
    form.show();
    EXPECT_EQ(form.EarliestDate->text(), "");
    form.cmdOkay->click();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_FALSE(Globals.Settings.EarliestDate.isValid());

    Globals.Settings.EarliestDate = QDate(2021, 3, 15);
    form.show();
    EXPECT_EQ(form.EarliestDate->text(), "3/15/2021");
    form.EarliestDate->setText(" ");
    form.cmdOkay->click();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_FALSE(Globals.Settings.EarliestDate.isValid());
    EXPECT_EQ(storedRows(), SettingRows(Globals.Settings));
}

TEST_F(SettingsForm, OkayTakesTheEditsAndSavesThem)
{
    form.show();
    form.DefaultStudyPeriods->setText("30");
    form.AutoAdjust->setChecked(false);
    form.IntradayAutoUpdate->setChecked(true);
    form.ScriptLanguage->setCurrentText("VBScript");
    form.PriceSource->setEditText("Other");
    form.EarliestDate->setText("1/2/2020");
    form.DefaultTransactionCost->setText("1,234.5");
    form.DBConnectionString->setPlainText("DRIVER=SQLite;DATABASE=b.sqlite;PWD=typed;");
    form.cmdOkay->click();
    const ProgramSettings &s = Globals.Settings;
    EXPECT_EQ(s.DefaultStudyPeriods, 30);
    EXPECT_FALSE(s.AutoAdjust);
    EXPECT_TRUE(s.IntradayAutoUpdate);
    EXPECT_EQ(s.ScriptLanguage, "VBScript");
    EXPECT_EQ(s.PriceSource, "Other");
    EXPECT_EQ(s.EarliestDate, QDate(2020, 1, 2));
    EXPECT_EQ(s.DefaultTransactionCost, 1234.5f);
    // A password typed into a connection string box is not kept.
    EXPECT_EQ(s.DBConnectionString, "DRIVER=SQLite;DATABASE=b.sqlite;");
    EXPECT_EQ(storedRows(), SettingRows(s));
}

TEST_F(SettingsForm, EnterInAConnectionStringBoxConfirmsWithoutBreakingTheString)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.TabStrip->setCurrentIndex(1);
    form.WFConnectionString->setFocus();
    form.WFConnectionString->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.WFConnectionString, "UID=ann;");
    QTest::keyClick(form.WFConnectionString, Qt::Key_Return);
    EXPECT_EQ(Globals.Settings.WFConnectionString, "DSN=Workflow;UID=ann;");
    EXPECT_EQ(form.WFConnectionString->toPlainText(), "DSN=Workflow;UID=ann;");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SettingsForm, ABoxThatDoesNotConvertKeepsTheDialogOpenAndTheSettingsAsTheyWere)
{
    const struct
    {
        QLineEdit *frmSettings::*box;
        const char *text;
        const char *message;
    } cases[] = {
        {&frmSettings::EarliestDate, "13/45/2020", "Earliest download date must be a date."},
        {&frmSettings::DefaultTransactionAmount, "lots",
         "Default Transaction Amount must be a number."},
        {&frmSettings::DefaultTransactionCost, "1e39",
         "Default Transaction Cost must be a number."},
        {&frmSettings::DefaultStudyPeriods, "3000000000",
         "Default Study Periods must be a whole number."},
        {&frmSettings::DefaultStudyPeriods, "", "Default Study Periods must be a whole number."},
    };
    const auto before = SettingRows(Globals.Settings);
    form.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Dialogs.Prompts.clear();
        QLineEdit *box = form.*c.box;
        const QString kept = box->text();
        form.DefaultStudyPeriods->setText("31");
        box->setText(c.text);
        form.cmdOkay->click();
        EXPECT_EQ(Dialogs.Messages(), QStringList{c.message});
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(SettingRows(Globals.Settings), before);
        EXPECT_TRUE(storedRows().isEmpty());
        box->setText(kept);
    }
}

TEST_F(SettingsForm, CancelHidesAndKeepsTheEditsForTheNextDisplay)
{
    form.show();
    form.DefaultStudyPeriods->setText("30");
    form.cmdCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 250);
    EXPECT_TRUE(storedRows().isEmpty());
    form.show();
    EXPECT_EQ(form.DefaultStudyPeriods->text(), "30");
}

TEST_F(SettingsForm, TheCloseBoxUnloadsWithoutWriting)
{
    form.show();
    form.DefaultStudyPeriods->setText("30");
    form.close();
    EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 250);
    form.show();
    EXPECT_EQ(form.DefaultStudyPeriods->text(), "250");
}

// Okay opens an accepted connection to see that it opens, stores the settings into the database
// in use and confirms the connection for the caller; the connections in use stay.
TEST_F(SettingsForm, AnAcceptedMainConnectionIsConfirmedAtOkayWhileTheOneInUseStays)
{
    const std::shared_ptr<DBConnection> original = Globals.MainConnection;
    const QString other = otherDatabase("other.sqlite");
    form.show();
    acceptConnection(form.cmdKorvaleConnection, other, "hunter22");
    const QString tested = "DRIVER=SQLite;DATABASE=" + other + ";UID=;";
    EXPECT_EQ(form.DBConnectionString->toPlainText(), tested);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Connection test was successful."});
    // Nothing changes before Okay.
    EXPECT_FALSE(form.Restart);
    EXPECT_FALSE(form.ConfirmedConnections().Any());
    EXPECT_EQ(Globals.Settings.DBConnectionString, "DRIVER=SQLite;DATABASE=main.sqlite;UID=;");

    const int waits = Dialogs.WaitCursorShown;
    form.cmdOkay->click();
    EXPECT_EQ(Dialogs.WaitCursorShown, waits + 1); // while the new database opened
    EXPECT_EQ(Dialogs.WaitCursorDepth, 0);
    EXPECT_TRUE(form.Restart);
    EXPECT_EQ(form.ConfirmedConnections().Main, tested + "PWD=hunter22;");
    EXPECT_EQ(form.ConfirmedConnections().Workflow, std::nullopt);
    EXPECT_EQ(Globals.MainConnection, original);
    EXPECT_EQ(Globals.PriceConnection, original);
    EXPECT_TRUE(original->IsOpen());
    EXPECT_EQ(Globals.Settings.DBConnectionString, tested);
    // The settings went into the database in use, without the password.
    EXPECT_EQ(storedRows(), SettingRows(Globals.Settings));
    for (const auto &[name, value] : storedRows())
        EXPECT_FALSE(value.contains("hunter22")) << name.toStdString();
    // Okay alone remembers nothing for the next start.
    EXPECT_EQ(StartupConnectionString(), DefaultConnectionString());
}

// The database of an accepted connection is opened at Okay only to see that it opens: it gets
// the program's tables and no row, and is closed again at once, as its one file.
TEST_F(SettingsForm, TheDatabaseOpenedAtOkayIsClosedAgainWithItsTablesAndNoRow)
{
    const QString other = otherDatabase("other.sqlite");
    form.show();
    acceptConnection(form.cmdKorvaleConnection, other);
    form.cmdOkay->click();
    ASSERT_TRUE(form.Restart);
    for (const QString &side : SqliteSideFiles(other))
        EXPECT_FALSE(QFileInfo::exists(side)) << side.toStdString();
    DBConnection again;
    again.DBConnectionString = "Driver=SQLite;Database=" + other;
    again.ReadOnly = true;
    ASSERT_TRUE(again.TryOpen());
    EXPECT_EQ(korvale::testing::QueryRows(again, "SELECT count(*) FROM \"Setting\""),
              QList<QStringList>{{"0"}});
}

// The caller remembers a confirmed main connection once what the program read from the
// database in use is stored there; the next start opens it.
TEST_F(SettingsForm, TheNextStartOpensTheDatabaseConfirmedAtOkayOnceRemembered)
{
    const QString other = otherDatabase("other.sqlite");
    form.show();
    acceptConnection(form.cmdKorvaleConnection, other, "hunter22");
    form.cmdOkay->click();
    ASSERT_TRUE(form.Restart);
    RememberForTheNextStart(form.ConfirmedConnections());
    const QString tested = "DRIVER=SQLite;DATABASE=" + other + ";UID=;";
    // Kept in the program folder's configuration, without the password.
    QFile ini(Path("Korvale.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains("hunter22"));
    EXPECT_EQ(StartupConnectionString(), tested + "Pwd=tulmir;");

    // The next start: nothing in use yet.
    Globals.MainConnection.reset();
    Globals.PriceConnection.reset();
    Globals.ActiveConnectionString.clear();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Globals.MainConnection->CurrentCatalog(), other);
    EXPECT_EQ(Globals.ActiveConnectionString, tested + "Pwd=tulmir;");
    // The settings went into the database left, none into this one.
    EXPECT_EQ(storedRows(), (QList<std::pair<QString, QString>>()));
}

TEST_F(SettingsForm, CancelDropsAnAcceptedConnection)
{
    const std::shared_ptr<DBConnection> original = Globals.MainConnection;
    form.show();
    acceptConnection(form.cmdKorvaleConnection, otherDatabase("other.sqlite"));
    form.cmdCancel->click();
    EXPECT_EQ(Globals.MainConnection, original);
    EXPECT_FALSE(form.Restart);
    form.show();
    form.close();
    form.show();
    form.cmdOkay->click();
    EXPECT_EQ(Globals.MainConnection, original);
    EXPECT_FALSE(form.Restart);
}

// Every start uses the main database for the workflow too: a workflow connection confirmed at
// Okay is in the settings, and has nothing to remember.
TEST_F(SettingsForm, AWorkflowConnectionIsConfirmedWithoutTheMainOne)
{
    const std::shared_ptr<DBConnection> original = Globals.MainConnection;
    const QString workflow = otherDatabase("workflow.sqlite");
    form.show();
    acceptConnection(form.cmdPlexaranConnection, workflow);
    form.cmdOkay->click();
    EXPECT_TRUE(form.Restart);
    const QString tested = "DRIVER=SQLite;DATABASE=" + workflow + ";UID=;";
    EXPECT_EQ(form.ConfirmedConnections().Main, std::nullopt);
    EXPECT_EQ(form.ConfirmedConnections().Workflow, tested);
    EXPECT_EQ(Globals.MainConnection, original);
    EXPECT_EQ(Globals.PriceConnection, original);
    EXPECT_EQ(Globals.Settings.WFConnectionString, tested);
    EXPECT_EQ(storedRows(), SettingRows(Globals.Settings));
    RememberForTheNextStart(form.ConfirmedConnections());
    EXPECT_EQ(StartupConnectionString(), DefaultConnectionString());
}

// A switch that did not happen: the settings name the databases in use again, for the
// connections confirmed only.
TEST_F(SettingsForm, KeepingTheConnectionsInUsePutsBackTheFormerStringsOfThoseConfirmed)
{
    const struct
    {
        const char *name;
        PendingConnections confirmed;
        QStringList kept; // DBConnectionString, WFConnectionString
    } cases[] = {
        {"main", {.Main = "DSN=New;PWD=x;"}, {"DSN=Main;", "DSN=NewWorkflow;"}},
        {"workflow", {.Workflow = "DSN=New;PWD=x;"}, {"DSN=NewMain;", "DSN=Workflow;"}},
        {"both", {.Main = "DSN=New;", .Workflow = "DSN=New;"}, {"DSN=Main;", "DSN=Workflow;"}},
        {"none", {}, {"DSN=NewMain;", "DSN=NewWorkflow;"}},
    };
    ProgramSettings former = Globals.Settings;
    former.DBConnectionString = "DSN=Main;";
    former.WFConnectionString = "DSN=Workflow;";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Globals.Settings.DBConnectionString = "DSN=NewMain;";
        Globals.Settings.WFConnectionString = "DSN=NewWorkflow;";
        KeepConnectionsInUse(c.confirmed, former);
        EXPECT_EQ(
            QStringList({Globals.Settings.DBConnectionString, Globals.Settings.WFConnectionString}),
            c.kept);
        EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 250);
    }
}

TEST_F(SettingsForm, AConnectionThatNoLongerOpensAtOkayChangesNothing)
{
    const std::shared_ptr<DBConnection> original = Globals.MainConnection;
    const QString other = otherDatabase("other.sqlite");
    form.show();
    acceptConnection(form.cmdKorvaleConnection, other);
    ASSERT_TRUE(QFile::remove(other));
    Dialogs.Prompts.clear();
    form.cmdOkay->click();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The database file " + other + " does not exist."});
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Restart);
    EXPECT_EQ(Globals.MainConnection, original);
    EXPECT_EQ(Globals.Settings.DBConnectionString, "DRIVER=SQLite;DATABASE=main.sqlite;UID=;");
    EXPECT_TRUE(storedRows().isEmpty());
}

TEST_F(SettingsForm, ACancelledConnectionDialogChangesNothing)
{
    form.show();
    acceptConnection(form.cmdKorvaleConnection, Path("missing.sqlite"));
    EXPECT_EQ(form.DBConnectionString->toPlainText(), "DRIVER=SQLite;DATABASE=main.sqlite;UID=;");
    form.cmdOkay->click();
    EXPECT_FALSE(form.Restart);
}

TEST_F(SettingsForm, StoredPasswordsAreNotShown)
{
    Globals.Settings.DBConnectionString = "DRIVER=SQLite;DATABASE=x.sqlite;PWD=secret;";
    form.show();
    EXPECT_EQ(form.DBConnectionString->toPlainText(), "DRIVER=SQLite;DATABASE=x.sqlite;");
}

TEST_F(SettingsForm, CtrlTabSwitchesTheTabs)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.DefaultStudyPeriods->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.TabStrip->currentIndex(), 1);
    EXPECT_TRUE(form.Frame[1]->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.TabStrip->currentIndex(), 0);
}

TEST_F(SettingsForm, TabRunsThroughTheBoxesAsTheyAreShown)
{
    Globals.Settings.MultiUser = true;
    form.show();
    QApplication::setActiveWindow(&form);
    form.IntradayAutoUpdate->setFocus();
    const QList<QWidget *> expected{form.IntradayAutoUpdate,
                                    form.CheckPricesOnStart,
                                    form.AutoAdjust,
                                    form.RestrictMembership,
                                    form.ScriptLanguage,
                                    form.PriceSource,
                                    form.DefaultStudyPeriods,
                                    form.DefaultTransactionCost,
                                    form.DefaultTransactionAmount,
                                    form.EarliestDate,
                                    form.cmdOkay,
                                    form.cmdCancel,
                                    form.cmdHelp};
    QList<QWidget *> order;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        // An editable list holds the focus in its line.
        order << (qobject_cast<QComboBox *>(focused->parentWidget()) ? focused->parentWidget()
                                                                     : focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(SettingsForm, AnEmptyConnectionStringShowsTheConnectionInUseWithoutItsPassword)
{
    Globals.Settings.DBConnectionString.clear();
    form.show();
    EXPECT_EQ(form.DBConnectionString->toPlainText(), "");
    const QString inUse = form.DBConnectionString->placeholderText();
    EXPECT_EQ(inUse, PasswordFree(Db().DBConnectionString));
    EXPECT_TRUE(inUse.contains("KorvaleDB.sqlite"));
    // The key, not three letters that a temporary folder's random name may hold.
    EXPECT_FALSE(inUse.contains("Pwd=", Qt::CaseInsensitive));
    // The connection dialog starts from it.
    QTimer::singleShot(0, [this] { form.ConnectionDialog()->cmdCancel->click(); });
    form.cmdKorvaleConnection->click();
    EXPECT_EQ(form.ConnectionDialog()->ConnectionString(), inUse);
}

TEST_F(SettingsForm, HelpSaysWhenItIsNotInstalled)
{
    form.show();
    form.cmdHelp->click();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Help is not installed."});
}

TEST_F(SettingsForm, HelpOpensTheSettingsTopicOfTheHelpFolder)
{
    ASSERT_TRUE(QDir(Home.path()).mkpath("help"));
    QFile topic(Path("help/SystemSettings.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    form.show();
    form.cmdHelp->click();
    ASSERT_FALSE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Dialogs.Prompts.last().kind, TestDialogs::Kind::Help);
    EXPECT_EQ(Dialogs.Prompts.last().text, Path("help/SystemSettings.htm"));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(SettingsForm, RendersOffscreen)
{
    form.show();
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(456, 326));
    // The command bar along the bottom, the tab strip above it.
    EXPECT_EQ(form.CommandFrame->geometry().bottom(), form.height() - 1);
    EXPECT_EQ(form.TabStrip->geometry().bottom() + 1, form.CommandFrame->y());
}

// Another program holds the database's write lock longer than the program waits: Okay says
// once that the settings were not saved, the window stays up and the settings in use stay as
// they were; once the other program has finished, Okay stores them and closes.
class SettingsFormBesideAWriter : public korvale::testing::ShortBusyWait, public SettingsForm
{
};

TEST_F(SettingsFormBesideAWriter, SettingsAreNotTakenUntilTheyAreStored)
{
    const auto before = SettingRows(Globals.Settings);
    const QString other = otherDatabase("other.sqlite");
    form.show();
    form.DefaultStudyPeriods->setText("30");
    // A connection accepted is confirmed only with the settings.
    acceptConnection(form.cmdKorvaleConnection, other);
    korvale::testing::FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            form.cmdOkay->click();
            return !form.isVisible();
        },
        korvale::testing::BusyMessage("The settings were not saved"),
        "SELECT \"Name\", \"Value\" FROM \"Setting\"",
        [&] {
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(SettingRows(Globals.Settings), before);
            EXPECT_EQ(form.DefaultStudyPeriods->text(), "30");
            EXPECT_FALSE(form.Restart);
            EXPECT_FALSE(form.ConfirmedConnections().Any());
        });
    EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 30);
    EXPECT_EQ(storedRows(), SettingRows(Globals.Settings));
    EXPECT_TRUE(form.Restart);
    EXPECT_EQ(form.ConfirmedConnections().Main, "DRIVER=SQLite;DATABASE=" + other + ";UID=;");
}
