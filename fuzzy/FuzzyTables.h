#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of the fuzzy sets of the views and their membership functions.
QList<TableDef> FuzzyTables();

} // namespace korvale
