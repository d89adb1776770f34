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
// Inserts or updates one row per item (the DataType of an existing row is kept), all in one
// transaction; false when it failed, leaving the stored rows as they were.
bool SaveSavedProperties(const QString &className, const QString &objectKey,
                         const PropertyItems &items);

} // namespace korvale
