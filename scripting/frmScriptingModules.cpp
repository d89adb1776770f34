// The script editor's File menu: new modules and procedures, import and export of ".vbt"
// files, rename, save, save as and remove. Each keeps the engine in step with the modules and
// ends by choosing the module concerned, as a click in the module list does.
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/SaveChanged.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/FileReader.h"
#include "scripting/Script.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/Scripts.h"
#include "scripting/frmScripting.h"
#include "scripting/vbscript/Limits.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace korvale {

namespace {

const QString Title = QStringLiteral("Script Editor");
const QString NameInUse = QStringLiteral("That name is already in use.  Please try another.");
const QString ModuleFiles = QStringLiteral("All Files(*.*) (*);;Directories (*.)");

// An answer to a name prompt: nothing when cancelled or empty.
std::optional<QString> askName(const QString &prompt, const QString &title,
                               const QString &suggested = {})
{
    // Cancelling and an empty answer both come back as nullopt, so callers have one test for "no
    // name given".
    const auto answer = Dialogs().InputBox(prompt, title, suggested);
    if (!answer || answer->isEmpty())
        return std::nullopt;
    return answer;
}

// Whether some module has exactly that name (letter case counts).
bool nameTaken(const Scripts &modules, const QString &name)
{
    // Walks the whole list comparing names as they are written, so "Tools" and "tools" count as
    // two names here.
    for (const auto &entry : modules)
        if (entry.value->Name() == name)
            return true;
    return false;
}

// The connection is borrowed from the globals. It can be null, which the callers test before they
// open a transaction.
DBConnection *database()
{
    return G().MainConnection.get();
}

} // namespace

bool frmScripting::SaveAllModules()
{
    // Without a module list there is nothing to save, and that counts as success.
    const Scripts *all = modules();
    return !all ||
           SaveChanged(*all, QStringLiteral("script module"), QStringLiteral("script modules"),
                       [](const Script &module) { return module.Name(); });
}

// The code box goes to the engine first, and any error other than a redefined name stops the save
// before a module's text is touched. False also tells NewModule, ImportModuleFile and Rename to
// give up what they were asked to do.
bool frmScripting::Save()
{
    ScriptEngine *running = engine();
    try {
        if (!running)
            throw Error(ErrorNumber::ObjectRequired);
        // Code of a module without a name is run in the engine's global module.
        const QString module =
            m_current->Name().isEmpty() ? ScriptEngine::GlobalModule : m_current->Name();
        running->Module(module).AddCode(CodeText());
    } catch (const Error &error) {
        // Code the module already holds is defined again: that is no reason to stop.
        if (error.Number != ErrorNumber::NameRedefined) {
            MsgBoxShow(error.Description);
            return false;
        }
    }
    // A module that could not be saved keeps its stored text; the code box keeps the edits.
    const QString former = m_current->ScriptText();
    // The code box is taken only when the module is marked changed. SaveAllModules runs either
    // way, since other modules may have changes of their own.
    if (m_current->Dirty())
        m_current->SetScriptText(CodeText());
    if (!SaveAllModules()) {
        m_current->SetScriptText(former);
        return false;
    }
    // The saved code may define other procedures than the list was last filled with.
    FillProcedureList();
    return true;
}

// Makes the module in memory, in the list and in the engine, and then shows it. Null means that
// there is no module list, the person cancelled, the save asked for first failed, or the name is
// taken.
std::shared_ptr<Script> frmScripting::NewModule()
{
    Scripts *all = modules();
    if (!all)
        return nullptr;
    if (m_current->Dirty()) {
        const int answer =
            MsgBoxShow(QStringLiteral("Save current script first?"), MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel || (answer == MsgBox::Yes && !Save()))
            return nullptr;
    }
    const auto name = askName(QStringLiteral("Module name:"), QStringLiteral("New Module"));
    if (!name)
        return nullptr;
    if (all->Contains(*name)) {
        MsgBoxShow(QStringLiteral("Name is already in use."));
        return nullptr;
    }
    auto script = std::make_shared<Script>();
    script->SetNameUnfiled(*name);
    // Nothing here writes the module to the database; the mark leaves that to a later save.
    script->SetDirty(true);
    all->Add(script);
    // Filled before the choice below, so that the new name is there to be chosen.
    FillModuleList();
    if (ScriptEngine *running = engine()) {
        try {
            running->AddModule(*name);
        } catch (const Error &) {
            // The engine holds such a module already.
        }
    }
    chooseModuleNamed(*name);
    return script;
}

