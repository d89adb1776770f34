/*
 * Runs, edits and stores the user's macros. A run goes through the command line by line: each line
 * is split into module, procedure and arguments, and the script engine held in the globals carries
 * it out, with one reload of the engine as the answer to a first failure. Save, Read and Delete
 * work on the row that RecId names, where 0 means no row yet. The host's macro list finds a macro
 * by its name, so renaming a filed macro has to go through SetName.
 */
#include "scripting/Macro.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SaveUndo.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/CodeNavigation.h"
#include "scripting/Macros.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptingTables.h"
#include "scripting/Scripts.h"

#include <utility>

namespace korvale {

namespace {

// Sets the engine up again and loads every module: what a failing line gets once a run.
void reloadEngine()
{
    // The scripts are loaded only when the engine's set-up succeeded; without a host nothing
    // happens.
    ScriptHost *host = ScriptHost::Current();
    if (host && host->SetupScriptControl())
        host->Modules()->LoadScripts();
}

} // namespace

// "Tools.Print 5" gives Tools, Print and " 5"; "Print(5)" gives the global module, Print and
// "(5)". The bracket or space stays at the front of Arguments, so that Statement() can simply join
// the two parts again.
MacroStatement ParseMacroLine(const QString &line)
{
    MacroStatement statement;
    const qsizetype point = line.indexOf(QLatin1Char('.'));
    statement.Module = point < 0 ? ScriptEngine::GlobalModule : line.left(point);
    const QString rest = point < 0 ? line : line.mid(point + 1);
    qsizetype split = rest.indexOf(QLatin1Char('('));
    if (split < 0)
        split = rest.indexOf(QLatin1Char(' '));
    statement.Procedure = split < 0 ? rest : rest.left(split);
    statement.Arguments = split < 0 ? QString() : rest.mid(split);
    return statement;
}

void Macro::SetName(const QString &name)
{
    // Comes before any change to m_name, because it needs the former name.
    m_storedName.Renaming(RecId != 0, m_name);
    ScriptHost *host = ScriptHost::Current();
    Macros *macros = host ? host->MacroList().get() : nullptr;
    if (macros && macros->Contains(name)) {
        MsgBoxShow(QStringLiteral("The name ") + name +
                   QStringLiteral(" is already assigned.  Please try another name."));
        return;
    }
    // Stays null or differs from this when there is no host, the name is empty or the list files
    // another object under it; such a macro just takes the new name.
    const auto filed = macros && !m_name.isEmpty() ? macros->Item(m_name) : nullptr;
    if (filed.get() != this) {
        m_name = name;
        return;
    }
    // The list looks entries up by name, so the macro leaves under the old name and comes back
    // under the new one; filed holds the entry in between.
    macros->Remove(m_name);
    m_name = name;
    macros->Add(filed);
}

// One table serves all macros, since the accessors get the macro as a parameter. Setting Name goes
// through SetName, so a name already taken is refused in the property sheet too.
const PropertyTable<Macro> &Macro::Properties() const
{
    static const PropertyTable<Macro> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Help = QStringLiteral("User provided unique name."),
                  .Get = [](Macro &m) -> QVariant { return m.m_name; },
                  .Set = [](Macro &m, const QVariant &v) { m.SetName(v.toString()); }},
                 {.Name = QStringLiteral("Command"),
                  .Type = PropertyType::LongText,
                  .Help = QStringLiteral("Script command string."),
                  .Get = [](Macro &m) -> QVariant { return m.Command; },
                  .Set = [](Macro &m, const QVariant &v) { m.Command = v.toString(); }},
                 {.Name = QStringLiteral("Description"),
                  .Type = PropertyType::LongText,
                  .Help = QStringLiteral("Description."),
                  .Get = [](Macro &m) -> QVariant { return m.m_description; },
                  .Set = [](Macro &m, const QVariant &v) { m.m_description = v.toString(); }},
                 {.Name = QStringLiteral("Tag"),
                  .Help = QStringLiteral("Optional user's data."),
                  .Get = [](Macro &m) -> QVariant { return m.Tag; },
                  .Set = [](Macro &m, const QVariant &v) { m.Tag = v.toString(); }}},
        .ShowErrors = MsgBox::OKOnly,
        .LoadClearsDirty = true};
    return table;
}

QVariant Macro::Execute()
{
    return run(std::nullopt);
}

// Even a null QVariant counts as an argument here: run tests whether one was given, not what it
// holds.
QVariant Macro::Execute(const QVariant &argument)
{
    return run(argument);
}

