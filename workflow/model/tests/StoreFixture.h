#pragma once

#include "core/DBConnection.h"
#include "core/Schema.h"
#include "testing/CaseName.h"
#include "testing/PostgresServer.h"
#include "testing/QueryRows.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/WorkflowTables.h"
#include "workflow/model/tests/TestNet.h"

#include <QTemporaryDir>

namespace plxr::testing {

// The database a test stores workflows in.
struct Backend
{
    std::string name;
    bool postgres = false;
};

inline void PrintTo(const Backend &backend, std::ostream *out)
{
    *out << backend.name;
}

inline const Backend SQLite{"SQLite", false};
inline const Backend PostgreSQL{"PostgreSQL", true};

// A net shown by a fake diagram (DiagramNet) and the library's tables in a database of their
// own: a fresh SQLite file, or a throw-away PostgreSQL server on loopback (the test skips,
// saying why, where the server programs are missing). Store is the net context's persistence
// object on that connection; Headless reads the stored rows back in a context of its own,
// without a diagram control, as a host's strategies do.
class StoreTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() final
    {
        if (GetParam().postgres) {
            m_server = std::make_unique<korvale::testing::PostgresServer>();
            if (!m_server->Available())
                GTEST_SKIP() << "no PostgreSQL server for this test: "
                             << m_server->Reason().toStdString();
            Connection->DBConnectionString = m_server->ConnectionString();
        } else {
            Connection->AllowCreate = true;
            Connection->DBConnectionString =
                QStringLiteral("Driver=SQLite;Database=") + m_dir.filePath("workflows.sqlite");
        }
        ASSERT_TRUE(Connection->OpenConnection())
            << Net.messages.Messages().join('|').toStdString();
        ASSERT_TRUE(korvale::EnsureTables(*Connection, WorkflowTables()))
            << Connection->LastError().toStdString();
        Store->SetConnection(Connection);
        Headless->SetConnection(Connection);
        Build();
    }

    // What a suite puts into the net before each test, once the database is there.
    virtual void Build() {}

    // Every row of a query, each as the texts of its columns ("<null>" for Null).
    QList<QStringList> Rows(const QString &sql, const korvale::SqlParams &params = {})
    {
        return korvale::testing::QueryRows(*Connection, sql, params);
    }

    int Count(const QString &table)
    {
        return Connection->Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
    }

    // Gone last: the connection and its objects close before the database.
    QTemporaryDir m_dir;
    std::unique_ptr<korvale::testing::PostgresServer> m_server;

    DiagramNet Net;
    std::shared_ptr<korvale::DBConnection> Connection = std::make_shared<korvale::DBConnection>();
    std::shared_ptr<PLXRDB> Store = Net.context->Persistence();
    std::shared_ptr<Context> HeadlessContext = std::make_shared<Context>();
    std::shared_ptr<PLXRDB> Headless = HeadlessContext->Persistence();
};

} // namespace plxr::testing
