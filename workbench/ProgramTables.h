#pragma once

#include "core/Schema.h"

namespace korvale {

// Every table of the program, subsystem by subsystem: what OpenDatabase creates when missing.
// A new subsystem adds its set here.
QList<TableDef> ProgramTables();

} // namespace korvale
