#pragma once

#include "core/Schema.h"

namespace korvale {

// The tables of views and what they own directly: data series, overlays; and web links.
QList<TableDef> ViewTables();

} // namespace korvale
