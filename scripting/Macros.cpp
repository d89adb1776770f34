/*
 * Keeps one user's macros in a collection keyed by name. Read and CreateNew both name a macro
 * before they pass it to Add, the one place that puts macros into the collection and turns a
 * refusal into a message. Looking up or removing a name or position that is not there is no error.
 */
#include "scripting/Macros.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/HostObject.h"

namespace korvale {

bool Macros::Add(const Item_t &macro)
{
    try {
        const QString key = macro->Name().isEmpty()
                                ? NewUniqueName(m_items, QStringLiteral("Macro"))
                                : macro->Name();
        m_items.Add(macro, key);
        return true;
    } catch (const Error &e) {
        MsgBoxShow(e.Description);
        return false;
    }
}

Macros::Item_t Macros::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items.Item(position);
}

Macros::Item_t Macros::Item(const QString &name) const
{
    return m_items.Find(name).value_or(nullptr);
}

QObject *Macros::Item(const QVariant &positionOrName) const
{
    if (positionOrName.typeId() == QMetaType::QString)
        return ProgramOwned(Item(positionOrName.toString()).get());
    return ProgramOwned(Item(positionOrName.toInt()).get());
}

void Macros::Remove(int position)
{
    if (position >= 1 && position <= Count())
        m_items.Remove(position);
}

void Macros::Remove(const QString &name)
{
    if (m_items.Contains(name))
        m_items.Remove(name);
}

void Macros::Read()
{
    Globals &g = G();
    if (!g.MainConnection)
        return;
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT * FROM \"Macro\" WHERE \"UserId\" = ? ORDER BY \"Name\""),
        {Current().UserId()});
    if (!rows)
        return;
    const StoredRow row(*rows);
    while (rows->next()) {
        auto macro = std::make_shared<Macro>();
        macro->RecId = row[QStringLiteral("Id")].toInt();
        macro->SetNameUnfiled(row[QStringLiteral("Name")].toString());
        macro->SetDescription(row[QStringLiteral("Description")].toString());
        macro->Command = row[QStringLiteral("Command")].toString();
        macro->Tag = row[QStringLiteral("Tag")].toString();
        // The result is not used: a macro whose name is refused has been shown by Add and is left
        // out, and reading goes on with the next row.
        Add(macro);
    }
}

QObject *Macros::CreateNew(const QString &name)
{
    auto macro = std::make_shared<Macro>();
    // Named here rather than left to Add, which would file an unnamed macro under a new key
    // without giving it that name.
    macro->SetNameUnfiled(name.isEmpty() ? NewUniqueName(m_items, QStringLiteral("Macro")) : name);
    if (!Add(macro))
        return nullptr;
    // The collection now shares ownership, so the macro outlives the local pointer.
    return ProgramOwned(macro.get());
}

} // namespace korvale