QVariant Macro::run(const std::optional<QVariant> &argument)
{
    QVariant result;
    bool reloaded = false;
    for (const QString &text : Command.split(QStringLiteral("\r\n"))) {
        const QString line = TrimBlanks(text);
        if (line.isEmpty())
            continue;
        const MacroStatement statement = ParseMacroLine(line);
        for (;;) {
            try {
                // Looked up again at each try, because the reload may have put another engine in
                // place. A missing engine is raised inside the try, so that the reload gets a
                // chance to set one up.
                ScriptEngine *engine = G().ScriptEngine.get();
                if (!engine)
                    throw Error(ErrorNumber::ObjectVariableNotSet);
                ScriptModule &module = engine->Module(statement.Module);
                // With an argument given, the arguments written in the line itself are not used.
                if (argument)
                    result = module.Run(statement.Procedure, {*argument});
                else
                    module.ExecuteStatement(statement.Statement());
                break;
            } catch (const Error &e) {
                // A stop by Esc ends the run; another failure is retried once on a fresh
                // engine (the modules are not loaded until a macro needs them).
                if (reloaded || e.Number == ErrorNumber::UserInterrupt)
                    return result;
                reloaded = true;
                reloadEngine();
            }
        }
    }
    return result;
}

void Macro::Edit()
{
    ScriptHost *host = ScriptHost::Current();
    if (!host || !host->EditText)
        return;
    // What the person typed and confirmed is stored at once; a macro that can't be stored
    // keeps what is stored, as the message has said, and the editor what was typed.
    host->EditText(Command, [this](const QString &text) {
        if (text == Command)
            return true;
        // Save writes the members, so the new text has to be in place first; the former text and
        // dirty flag are kept to go back to if it fails.
        const QString former = std::exchange(Command, text);
        const bool wasDirty = std::exchange(m_dirty, true);
        if (Save())
            return true;
        Command = former;
        m_dirty = wasDirty;
        return false;
    });
}

bool Macro::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db) {
        ShowOrRaiseToScript(Error(ErrorNumber::ObjectVariableNotSet), MsgBox::Exclamation);
        return false;
    }
    const QStringList columns = {QStringLiteral("UserId"), QStringLiteral("Name"),
                                 QStringLiteral("Description"), QStringLiteral("Command"),
                                 QStringLiteral("Tag")};
    // Matched to columns by position, so the two lists must change together.
    const SqlParams values = {Current().UserId(), m_name, m_description, Command, Tag};
    QString failure;
    {
        DBConnection::Transaction saving(*db);
        // Saved inside a command's transaction, the macro keeps a new id and stays clean only
        // once that commits.
        UndoSaveOnRollback(*db, *this, RecId, m_dirty, RecId);
        // Each step depends on the one before: nothing is written without an active transaction,
        // nothing is committed after a failed write, and the macro becomes clean only after the
        // commit.
        if (saving.Active() && WriteOwnRow(*db, MacroTable(), columns, values, RecId) &&
            saving.Commit()) {
            m_dirty = false;
            m_storedName.Written(*db, *this);
            return true;
        }
        failure = NotWrittenMessage(
            *db, m_storedName.NotSaved(QStringLiteral("macro"), m_name),
            QStringLiteral("The macro %1 could not be saved.").arg(m_storedName.Of(m_name)));
    }
    // Told once the transaction has ended, so that the database is not held meanwhile.
    ShowOrRaiseToScript(Error(ErrorNumber::ObjectError, failure), MsgBox::Exclamation);
    return false;
}

void Macro::Read()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return;
    auto rows =
        db->GetRecordset(QStringLiteral("SELECT * FROM \"Macro\" WHERE \"Id\" = ?"), {RecId});
    // A failed query leaves the macro as it was, its dirty flag included.
    if (!rows)
        return;
    if (rows->next()) {
        const StoredRow row(*rows);
        m_description = row[QStringLiteral("Description")].toString();
        Command = row[QStringLiteral("Command")].toString();
        Tag = row[QStringLiteral("Tag")].toString();
    }
    m_dirty = false;
}

bool Macro::Delete()
{
    // A macro without a row has nothing to delete and counts as deleted, even without a
    // connection; one with a row gives false when there is no connection.
    DBConnection *db = G().MainConnection.get();
    if (RecId == 0 || !db)
        return RecId == 0;
    const QString failure = DeleteOwnRow(
        *db, MacroTable(), RecId, QStringLiteral("The macro %1 was not deleted").arg(m_name));
    if (failure.isEmpty())
        return true;
    ShowOrRaiseToScript(Error(ErrorNumber::ObjectError, failure), MsgBox::Exclamation);
    return false;
}

} // namespace korvale
