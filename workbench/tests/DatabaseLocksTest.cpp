#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/FormRegistry.h"
#include "platform/QtDialogService.h"
#include "testing/CancelOnceListed.h"
#include "testing/ChildProcess.h"
#include "testing/WatchedProgram.h"
#include "workbench/DatabaseUtilities.h"
#include "workbench/tests/MainWindowFixture.h"

#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <iostream>

// While the program has its database open, SQLite holds POSIX locks on the database file and
// on the index of its write-ahead log ("-shm"); they tell every other program that opens the
// database that the log is in use. Such locks belong to the process and the file: closing any
// descriptor of the file, anywhere in the program, releases them all. Another program that
// then opens and closes the database takes itself for the last user, folds the log into the
// file and removes it, and what the program commits afterwards goes into a removed file.
//
// Each test runs itself as the program (a child process), started on its own database, which
// does one thing that reaches files beside the database: shows a file dialog in the
// database's folder, or runs a database utility. The test, as another program, checks that the
// program's locks are all still held, that opening, reading and closing the database leaves the
// log and its index in place, and that a portfolio the program makes afterwards is there after
// the program is killed.

using namespace korvale;
using namespace korvale::testing;

namespace {

// Set for the child: the name of the case it runs.
const char *const ChildVariable = "KORVALE_DATABASE_LOCKS";

// What SQLite holds while the connection is open: a read lock on the database file, and a read
// lock on the log's index that says the index is in use.
const QStringList OpenDatabaseLocks = {"KorvaleDB.sqlite READ 1073741826-1073742335",
                                       "KorvaleDB.sqlite-shm READ 128-128"};

const QString MadeAfterwards = QStringLiteral("AfterDialog");

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

class DatabaseLocks : public MainWindowTest
{
protected:
    struct Case
    {
        QString Name;
        std::function<void()> Act;
        // The lines the program writes while it acts, given the database's folder.
        std::function<QStringList(const QString &folder)> Said;
    };

    // In the child: the program started on its database, which does the named case's thing at
    // the test's word.
    void runAsTheProgram(const QList<Case> &cases, const QString &name)
    {
        ASSERT_TRUE(Start());
        for (const Case &c : cases)
            if (c.Name == name)
                StandByAsWatchedProgram(Db().CurrentCatalog(), c.Act, [this] {
                    Dialogs.Answer(MadeAfterwards);
                    Main->Commands().Trigger(QStringLiteral("mnuStdFileNewPortfolio"));
                });
    }

    // In the test: each case in a program of its own, watched from here.
    void watchEachCase(const QList<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Name.toStdString());
            WatchedProgram program(StartChild(ChildVariable, c.Name.toUtf8()));
            const QString file = program.Database();
            ASSERT_FALSE(file.isEmpty()) << program.Output();
            EXPECT_EQ(program.Locks(), OpenDatabaseLocks);

            EXPECT_EQ(program.Act(), c.Said(QFileInfo(file).absolutePath())) << program.Output();
            EXPECT_EQ(program.Locks(), OpenDatabaseLocks);

            // Another program opens the database, reads and closes it.
            {
                DBConnection other;
                other.DBConnectionString = QStringLiteral("Driver=SQLite;Database=") + file;
                ASSERT_TRUE(other.TryOpen()) << other.LastError().toStdString();
                EXPECT_EQ(other.Scalar("SELECT count(*) FROM \"Portfolio\"").toInt(), 0);
                other.Close();
            }
            EXPECT_TRUE(QFileInfo::exists(file + "-wal"));
            EXPECT_TRUE(QFileInfo::exists(file + "-shm"));

            ASSERT_TRUE(program.CommitAndKill()) << program.Output();
            DBConnection next;
            next.DBConnectionString = QStringLiteral("Driver=SQLite;Database=") + file;
            ASSERT_TRUE(next.TryOpen()) << next.LastError().toStdString();
            EXPECT_EQ(QueryRows(next, "SELECT \"Name\" FROM \"Portfolio\""),
                      QList<QStringList>{{MadeAfterwards}});
            EXPECT_EQ(next.Scalar("PRAGMA integrity_check").toString(), "ok");
        }
    }
};

