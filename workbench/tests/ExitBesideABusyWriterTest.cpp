// File > Exit and Tools > Utilities > Switch Database while another program holds the database's
// write lock past the wait: a change that can't be stored keeps the program open on its
// database, with the change in memory, after one message that names it; once the other program
// has finished, the same command stores it. With nothing changed, the program simply ends.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "core/User.h"
#include "indicators/DSFunctions.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "scripting/Macro.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "testing/WriteLockHolder.h"
#include "workbench/DatabaseUtilities.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class ExitBesideABusyWriter : public ShortBusyWait, public korvale::testing::MainWindowTest
{
protected:
    // The program started on a database it has run on and ended with before, so that the
    // settings and what the window shows are stored as they are.
    ReruZuvud *StartAgain()
    {
        if (!Start() || !Main->Commands().Trigger("mnuStdFileExit") || !Closed())
            return nullptr;
        return Start();
    }
    static QString warning(const QString &notDone)
    {
        return QString::number(MsgBox::Exclamation) + QLatin1Char(' ') + BusyMessage(notDone);
    }
    // Yes to each of these questions, as Shown().
    QStringList answerYes(const QStringList &questions)
    {
        QStringList asked;
        for (const QString &question : questions) {
            Dialogs.Answer(MsgBox::Yes);
            asked << QString::number(MsgBox::YesNo) + QLatin1Char(' ') + question;
        }
        return asked;
    }
};

// A change that only the closing stores, made as the person makes it.
struct PendingChange
{
    const char *Name;
    std::function<void(korvale::Globals &)> Make;
    QString Unsaved;                              // as the message names it
    std::function<bool(korvale::Globals &)> Kept; // the change still in memory, unsaved
    QString Stored;                               // the rows that hold it
    QList<QStringList> After;                     // those rows once it is stored
    QStringList Questions = {};                   // asked at each close, answered Yes
};

const PendingChange pendingChanges[] = {
    {"a follow item's rating, as the property grid sets it",
     [](korvale::Globals &g) { g.FollowList->Item("IBM")->SetProperty("Rating", 3); },
     "the follow item IBM",
     [](korvale::Globals &g) { return g.FollowList->Item("IBM")->Dirty(); },
     "SELECT \"Rating\" FROM \"FollowItem\"",
     {{"3"}}},
    {"an indicator's argument",
     [](korvale::Globals &g) { g.DSFunctions->Item("RSI")->SetProperty("Periods", 21); },
     "the arguments of the indicator RSI",
     [](korvale::Globals &g) {
         const auto rsi = g.DSFunctions->Item("RSI");
         return rsi->Dirty() && rsi->PropertyValue("Periods").toInt() == 21;
     },
     "SELECT \"Value\" FROM \"SavedProperty\" WHERE \"ClassName\" = 'DSFunction' AND "
     "\"ObjectKey\" = 'RSI' AND \"PropertyName\" = 'Periods'",
     {{"21"}}},
    {"a setting",
     // As Data Management's "Auto adjust" box sets it.
     [](korvale::Globals &g) { g.Settings.AutoAdjust = true; },
     "the settings",
     [](korvale::Globals &g) { return g.Settings.AutoAdjust; },
     "SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = 'AutoAdjust'",
     {{"True"}}},
    {"a macro a script changed",
     [](korvale::Globals &) {
         auto *macro = qobject_cast<Macro *>(
             ScriptHost::Current()->MacroList()->CreateNew(QStringLiteral("Alpha")));
         macro->Command = QStringLiteral("Scan");
         macro->SetDirty(true);
     },
     "the macro Alpha",
     [](korvale::Globals &) {
         const auto alpha = ScriptHost::Current()->MacroList()->Item(QStringLiteral("Alpha"));
         return alpha && alpha->Dirty() && alpha->Command == QStringLiteral("Scan");
     },
     "SELECT \"Name\", \"Command\" FROM \"Macro\"",
     {{"Alpha", "Scan"}}},
    {"a view that is not shown, kept when asked",
     [](korvale::Globals &g) {
         const auto view = g.Views->CreateNew("Second");
         view->SetDescription("Kept");
         view->SetDirty(true);
     },
     "the view Second",
     [](korvale::Globals &g) { return g.Views->Item("Second")->Dirty(); },
     "SELECT \"Description\" FROM \"View\" WHERE \"Name\" = 'Second'",
     {{"Kept"}},
     {"Do you want to save the changes to view Second?"}},
};

TEST_F(ExitBesideABusyWriter, AChangeNotStoredKeepsTheProgramOpenUntilTheWriterIsDone)
{
    Follow("IBM", 30);
    for (const PendingChange &change : pendingChanges) {
        SCOPED_TRACE(change.Name);
        ASSERT_TRUE(StartAgain());
        change.Make(Globals);
        const QList<QStringList> before = Rows(change.Stored);
        ASSERT_NE(before, change.After);
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            const QStringList asked = answerYes(change.Questions);
            ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
            EXPECT_EQ(Shown(), asked + QStringList{warning("The changes to " + change.Unsaved +
                                                           " were not saved and the program "
                                                           "stays open")});
            ASSERT_FALSE(Closed());
            EXPECT_TRUE(Main->isVisible());
            EXPECT_TRUE(change.Kept(Globals));
            EXPECT_EQ(Rows(change.Stored), before);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        const QStringList asked = answerYes(change.Questions);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        EXPECT_EQ(Shown(), asked);
        EXPECT_TRUE(Closed());
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(change.Stored), change.After);
    }
}

