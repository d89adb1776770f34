#pragma once

#include "core/PropertyItem.h"

namespace korvale {

// Builders of property items, so that each object's sheet reads as a table of its rows.
std::shared_ptr<PropertyItem> MakeProperty(const QString &name, int dataType, const QVariant &value,
                                           const QString &description = {});
// Adds an option under its prompt.
void AddOption(PropertyItem &item, const QString &prompt, const QVariant &value);
// Files the item under its name.
void AddProperty(PropertyItems &items, const std::shared_ptr<PropertyItem> &item);

} // namespace korvale
