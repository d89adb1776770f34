#pragma once

#include "core/PropertyItem.h"

namespace korvale {

// Adds a new property item to a property sheet under its name, the key the grid and
// SetProperty use; returns it for further settings.
inline PropertyItem &AddPropertyItem(PropertyItems &sheet, const QString &name, int dataType,
                                     const QVariant &value, const QString &description = {},
                                     bool readOnly = false)
{
    auto item = std::make_shared<PropertyItem>();
    item->Name = name;
    item->DataType = dataType;
    item->Value = value;
    item->Description = description;
    item->ReadOnly = readOnly;
    sheet.Add(item, name);
    return *item;
}

} // namespace korvale
