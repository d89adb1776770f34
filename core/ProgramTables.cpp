#include "core/ProgramTables.h"

#include "core/CoreTables.h"

namespace korvale {

QList<TableDef> ProgramTables()
{
    QList<TableDef> tables;
    tables << CoreTables();
    return tables;
}

} // namespace korvale
