#pragma once

#include "core/Schema.h"

namespace korvale {

// The news items: table NewsImport, where every writer stages new items (the breakout scan
// among them), and table News, which holds the items the news window lists.
QList<TableDef> NewsTables();

} // namespace korvale
