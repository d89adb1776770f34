#pragma once

#include "core/PropertyItem.h"

#include <optional>

namespace korvale {

// Per-user settings of one object, stored in table SavedProperty as property items under a
// class name and an object key.

// The current user's items for the class and key, in stored order (empty when there are
// none); nullopt when the query failed (its message has been shown, then
// Globals::SavedPropertiesUnreadable called).
std::optional<PropertyItems> LoadSavedProperties(const QString &className,
                                                 const QString &objectKey);
// Whether storing the items would change a row: one of them has no row, or its row holds another
// value. When the rows could not be read (the reason has been shown), true only when another
// program's write kept them.
bool SavedPropertiesDiffer(const QString &className, const QString &objectKey,
                           const PropertyItems &items);
// Inserts or updates one row per item (the DataType of an existing row is kept), all in one
// transaction; false when it failed, leaving the stored rows as they were. Nothing is written,
// and nobody waits for another program's write, when every row already holds its value.
bool SaveSavedProperties(const QString &className, const QString &objectKey,
                         const PropertyItems &items);

} // namespace korvale