// Appends an empty procedure to the code box, with `kind` used for both its first and last line:
// "Sub" and "Foo" give "Sub Foo()", a blank line and "End Sub".
void frmScripting::NewProcedure(const QString &kind)
{
    const auto name = askName(QStringLiteral("Function name:"), QStringLiteral("New Function"));
    if (!name)
        return;
    // Measured before the text grows, as the caret returns here. With 40 characters of code the
    // caret goes to 40, and the new header starts at 44, after two CR LF pairs.
    const int end = int(CodeText().size());
    SetCodeText(CodeText() + QStringLiteral("\r\n\r\n") + kind + u' ' + *name +
                QStringLiteral("()\r\n\r\nEnd ") + kind);
    if (ScriptEngine *running = engine()) {
        try {
            // The whole code box is added, not just the new procedure, so names the module already
            // holds can be reported as redefined; that error is passed over below.
            running->Module(ModuleText().isEmpty() ? ScriptEngine::GlobalModule : ModuleText())
                .AddCode(CodeText());
        } catch (const Error &error) {
            if (error.Number != ErrorNumber::NameRedefined)
                MsgBoxShow(error.Description);
        }
    }
    // Only the code box has the new procedure so far, and Save takes the code box only from a
    // module marked changed.
    m_current->SetDirty(true);
    FillProcedureList();
    // Going to the very end first scrolls the new procedure into view before the caret is set back
    // to where it begins.
    txtScript->moveCursor(QTextCursor::End);
    SetCodeCaret(end);
    txtScript->ensureCursorVisible();
}

// Reads a file into the module named after it, made when there is none. The list gains a new
// module only after its row is committed, and a failed save gives an existing module its former
// text back.
void frmScripting::ImportModuleFile(const QString &fileName)
{
    Scripts *all = modules();
    if (!all)
        return;
    if (m_current->Dirty()) {
        const int answer =
            MsgBoxShow(QStringLiteral("Save changes to the current code?"), MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel || (answer == MsgBox::Yes && !Save()))
            return;
    }
    const QString path =
        fileName.isEmpty()
            ? Dialogs().OpenFileName(QStringLiteral("Import"), ModuleFiles, QStringLiteral("*.vbt"))
            : fileName;
    if (path.isEmpty())
        return;
    QString problem;
    const std::optional<QString> read = readModuleFile(path, problem);
    if (!read) {
        MsgBoxShow(problem);
        return;
    }
    const QString text = *read;
    const QString name = moduleNameOf(path);
    std::shared_ptr<Script> script;
    for (const auto &entry : *all)
        if (entry.value->Name() == name) {
            script = entry.value;
            break;
        }
    // No means replace, which is also right for a new module, where the question is never asked.
    int answer = MsgBox::No;
    if (script) {
        answer = MsgBoxShow(QStringLiteral("A module with the name ") + name +
                                QStringLiteral(" already exists. Would you rather append it than "
                                               "replace it?"),
                            MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel)
            return;
    }
    korvale::DBConnection *db = database();
    if (!db)
        return;
    const QString notDone = QStringLiteral("The script module %1 was not imported").arg(name);
    // Begun before any module is made or altered, so a transaction that can't start leaves nothing
    // to undo.
    korvale::DBConnection::Transaction importing(*db);
    if (!importing.Begun(notDone))
        return;
    // Kept now, because `script` is set in both cases from here on.
    const bool added = !script;
    if (added) {
        script = std::make_shared<Script>();
        script->SetNameUnfiled(name);
    }
    const QString former = script->ScriptText();
    // Appending puts nothing between the two texts: with "A" stored and "B" in the file, Yes gives
    // "AB" and No gives "B".
    script->SetScriptText(answer == MsgBox::Yes ? former + text : text);
    if (!script->Save() || !importing.Committed(notDone)) {
        script->SetScriptText(former);
        return;
    }
    if (added)
        all->Add(script);
    all->LoadScripts();
    FillModuleList();
    chooseModuleNamed(name);
}

std::optional<QString> frmScripting::readModuleFile(const QString &path, QString &problem)
{
    // A module is one text of the scripts, which holds no more characters than this.
    constexpr qint64 LargestModule = vbscript::Limits().MaxTextLength;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, LargestModule, &problem);
    if (!bytes)
        return std::nullopt;
    // Decoded with the system's 8-bit encoding, the one ExportModuleFile writes.
    return QString::fromLocal8Bit(*bytes);
}

