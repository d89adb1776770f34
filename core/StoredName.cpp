/*
 * Remembers the name in an object's row from its first unsaved rename until a save has written the
 * new one.
 */
#include "core/StoredName.h"

#include "core/DBConnection.h"

#include <QPointer>

namespace korvale {

void StoredName::Renaming(bool stored, const QString &name)
{
    // Renamed from A to B to C without a save, the object keeps A here.
    if (stored && !name.isEmpty() && !m_name)
        m_name = name;
}

void StoredName::Written(DBConnection &db, QObject &owner)
{
    if (!m_name)
        return;
    // `self` may be used only while `owner` lives, hence the QPointer test.
    db.UndoOnRollback([owner = QPointer<QObject>(&owner), self = this, former = *m_name] {
        if (owner)
            self->m_name = former;
    });
    m_name.reset();
}

QString StoredName::Of(const QString &name) const
{
    return m_name.value_or(name);
}

QString StoredName::NotSaved(const QString &kind, const QString &name) const
{
    const bool renamed = m_name && *m_name != name;
    return QStringLiteral("The %1 %2 was not %3")
        .arg(kind, Of(name), renamed ? QStringLiteral("renamed") : QStringLiteral("saved"));
}

} // namespace korvale
