/*
 * Gives the test database the tables up to scripting.
 */
#include "testing/TableSets.h"
#include "testing/TestApp.h"

namespace korvale::testing {

QList<TableDef> TestTables()
{
    return TablesUpToScripting();
}

} // namespace korvale::testing
