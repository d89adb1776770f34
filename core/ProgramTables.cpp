#include "core/ProgramTables.h"

#include "core/CoreTables.h"
#include "market/MarketTables.h"

namespace korvale {

QList<TableDef> ProgramTables()
{
    QList<TableDef> tables;
    tables << CoreTables();
    tables << MarketTables();
    return tables;
}

} // namespace korvale
