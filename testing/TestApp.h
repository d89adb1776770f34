#pragma once

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "testing/QueryRows.h"
#include "testing/TestHome.h"

namespace korvale::testing {

// The tables of a test database: the table sets of the folders the test program links. A
// test program that uses TestApp defines it once, in its folder's tests/TestTables.cpp, with
// a set of testing/TableSets.h.
QList<TableDef> TestTables();

// A fresh program folder, the dialog double, a set of globals and the default database
// opened (created with the tables of TestTables()).
class TestApp : public TestHome
{
protected:
    TestApp()
    {
        Globals.Tables = TestTables();
        if (!OpenDatabase())
            ADD_FAILURE() << "the test database could not be opened: "
                          << Dialogs.Messages().join('|').toStdString();
    }

    DBConnection &Db() { return *Globals.MainConnection; }

    // Runs a query and returns its rows, each as a list of column texts.
    QList<QStringList> Rows(const QString &sql, const SqlParams &params = {})
    {
        return QueryRows(Db(), sql, params);
    }

    korvale::Globals Globals;
};

} // namespace korvale::testing
