#include "core/ProgramTables.h"

#include "core/CoreTables.h"
#include "market/ViewTables.h"

namespace korvale {

QList<TableDef> ProgramTables()
{
    QList<TableDef> tables;
    tables << CoreTables();
    tables << ViewTables();
    return tables;
}

} // namespace korvale
