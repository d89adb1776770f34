#pragma once

#include "core/Database.h"
#include "core/Globals.h"
#include "testing/PostgresServer.h"
#include "testing/TestHome.h"

#include <utility>

namespace korvale::testing {

// A fresh program folder whose database, with the tables given, is on a throw-away PostgreSQL
// server: the program's connections are open as a test begins. Where no server can be started
// the test is skipped, saying why.
class PostgresHome : public TestHome
{
protected:
    explicit PostgresHome(QList<TableDef> tables) { Globals.Tables = std::move(tables); }

    void SetUp() override
    {
        if (!Server.Available())
            GTEST_SKIP() << "no PostgreSQL server for this test: " << Server.Reason().toStdString();
        Globals.ActiveConnectionString = Server.ConnectionString();
        ASSERT_TRUE(OpenDatabase()) << Dialogs.Messages().join('|').toStdString();
    }

    // Gone after the globals, whose connections close first.
    PostgresServer Server;
    korvale::Globals Globals;
};

} // namespace korvale::testing
