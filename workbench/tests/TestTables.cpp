#include "testing/TestApp.h"
#include "workbench/ProgramTables.h"

// The test databases of the composition hold every table of the program.
QList<korvale::TableDef> korvale::testing::TestTables()
{
    return korvale::ProgramTables();
}
