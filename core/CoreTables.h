#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the application core: settings, saved properties, users and user-defined
// properties.
QList<TableDef> CoreTables();

} // namespace korvale
