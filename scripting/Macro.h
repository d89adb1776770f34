#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"

#include <QVariant>
#include <optional>

namespace korvale {

// One line of a macro's command: the module it runs in ("Global" when the line names none),
// the procedure and the text of its arguments (from the "(" or the first space on).
struct MacroStatement
{
    QString Module;
    QString Procedure;
    QString Arguments;
    // The statement the module executes: the line without its module part.
    QString Statement() const { return Procedure + Arguments; }
};

// Splits a line (already trimmed) into its statement; the module is the text before the
// first point.
MacroStatement ParseMacroLine(const QString &line);

// A named piece of script command text of the user, one statement a line, stored as a row
// of table Macro and run through the script engine.
class Macro : public ExplorerObject, public TablePropertySheet<Macro>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(QString Command MEMBER Command)
    Q_PROPERTY(QVariant Variables MEMBER Variables)
    Q_PROPERTY(QVariant Returned MEMBER Returned)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString HiddenTag MEMBER HiddenTag)

public:
    qint32 RecId = 0;
    QString Command;
    QVariant Variables;
    QVariant Returned;
    QString Tag;
    QString HiddenTag;

    QString Class() const override { return QStringLiteral("KRLA.Macro.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    QString Description() const override { return m_description; }
    QString ImageKey() const override { return QStringLiteral("Macro"); }
    void SetDescription(const QString &description) { m_description = description; }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // A name the global macros already file (this macro's own included) is refused with
    // "The name <name> is already assigned.  Please try another name."; otherwise the macro
    // is filed again under the new name.
    void SetName(const QString &name);
    // Names the macro without filing it anywhere: for a macro not yet in a collection.
    void SetNameUnfiled(const QString &name) { m_name = name; }

    // Runs each line of the command that is not empty once spaces are trimmed, in order.
    // Without an argument a line runs as a statement in its module; with one, the line's
    // procedure is called with the argument as its only parameter and the value of the
    // last call is the result. The first failure of a run sets the engine up again, loads
    // the modules and runs the line once more; a second failure ends the run quietly, and
    // so does a stop by Esc.
    Q_INVOKABLE QVariant Execute();
    Q_INVOKABLE QVariant Execute(const QVariant &argument);
    // Edits the command in the memo editor; OK with a changed text takes it and stores the
    // macro. When it can't be stored (the failure has been told), the macro keeps its command
    // and the editor stays up with what was typed.
    Q_INVOKABLE void Edit();

    // Writes the row in a transaction of its own, or of the command that calls it (a new
    // row's id becomes RecId), and makes the macro clean. When it fails, the macro keeps its
    // RecId and Dirty, and the failure is told (ShowOrRaiseToScript): after a wait for another
    // program's write that ran out, "... The macro <name> was not saved; try again when it has
    // finished." ("... was not renamed" for a new name not stored yet: <name> is always the
    // stored one), else "The macro <name> could not be saved." with the database's reason.
    Q_INVOKABLE bool Save();
    // Reads the description, command and tag of the row RecId; the macro is then clean.
    Q_INVOKABLE void Read();
    // Deletes the row. When that fails, the failure is told as Save's is, naming "The macro
    // <name> was not deleted", and false comes back.
    Q_INVOKABLE bool Delete();

private:
    const PropertyTable<Macro> &Properties() const override;
    QVariant run(const std::optional<QVariant> &argument);

    QString m_name;
    StoredName m_storedName;
    QString m_description;
    bool m_dirty = false;
};

} // namespace korvale