// Objects renamed but not stored yet are named as the database knows them: by the names their
// rows hold.
TEST_F(ExitBesideABusyWriter, TheMessageNamesEachObjectByTheNameItsRowHolds)
{
    ASSERT_TRUE(StartAgain());
    const auto view = Globals.Views->CreateNew("Second");
    ASSERT_TRUE(view->Save());
    view->SetProperty("Name", "Renamed");
    view->SetDirty(true);
    Current().User()->SetProperty("UserName", "dave");
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    Dialogs.Prompts.clear();
    const QStringList asked = answerYes({"Do you want to save the changes to view Renamed?"});
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Shown(), asked + QStringList{warning("The changes to the view Second and the user "
                                                   "Administrator were not saved and the program "
                                                   "stays open")});
    ASSERT_FALSE(Closed());
    ASSERT_TRUE(other.Release()) << other.Output();
}

// A view not on show declined at an Exit that could not store the rest is still changed: the
// next Exit asks again, and keeps it when told to.
TEST_F(ExitBesideABusyWriter, AViewDeclinedAtARefusedExitIsAskedAboutAgain)
{
    Follow("IBM", 30);
    ASSERT_TRUE(StartAgain());
    const auto view = Globals.Views->CreateNew("Second");
    view->SetDescription("Asked again");
    view->SetDirty(true);
    Globals.FollowList->Item("IBM")->SetProperty("Rating", 3);
    const QString question =
        QString::number(MsgBox::YesNo) + " Do you want to save the changes to view Second?";
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        Dialogs.Answer(MsgBox::No);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        EXPECT_EQ(Shown(),
                  (QStringList{question, warning("The changes to the follow item IBM were not "
                                                 "saved and the program stays open")}));
        ASSERT_FALSE(Closed());
        EXPECT_TRUE(view->Dirty());
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows("SELECT \"Description\" FROM \"View\" WHERE \"Name\" = 'Second'"),
              QList<QStringList>{{"Asked again"}});
}

// The settings, the window's own and the workspace are written at every close; when the
// database is busy and the person changed nothing, the program ends all the same.
TEST_F(ExitBesideABusyWriter, WithNothingChangedTheProgramEndsWithoutAMessage)
{
    Follow("IBM", 30);
    ASSERT_TRUE(StartAgain());
    Globals.LastHistoryUpdate = QDate(2026, 12, 11);
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_TRUE(Closed());
    EXPECT_EQ(PropertyBag::ReadFromProgramFolder("Startup").ReadProperty("LastHistoryUpdate"),
              QVariant(QDate(2026, 12, 11)));
    ASSERT_TRUE(other.Release()) << other.Output();
}

// A view not on show that the person declines to keep is given up: asked once, nothing stored,
// and the program ends.
TEST_F(ExitBesideABusyWriter, AViewDeclinedIsNotStoredAndTheProgramEnds)
{
    ASSERT_TRUE(Start());
    const auto view = Globals.Views->CreateNew("Second");
    view->SetDescription("Given up");
    view->SetDirty(true);
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::No);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Shown(), QStringList{QString::number(MsgBox::YesNo) +
                                   " Do you want to save the changes to view Second?"});
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"View\" WHERE \"Name\" = 'Second'"),
              QList<QStringList>());
}

TEST_F(ExitBesideABusyWriter, SwitchDatabaseKeepsTheDatabaseAndTheChangeUntilTheWriterIsDone)
{
    ASSERT_TRUE(StartAgain());
    // Stored settings mark a database as one of the program's; the other one is a copy.
    ASSERT_TRUE(SaveSettings());
    const QString database = Db().CurrentCatalog();
    const QString other = QFileInfo(database).absolutePath() + "/Other.sqlite";
    ASSERT_EQ(BackupDatabase(Db(), other), "");
    Globals.DSFunctions->Item("RSI")->SetProperty("Periods", 21);
    const QString stored = "SELECT \"Value\" FROM \"SavedProperty\" WHERE \"PropertyName\" = "
                           "'Periods'";

    WriteLockHolder writer(database);
    ASSERT_TRUE(writer.Held()) << writer.Output();
    Dialogs.Prompts.clear();
    Dialogs.Answer(other);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsUtilitiesSwitchDatabase"));
    EXPECT_EQ(Shown(), QStringList{warning("The changes to the arguments of the indicator RSI "
                                           "were not saved and the database was not switched")});
    ASSERT_FALSE(Closed());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Db().CurrentCatalog(), database);
    EXPECT_EQ(QSettings(ProgramConfigFile(), QSettings::IniFormat)
                  .value("Database/ConnectionString")
                  .toString(),
              "");
    EXPECT_TRUE(Globals.DSFunctions->Item("RSI")->Dirty());
    EXPECT_EQ(Rows(stored), QList<QStringList>());
    ASSERT_TRUE(writer.Release()) << writer.Output();

    // Once the other program has finished, File > Exit stores the change.
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(stored), QList<QStringList>{{"21"}});
}

} // namespace
