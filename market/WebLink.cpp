#include "market/WebLink.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "market/FiledName.h"
#include "market/WebLinks.h"
#include "platform/DialogService.h"

#include <QUrl>

namespace korvale {

QString WebLink::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + m_name;
}

void WebLink::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    RenameFiled(G().WebLinks.get(), m_name, name);
}

const PropertyTable<WebLink> &WebLink::Properties() const
{
    static const PropertyTable<WebLink> table{
        .Rows =
            {{.Name = QStringLiteral("Name"),
              .Help = QStringLiteral("User provided unique name."),
              .Get = [](WebLink &link) -> QVariant { return link.m_name; },
              .Set = [](WebLink &link, const QVariant &value) { link.SetName(value.toString()); }},
             {.Name = QStringLiteral("URL"),
              .Type = PropertyType::LongText,
              .Help = QStringLiteral("Query string for web page.  Use [Symbol] as wildcard "
                                     "where current symbol is too be inserted."),
              .Get = [](WebLink &link) -> QVariant { return link.URL; },
              .Set = [](WebLink &link, const QVariant &value) { link.URL = value.toString(); }}},
        .LoadClearsDirty = true};
    return table;
}

bool WebLink::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // A transaction that could not begin refuses the statements: the failure says why.
    DBConnection::Transaction transaction(*db);
    UndoSaveOnRollback(*db, *this, RecId, m_dirty, RecId);
    bool saved = true;
    if (RecId == 0) {
        const auto id = db->InsertRow(
            QStringLiteral(
                "INSERT INTO \"Weblink\" (\"UserId\", \"Name\", \"URL\") VALUES (?, ?, ?)"),
            {Current().UserId(), m_name, URL});
        saved = id.has_value();
        if (saved)
            RecId = qint32(*id);
    } else {
        saved =
            db->ExecuteSQL(
                QStringLiteral("UPDATE \"Weblink\" SET \"Name\" = ?, \"URL\" = ? WHERE \"Id\" = ?"),
                {m_name, URL, RecId}) == 0;
    }
    if (!saved || !transaction.Commit()) {
        TellNotDone(*db, m_storedName.NotSaved(QStringLiteral("web link"), m_name),
                    QStringLiteral("The web link %1 could not be saved.  %2")
                        .arg(m_storedName.Of(m_name), db->LastError()),
                    MsgBox::Critical);
        return false;
    }
    m_dirty = false;
    m_storedName.Written(*db, *this);
    return true;
}

bool WebLink::Delete()
{
    if (RecId == 0)
        return true;
    DBConnection *db = G().MainConnection.get();
    return db &&
           db->ExecuteOrTell(QStringLiteral("DELETE FROM \"Weblink\" WHERE \"Id\" = ?"), {RecId},
                             QStringLiteral("The web link %1 was not deleted").arg(m_name));
}

QString WebLink::AddressFor(const QString &symbol) const
{
    QString address = URL;
    const int at = int(address.indexOf(QLatin1String("[Symbol]")));
    if (at >= 0)
        address.replace(at, 8, QString::fromLatin1(QUrl::toPercentEncoding(symbol)));
    return address;
}

bool WebLink::Open(const QString &symbol) const
{
    const QString address = AddressFor(symbol);
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return Dialogs().OpenLink(address);
}

} // namespace korvale
