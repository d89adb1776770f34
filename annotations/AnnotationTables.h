#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the follow list and its trend lines.
QList<TableDef> AnnotationTables();

} // namespace korvale