// Writes what the code box shows, including edits the module has not taken yet.
void frmScripting::ExportModuleFile(const QString &fileName)
{
    const QString path =
        fileName.isEmpty()
            ? Dialogs().SaveFileName(QStringLiteral("Export"), ModuleFiles, QStringLiteral("*.vbt"))
            : fileName;
    if (path.isEmpty())
        return;
    // The file only: the module keeps its name and its row.
    QSaveFile file(path);
    // The file ends with one CR LF more than the code box, so importing it again brings that line
    // end along.
    const QByteArray bytes = (CodeText() + QStringLiteral("\r\n")).toLocal8Bit();
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file of
    // that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MsgBoxShow(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return;
    }
    m_current->SetDirty(false);
    Action = QStringLiteral("Refresh");
}

void frmScripting::RemoveModule(const QString &name)
{
    Scripts *all = modules();
    if (name.isEmpty() || !all)
        return;
    const auto script = all->Item(name);
    // Tested before the null check, so the refusal is shown even when the list has no such entry.
    if (name == ScriptEngine::GlobalModule) {
        MsgBoxShow(QStringLiteral("The Global module can not be removed."));
        return;
    }
    if (!script)
        return;
    if (MsgBoxShow(QStringLiteral("Do you want to delete module ") + script->Name() +
                       QStringLiteral("?"),
                   MsgBox::YesNo) != MsgBox::Yes)
        return;
    korvale::DBConnection *db = database();
    if (!db)
        return;
    const QString notDone = QStringLiteral("The script module %1 was not deleted").arg(name);
    korvale::DBConnection::Transaction deleting(*db);
    // The order matters: the row is deleted inside the transaction and committed last. If any step
    // fails, the list and the code box stay as they are.
    if (!deleting.Begun(notDone) || !script->Delete() || !deleting.Committed(notDone))
        return;
    all->Remove(script->Name());
    // The code box is emptied for no module: the removed one is never saved again.
    m_current = std::make_shared<Script>();
    txtScript->clear();
    // Set after the box is cleared, so that the blank module ends up unmarked whatever the
    // clearing did, and the choice below finds no changes in it.
    m_current->SetDirty(false);
    if (ScriptHost *host = ScriptHost::Current())
        host->SetupScriptControl();
    cboProcedure->clear();
    FillModuleList();
    ChooseModule();
}

// Stores the new name first and refiles the module in the list afterwards. Answering No to the
// save question goes on with the renaming; only a failed save stops it.
void frmScripting::Rename()
{
    Scripts *all = modules();
    korvale::DBConnection *db = database();
    if (!all || !db || m_current->Name().isEmpty())
        return;
    if (m_current->Dirty() &&
        MsgBoxShow(QStringLiteral("Save current script first?"), MsgBox::YesNo, Title) ==
            MsgBox::Yes &&
        !Save())
        return;
    const auto name = askName(QStringLiteral("New name "), QString(), m_current->Name());
    if (!name)
        return;
    // The prompt suggests the present name, so accepting it unchanged ends here when the module is
    // in the list.
    if (nameTaken(*all, *name)) {
        MsgBoxShow(NameInUse);
        return;
    }
    // A reference of its own keeps the module alive and the same one throughout, even if the
    // current module changes while the lists are refilled.
    const auto script = m_current;
    const QString former = script->Name();
    const QString notDone = QStringLiteral("The script module %1 was not renamed").arg(former);
    korvale::DBConnection::Transaction renaming(*db);
    if (!renaming.Begun(notDone))
        return;
    // The module is filed under its new name once that is stored.
    script->SetNameUnfiled(*name);
    if (!script->Save() || !renaming.Committed(notDone)) {
        script->SetNameUnfiled(former);
        return;
    }
    // Taken out under the old name and added under the new one; without the removal the old entry
    // would remain.
    all->Remove(former);
    all->Add(script);
    all->LoadScripts();
    FillModuleList();
    chooseModuleNamed(*name);
}

// Makes a second module and shows it; the one shown before keeps its own name and row.
void frmScripting::SaveAs()
{
    Scripts *all = modules();
    if (!all)
        return;
    const auto name = askName(QStringLiteral("Save as "), QString(),
                              NewUniqueName(*all, QStringLiteral("Module")));
    if (!name)
        return;
    if (nameTaken(*all, *name)) {
        MsgBoxShow(NameInUse);
        return;
    }
    auto script = std::make_shared<Script>();
    script->SetNameUnfiled(*name);
    script->SetScriptText(m_current->ScriptText());
    // Saved before it is added, so a failure leaves the module list without the copy.
    if (!script->Save())
        return;
    all->Add(script);
    all->LoadScripts();
    FillModuleList();
    chooseModuleNamed(*name);
}

} // namespace korvale
