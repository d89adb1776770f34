#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"

#include <QObject>

namespace korvale {

// A user's named address template for a web page about a security; "[Symbol]" in it stands
// for the symbol being studied.
class WebLink : public ExplorerObject, public TablePropertySheet<WebLink>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString URL MEMBER URL)

public:
    qint32 RecId = 0;
    QString URL;
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    QString ImageKey() const override { return QStringLiteral("WebLink"); }
    QString Class() const override { return QStringLiteral("KRLA.WebLink.1"); }
    QString Description() const override;
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    // A name another link has is refused with "Name is already in use."; otherwise the link
    // is filed again under its new name in the global links.
    void SetName(const QString &name);

    // Writes the row (a new row's id becomes RecId); false, with a message naming the link
    // by its stored name and the database's reason, when it could not be written: the link
    // is then as it was.
    Q_INVOKABLE bool Save();
    // Deletes the row; the link stays in its collection with its RecId. False, with a message
    // naming the link, when the row could not be deleted.
    bool Delete();
    // The address for a symbol: the first "[Symbol]" replaced by the percent-encoded symbol.
    QString AddressFor(const QString &symbol) const;
    // Opens the address for the symbol when it is an http or https address.
    bool Open(const QString &symbol) const;

private:
    const PropertyTable<WebLink> &Properties() const override;

    QString m_name;
    StoredName m_storedName;
    bool m_dirty = false;
};

} // namespace korvale
