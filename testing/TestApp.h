#pragma once

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "testing/TestHome.h"
#include "workbench/ProgramTables.h"

#include <QSqlRecord>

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
        QList<QStringList> rows;
        auto query = Db().GetRecordset(sql, params);
        if (!query)
            return rows;
        while (query->next()) {
            QStringList row;
            for (int i = 0; i < query->record().count(); ++i)
                row << (query->value(i).isNull() ? QStringLiteral("<null>")
                                                 : query->value(i).toString());
            rows << row;
        }
        return rows;
    }

    korvale::Globals Globals;
};

} // namespace korvale::testing
