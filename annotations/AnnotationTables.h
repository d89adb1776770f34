#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the follow list and its trend lines.
QList<TableDef> AnnotationTables();
// Table FollowItem, for the statements of its rows.
const TableDef &FollowItemTable();

} // namespace korvale