// Each kind of file dialog, shown in the database's folder (the program folder, the current
// folder of the program) as the program's commands show them, and cancelled.
TEST_F(DatabaseLocks, AFileDialogLeavesTheLogWithTheProgram)
{
    const auto shown = [this](const std::function<void(DialogService &)> &show) {
        return [this, show] {
            QtDialogService dialogs;
            SetDialogService(&dialogs);
            {
                const CancelOnceListed cancel;
                show(dialogs);
                for (const QString &folder : cancel.Listed)
                    say(QStringLiteral("listed ") + folder);
            }
            SetDialogService(&Dialogs);
        };
    };
    const auto listed = [](const QString &folder) {
        return QStringList{QStringLiteral("listed ") + folder};
    };
    const QList<Case> cases = {
        {"open", shown([](DialogService &d) {
             d.OpenFileName("Import Prices", "Comma delimited (*.csv)", "*.csv");
         }),
         listed},
        {"save", shown([](DialogService &d) {
             d.SaveFileName("Export View", "Korvale view (*.xml)", "Trend.xml");
         }),
         listed},
        {"folder", shown([](DialogService &d) { d.FolderName("Folder", {}); }), listed},
    };
    if (const auto task = ChildTask(ChildVariable))
        return runAsTheProgram(cases, QString::fromUtf8(*task));
    watchEachCase(cases);
}

// Tools > Utilities: Copy Database, Compact Database, and Switch Database, whose chooser
// refuses the database in use, to another database (the close that would start the program
// again on it cancelled: the program goes on with its database, and remembers no other).
TEST_F(DatabaseLocks, ADatabaseUtilityLeavesTheLogWithTheProgram)
{
    const auto trigger = [this](const char *command) {
        Main->Commands().Trigger(QString::fromLatin1(command));
        for (const TestDialogs::Prompt &prompt : Dialogs.Prompts)
            say(prompt.text);
        Dialogs.Prompts.clear();
    };
    const QList<Case> cases = {
        {"backup",
         [this, trigger] {
             Dialogs.Answer(QStringLiteral("KorvaleDB_Copy"));
             trigger("mnuStdToolsUtilitiesCopyDatabase");
         },
         [](const QString &folder) {
             return QStringList{"Name for the copy:", "The current database has been copied to " +
                                                          folder + "/KorvaleDB_Copy.sqlite"};
         }},
        {"compact", [trigger] { trigger("mnuStdToolsUtilitiesCompactDatabase"); },
         [](const QString &) { return QStringList{"Finished compacting database."}; }},
        {"switch",
         [this, trigger] {
             // The settings stored, as the settings dialog stores them, mark a database as one
             // of the program's; the other database is a copy.
             ASSERT_TRUE(SaveSettings());
             const QString current = Db().CurrentCatalog();
             const QString other = QFileInfo(current).absolutePath() + "/Other.sqlite";
             ASSERT_EQ(BackupDatabase(Db(), other), "");
             // A tool window open: closing the program asks whether to save the workspace.
             QWidget tool;
             tool.setObjectName(QStringLiteral("NewsForm"));
             RegisterForm(&tool);
             tool.show();
             Dialogs.Answer(current);
             Dialogs.Answer(other);
             Dialogs.Answer(MsgBox::Cancel);
             trigger("mnuStdToolsUtilitiesSwitchDatabase");
             say("remembered " + QSettings(ProgramConfigFile(), QSettings::IniFormat)
                                     .value("Database/ConnectionString")
                                     .toString());
         },
         [](const QString &folder) {
             return QStringList{"*.sqlite",
                                folder +
                                    "/KorvaleDB.sqlite is the database in use.  Choose another "
                                    "file.",
                                "Save workspace?", "remembered "};
         }},
    };
    if (const auto task = ChildTask(ChildVariable))
        return runAsTheProgram(cases, QString::fromUtf8(*task));
    watchEachCase(cases);
}

} // namespace
