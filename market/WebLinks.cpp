/*
 * Keeps links in a keyed collection with the link's name as key. Read fills it from the current
 * user's database rows and CreateNew makes links in memory; both file through Add, which refuses a
 * taken name. Nothing here writes to the database.
 */
#include "market/WebLinks.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

bool WebLinks::Add(const Link &link)
{
    if (!link->Name().isEmpty() && m_items.Contains(link->Name())) {
        MsgBoxShow(link->Name() + QStringLiteral(" not added."));
        return false;
    }
    // The name is settled before filing, because it becomes the key.
    if (link->Name().isEmpty())
        link->SetName(NewUniqueName(m_items, QStringLiteral("WebLink")));
    m_items.Add(link, link->Name());
    return true;
}

WebLinks::Link WebLinks::Item(int position) const
{
    // A failed lookup by position shows a message and gives null; by name it gives null silently.
    try {
        return m_items.Item(position);
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::OKOnly, QStringLiteral("Weblinks"));
        return nullptr;
    }
}

WebLinks::Link WebLinks::Item(const QString &name) const
{
    return m_items.Find(name).value_or(nullptr);
}

void WebLinks::Remove(int position)
{
    // Positions run from 1: with 3 links, 0 and 4 are ignored.
    if (position >= 1 && position <= Count())
        m_items.Remove(position);
}

void WebLinks::Remove(const QString &name)
{
    if (m_items.Contains(name))
        m_items.Remove(name);
}

void WebLinks::Read()
{
    Globals &g = G();
    if (!g.MainConnection)
        return;
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT * FROM \"Weblink\" WHERE \"UserId\" = ? ORDER BY \"Name\""),
        {Current().UserId()});
    if (!rows)
        return;
    // Rows join the links already held; nothing is cleared first.
    while (rows->next()) {
        auto link = std::make_shared<WebLink>();
        link->SetName(rows->value(QStringLiteral("Name")).toString());
        link->RecId = rows->value(QStringLiteral("Id")).toInt();
        link->SetDirty(false);
        link->URL = rows->value(QStringLiteral("URL")).toString();
        Add(link);
    }
}

WebLinks::Link WebLinks::CreateNew(const QString &name)
{
    auto link = std::make_shared<WebLink>();
    if (name.isEmpty()) {
        // A generated name is checked against the global links when they exist, otherwise against
        // this collection.
        WebLinks *global = G().WebLinks.get();
        link->SetName(NewUniqueName(global ? *global : *this, QStringLiteral("WebLink")));
    } else {
        link->SetName(name);
    }
    Add(link);
    return link;
}

} // namespace korvale
