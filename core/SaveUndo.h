#pragma once

#include "core/DBConnection.h"

#include <QPointer>
#include <type_traits>

namespace korvale {

// The save-then-undo step of an object stored inside a transaction: when the outermost
// transaction rolls back, the object's id returns to formerId and its Dirty to what it is
// now, so that a rolled-back row is neither updated nor taken for another's on the next save.
// `id` and `dirty` are members of `object`; an object deleted meanwhile is left alone.
template <typename Object>
requires std::is_base_of_v<QObject, Object>
void UndoSaveOnRollback(DBConnection &db, Object &object, qint32 &id, bool &dirty, qint32 formerId)
{
    db.UndoOnRollback([self = QPointer<Object>(&object), &id, &dirty, formerId, wasDirty = dirty] {
        if (!self)
            return;
        id = formerId;
        dirty = wasDirty;
    });
}

} // namespace korvale
