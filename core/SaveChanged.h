#pragma once

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "platform/DialogService.h"

#include <QStringList>
#include <vector>

namespace korvale {

// What was not saved of the objects named: "The macro A was not saved" for one name, "The
// macros A, B were not saved" for more (`kind` and `kinds`: "macro" and "macros").
inline QString NotSavedText(const QString &kind, const QString &kinds, const QStringList &names)
{
    if (names.size() == 1)
        return QStringLiteral("The %1 %2 was not saved").arg(kind, names.first());
    return QStringLiteral("The %1 %2 were not saved").arg(kinds, names.join(QStringLiteral(", ")));
}

// Saves the changed objects of a collection (each with Dirty and Save) that `wanted` takes,
// asked in order before anything is written, in one transaction on the program's connection,
// so that the database is waited for once: when it can't be had, one message names every
// object not saved, `notSavedOf(names, count)` for the `count` objects and their names (each
// object's `nameOf`, a name that several objects share once). Stops at the first object whose
// Save failed (it has said why). False when they were not all saved; a rollback returns the
// saved ones to their former ids and Dirty.
template <typename Collection, typename NameOf, typename Wanted, typename NotSavedOf>
bool SaveChangedAs(const Collection &objects, NameOf nameOf, Wanted wanted, NotSavedOf notSavedOf)
{
    std::vector<decltype(objects.begin()->value.get())> changed;
    QStringList names;
    for (const auto &entry : objects)
        if (entry.value->Dirty() && wanted(*entry.value)) {
            changed.push_back(entry.value.get());
            if (const QString name = nameOf(*entry.value); !names.contains(name))
                names << name;
        }
    DBConnection *db = G().MainConnection.get();
    if (changed.empty() || !db)
        return changed.empty();
    const QString notDone = notSavedOf(names, qsizetype(changed.size()));
    DBConnection::Transaction saving(*db);
    if (!saving.Begun(notDone))
        return false;
    for (const auto &object : changed)
        if (!object->Save())
            return false;
    return saving.Committed(notDone);
}

// The same, the message being NotSavedText of `kind` and `kinds` (objects of a name each).
template <typename Collection, typename NameOf, typename Wanted>
bool SaveChanged(const Collection &objects, const QString &kind, const QString &kinds,
                 NameOf nameOf, Wanted wanted)
{
    return SaveChangedAs(objects, nameOf, wanted, [&](const QStringList &names, qsizetype) {
        return NotSavedText(kind, kinds, names);
    });
}

template <typename Collection, typename NameOf>
bool SaveChanged(const Collection &objects, const QString &kind, const QString &kinds,
                 NameOf nameOf)
{
    return SaveChanged(objects, kind, kinds, nameOf, [](const auto &) { return true; });
}

} // namespace korvale
