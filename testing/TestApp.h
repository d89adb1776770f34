#pragma once

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "testing/QueryRows.h"
#include "testing/TestHome.h"
#include "workbench/ProgramTables.h"

namespace korvale::testing {

// A fresh program folder, the dialog double, a set of globals and the default database
// opened (created with every table of the program).
class TestApp : public TestHome
{
protected:
    TestApp()
    {
        Globals.Tables = ProgramTables();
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
