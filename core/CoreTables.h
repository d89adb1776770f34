#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the application core: settings, saved properties, users and user-defined
// properties.
QList<TableDef> CoreTables();
// Two of them, for the statements of their rows.
const TableDef &SettingTable();
const TableDef &UserTable();

} // namespace korvale
