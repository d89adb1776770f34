#include "testing/TableSets.h"
#include "testing/TestApp.h"

QList<korvale::TableDef> korvale::testing::TestTables()
{
    return TablesUpToWebData();
}
