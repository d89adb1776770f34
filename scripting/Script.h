#pragma once

#include "core/ExplorerObject.h"

namespace korvale {

// One of the user's script modules: a name and its code, stored as a row of table Script.
// The module named "Global" goes into the engine's global module.
class Script : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString ScriptText READ ScriptText WRITE SetScriptText)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(qint32 RecId MEMBER RecId)

public:
    // The row's Id; 0 while the module has no row.
    qint32 RecId = 0;

    QString Class() const override { return QStringLiteral("KRLA.Script.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    QString Caption() const override { return m_name; }
    QString Description() const override;
    QString ImageKey() const override { return QStringLiteral("Script"); }

    // A name the global modules already file (this module's own included) is refused with
    // "Name is already in use."; otherwise the module is filed again under its new name.
    // Renaming does not mark the module changed.
    void SetName(const QString &name);
    // Names the module without filing it anywhere: for a module not yet in a collection.
    void SetNameUnfiled(const QString &name) { m_name = name; }
    QString ScriptText() const { return m_text; }
    // Setting the code does not mark the module changed: its editor does.
    void SetScriptText(const QString &text) { m_text = text; }
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // Writes the module's row, or deletes it when the code is empty or only spaces, so that
    // such a module is never kept; then the module is clean. It runs in a transaction of its
    // own, or of the command that calls it. When it fails, the module keeps its RecId and
    // Dirty, and the failure is told (ShowOrRaiseToScript): after a wait for another program's
    // write that ran out, "... The script module <name> was not saved; try again when it has
    // finished.", else "The script <name> could not be saved." with the database's reason.
    Q_INVOKABLE bool Save();
    // Deletes the row; the module keeps its RecId. A failure is told as Save's is, naming
    // "The script module <name> was not deleted".
    Q_INVOKABLE bool Delete();

private:
    QString m_name;
    QString m_text;
    bool m_dirty = false;
};

} // namespace korvale
