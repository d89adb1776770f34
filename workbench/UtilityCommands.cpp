#include "workbench/UtilityCommands.h"

#include "annotations/FollowList.h"
#include "annotations/frmFilter.h"
#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/UserProperties.h"
#include "market/View.h"
#include "platform/DatabasesInUse.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "workbench/DatabaseUtilities.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ToolWindowCommands.h"
#include "workflow/model/PLXRDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <functional>

namespace korvale {

namespace {

const QString SymbolChange = QStringLiteral("Symbol Change");
const QString PropertyChange = QStringLiteral("Batch Property Change");

// An answer trimmed; empty when the person cancelled or gave only blanks.
QString ask(const QString &prompt, const QString &title = {}, const QString &defaultText = {})
{
    return Dialogs().InputBox(prompt, title, defaultText).value_or(QString()).trimmed();
}

bool confirmed(const QString &question, const QString &title)
{
    return MsgBoxShow(question, MsgBox::YesNo | MsgBox::Question, title) == MsgBox::Yes;
}

// What the window shows of the follow list is read again after a change to the database.
void reloadFollowList(MainWindowHost &window)
{
    if (G().FollowList)
        G().FollowList->Read();
    window.RefreshTreeView();
}

void reportFailure(const QString &what, const QString &why)
{
    MsgBoxShow(what + QStringLiteral("\n\n") + why, MsgBox::Critical);
}

// A change of the database that has already asked its questions, in one transaction of the
// main connection begun before anything is changed: `change` gives an empty text when it
// went through, else why not. False, having said why, when nothing was changed; a database
// that another program kept past the wait is told with `notDone`, any other failure as
// `what` and its reason.
bool changeDatabase(const QString &notDone, const QString &what,
                    const std::function<QString(DBConnection &)> &change)
{
    DBConnection &db = *G().MainConnection;
    DBConnection::Transaction changing(db);
    if (!changing.Begun(notDone))
        return false;
    QString why = change(db);
    if (why.isEmpty() && !changing.Commit())
        why = db.LastError();
    if (why.isEmpty())
        return true;
    // A refusal of the change's own (not the database's) is told as it is.
    if (why == db.LastError() && db.Busy())
        MsgBoxShow(db.NotDoneMessage(notDone), MsgBox::Exclamation);
    else
        reportFailure(what, why);
    return false;
}

// The file in the program folder that Copy Database writes, named by the person: a name is a
// file name, never a path, and no file of a database in use. A name refused is asked again,
// before anything is asked about the file. Empty when the person cancelled.
QString askCopyFile()
{
    for (;;) {
        const QString name = ask(QStringLiteral("Name for the copy:"),
                                 QStringLiteral("Copy Database"), QStringLiteral("KorvaleDB_Copy"));
        if (name.isEmpty())
            return {};
        QString target = ProgramFile(name);
        if (!target.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
            target += QStringLiteral(".sqlite");
        QString why;
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String("..") || name == QLatin1String("."))
            why = QStringLiteral("The name of the copy can't contain a path.");
        else if (OfADatabaseInUse(target))
            why = QStringLiteral("%1 is a file of the database in use.  Choose another name.")
                      .arg(QDir::toNativeSeparators(target));
        else
            return target;
        MsgBoxShow(why, MsgBox::Exclamation);
    }
}

} // namespace

void ChangeSymbolCommand(MainWindowHost &window)
{
    const QString oldSymbol = ask(QStringLiteral("Old symbol"));
    if (oldSymbol.isEmpty())
        return;
    const QString newSymbol = ask(QStringLiteral("New symbol"));
    if (newSymbol.isEmpty())
        return;
    if (!confirmed(QStringLiteral("Change symbol ") + oldSymbol + QStringLiteral(" to ") +
                       newSymbol + QStringLiteral(".  Is that correct?"),
                   SymbolChange))
        return;
    if (!changeDatabase(
            QStringLiteral("The symbol %1 was not changed to %2").arg(oldSymbol, newSymbol),
            QStringLiteral("The symbol could not be changed; nothing was changed."),
            [&](DBConnection &db) { return ChangeSymbol(db, G().Tables, oldSymbol, newSymbol); }))
        return;
    window.RenameNotesSymbol(oldSymbol, newSymbol);
    // The chart leaves the old ticker while the follow list still holds its item (its trend
    // lines are saved and released there), and takes the new one once the list is read again.
    const bool charted = window.Symbol().compare(oldSymbol, Qt::CaseInsensitive) == 0;
    if (charted)
        window.SetSymbol(newSymbol);
    reloadFollowList(window);
    // The list read again holds new Symbol records: the chart takes its symbol's.
    if (charted)
        window.SetSymbol(newSymbol);
    else if (const std::shared_ptr<View> view = window.CurrentView())
        emit view->SeriesChanged();
}

void ChangeUserPropertyCommand(MainWindowHost &window)
{
    const QString name = ask(QStringLiteral("Property name"), PropertyChange);
    if (name.isEmpty())
        return;
    const QString oldValue = ask(QStringLiteral("Old value"), PropertyChange);
    if (oldValue.isEmpty())
        return;
    // One blank is how the person asks for the empty value: it passes the check, then is
    // trimmed away.
    const auto answer = Dialogs().InputBox(
        QStringLiteral("New value (use an empty space to reset)"), PropertyChange);
    if (!answer || answer->isEmpty())
        return;
    const QString newValue = answer->trimmed();
    if (!confirmed(QStringLiteral("You want to change the value of the ") + name +
                       QStringLiteral(" user property from ") + oldValue + QStringLiteral(" to ") +
                       newValue + QStringLiteral(" for all Follow Items.  Is that correct?"),
                   QStringLiteral("Bath Property Change")))
        return;
    if (!changeDatabase(QStringLiteral("The user property %1 was not changed").arg(name),
                        QStringLiteral("The property could not be changed; nothing was changed."),
                        [&](DBConnection &db) {
                            return ReplaceUserPropertyValues(db, QStringLiteral("FollowItem"), name,
                                                             oldValue, newValue)
                                       ? QString()
                                       : db.LastError();
                        }))
        return;
    reloadFollowList(window);
    if (FindForm(QStringLiteral("frmFilter")))
        FilterWindow(window).Update();
}

void DeleteOrphanWorkflows(MainWindowHost &window)
{
    const auto &store = window.Controls().Plexaran->PLXRDB();
    if (!store)
        return;
    for (const qint32 id : OrphanWorkflowIds(*G().MainConnection))
        store->DeleteWorkflow(id);
}

void CompactDatabaseCommand(MainWindowHost &window)
{
    DBConnection &db = *G().MainConnection;
    if (!db.IsSQLite()) {
        MsgBoxShow(QStringLiteral("Not an SQLite database."), MsgBox::Exclamation);
        return;
    }
    // Another program in the middle of a write is waited for as by every command that writes,
    // and told, before anything is done: the copy would leave its write out, and the file is
    // replaced only while no other program has it open.
    {
        DBConnection::Transaction waiting(db);
        if (!waiting.Begun(QStringLiteral("The database was not compacted")))
            return;
    }
    DeleteOrphanWorkflows(window);
    QString why;
    {
        WaitCursor wait;
        window.SetStatusPanel(QStringLiteral("Compacting ") +
                              QDir::toNativeSeparators(db.CurrentCatalog()));
        Dialogs().DoEvents();
        why = CompactDatabase(db);
        window.SetStatusPanel(why.isEmpty() ? QStringLiteral("Done") : QString());
    }
    if (!why.isEmpty()) {
        reportFailure(QStringLiteral("The database could not be compacted; it is unchanged."), why);
        return;
    }
    MsgBoxShow(QStringLiteral("Finished compacting database."), MsgBox::Information);
}

void CopyDatabaseCommand()
{
    DBConnection &db = *G().MainConnection;
    if (!db.IsSQLite()) {
        MsgBoxShow(QStringLiteral("Not an SQLite database."), MsgBox::Exclamation);
        return;
    }
    const QString target = askCopyFile();
    if (target.isEmpty())
        return;
    if (!QFileInfo::exists(db.CurrentCatalog())) {
        MsgBoxShow(QStringLiteral("Source file does not exist."), MsgBox::Exclamation);
        return;
    }
    if (QFileInfo::exists(target) &&
        !confirmed(QStringLiteral("File ") + QDir::toNativeSeparators(target) +
                       QStringLiteral(" already exists.  Do you want to replace it?"),
                   QStringLiteral("Confirm replacement")))
        return;
    QString why;
    {
        WaitCursor wait;
        why = BackupDatabase(db, target);
    }
    if (!why.isEmpty()) {
        reportFailure(QStringLiteral("The database could not be copied to ") +
                          QDir::toNativeSeparators(target) + QLatin1Char('.'),
                      why);
        return;
    }
    MsgBoxShow(QStringLiteral("The current database has been copied to ") +
                   QDir::toNativeSeparators(target),
               MsgBox::Information);
}

void PurgeSymbolCommand(MainWindowHost &window)
{
    const QString symbol = ask(QStringLiteral("Enter symbol to be purged"));
    if (symbol.isEmpty())
        return;
    if (!confirmed(QStringLiteral("Delete ") + symbol +
                       QStringLiteral(" and every price of it from the database?"),
                   QStringLiteral("Purge Symbol")))
        return;
    if (!changeDatabase(QStringLiteral("The symbol %1 was not purged").arg(symbol),
                        QStringLiteral("The symbol was not purged."),
                        [&](DBConnection &db) { return PurgeSymbol(db, G().Tables, symbol); }))
        return;
    window.RefreshTreeView();
}

void SwitchDatabaseCommand(MainWindowHost &window)
{
    const QString file =
        Dialogs().OpenFileName(QStringLiteral("Switch Database"),
                               QStringLiteral("SQLite Database (*.sqlite);;All Files(*.*) (*)"),
                               QStringLiteral("*.sqlite"), OpenAs::AnotherDatabase);
    if (file.isEmpty())
        return;
    const QString connection = QStringLiteral("Driver=SQLite;Database=") + file;
    if (!IsKorvaleDatabase(connection)) {
        MsgBoxShow(QStringLiteral("Unable to open database.  Make sure it is a valid Korvale "
                                  "database."),
                   MsgBox::Exclamation);
        return;
    }
    // The program starts again on the chosen database: the window's closing saves every change
    // with its settings, and the next start opens the database remembered here. A close the
    // person cancelled, or changes that could not be stored, leave the program on its
    // database, and the next start with it.
    if (!window.CloseForAnotherDatabase())
        return;
    RememberMainDatabase(connection);
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
}

void RegisterUtilityCommands(MainWindowHost &window)
{
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesChangeSymbol"),
                        [&window] { ChangeSymbolCommand(window); });
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesChangeUserProperty"),
                        [&window] { ChangeUserPropertyCommand(window); });
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesCompactDatabase"),
                        [&window] { CompactDatabaseCommand(window); });
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesCopyDatabase"), CopyDatabaseCommand);
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesPurgeSymbol"),
                        [&window] { PurgeSymbolCommand(window); });
    commands.SetCommand(QStringLiteral("mnuStdToolsUtilitiesSwitchDatabase"),
                        [&window] { SwitchDatabaseCommand(window); });
    window.Menus().SetOpening(QStringLiteral("mnuStdToolsUtilities"), [&window] {
        window.Commands().SetEnabled(QStringLiteral("mnuStdToolsUtilitiesChangeSymbol"),
                                     !G().Settings.MultiUser);
    });
}

} // namespace korvale
