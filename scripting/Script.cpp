#include "scripting/Script.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/SaveUndo.h"
#include "market/FiledName.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptingTables.h"
#include "scripting/Scripts.h"

namespace korvale {

namespace {

// Code that is empty once the spaces around it are gone; line breaks count as code.
bool onlySpaces(const QString &code)
{
    for (const QChar c : code)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

QString Script::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + Key();
}

void Script::SetName(const QString &name)
{
    const ScriptHost *host = ScriptHost::Current();
    RenameFiled(host ? host->Modules().get() : nullptr, m_name, name);
}

bool Script::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db) {
        ShowOrRaiseToScript(Error(ErrorNumber::ObjectVariableNotSet), MsgBox::Exclamation);
        return false;
    }
    const QStringList columns = {QStringLiteral("UserId"), QStringLiteral("Name"),
                                 QStringLiteral("ScriptFileName"), QStringLiteral("ScriptText")};
    const SqlParams values = {Current().UserId(), m_name, QStringLiteral(""), m_text};
    QString failure;
    {
        DBConnection::Transaction saving(*db);
        // Saved inside a command's transaction, the module keeps a new id and stays clean only
        // once that commits.
        UndoSaveOnRollback(*db, *this, RecId, m_dirty, RecId);
        bool written = saving.Active();
        if (written && onlySpaces(m_text))
            // The row goes; a later save with code writes a new one.
            written = RecId == 0 ||
                      db->ExecuteSQL(QStringLiteral("DELETE FROM \"Script\" WHERE \"Id\" = ?"),
                                     {RecId}) == 0;
        else if (written)
            written = WriteOwnRow(*db, ScriptTable(), columns, values, RecId);
        if (written && saving.Commit()) {
            m_dirty = false;
            return true;
        }
        failure =
            NotWrittenMessage(*db, QStringLiteral("The script module %1 was not saved").arg(m_name),
                              QStringLiteral("The script %1 could not be saved.").arg(m_name));
    }
    // Told once the transaction has ended, so that the database is not held meanwhile.
    ShowOrRaiseToScript(Error(ErrorNumber::ObjectError, failure), MsgBox::Exclamation);
    return false;
}

bool Script::Delete()
{
    DBConnection *db = G().MainConnection.get();
    if (!db) {
        ShowOrRaiseToScript(Error(ErrorNumber::ObjectVariableNotSet), MsgBox::Exclamation);
        return false;
    }
    const QString failure =
        DeleteOwnRow(*db, ScriptTable(), RecId,
                     QStringLiteral("The script module %1 was not deleted").arg(m_name));
    if (failure.isEmpty())
        return true;
    ShowOrRaiseToScript(Error(ErrorNumber::ObjectError, failure), MsgBox::Exclamation);
    return false;
}

} // namespace korvale
