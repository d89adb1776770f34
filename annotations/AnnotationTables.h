#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the follow list.
QList<TableDef> AnnotationTables();

} // namespace korvale
