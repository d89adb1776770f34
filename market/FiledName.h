#pragma once

#include "platform/DialogService.h"

#include <QString>

namespace korvale {

// Renames an object that a global collection files by its name (views, web links): a name
// the collection already holds is refused with "Name is already in use."; otherwise the
// object filed under the old name is filed again under the new one (it then stands last).
template <typename Collection>
void RenameFiled(Collection *collection, QString &name, const QString &newName)
{
    if (collection && collection->Contains(newName)) {
        MsgBoxShow(QStringLiteral("Name is already in use."));
        return;
    }
    const auto filed = collection && !name.isEmpty() ? collection->Item(name) : nullptr;
    if (filed)
        collection->Remove(name);
    name = newName;
    if (filed)
        collection->Add(filed);
}

} // namespace korvale
