#pragma once

#include "core/DBConnection.h"
#include "core/Schema.h"
#include "workflow/model/WorkflowTables.h"

#include <QTemporaryDir>
#include <memory>

namespace plxr::testing {

// The library's tables in a new SQLite file of a temporary folder of its own.
struct WorkflowFile
{
    // Opens the file and makes the tables; false when either fails.
    bool Open()
    {
        connection->AllowCreate = true;
        connection->DBConnectionString =
            QStringLiteral("Driver=SQLite;Database=") + dir.filePath("workflows.sqlite");
        return connection->OpenConnection() && korvale::EnsureTables(*connection, WorkflowTables());
    }

    // Gone last: the connection closes before the folder goes.
    QTemporaryDir dir;
    std::shared_ptr<korvale::DBConnection> connection = std::make_shared<korvale::DBConnection>();
};

} // namespace plxr::testing
