/*
 * Turns SQLite's busy timeout off on construction and sets it back to the program's usual wait on
 * destruction, unless the connection was closed in between.
 */
#include "workbench/WithoutWaiting.h"

#include "core/DBConnection.h"

namespace korvale {

WithoutWaiting::WithoutWaiting(DBConnection *connection)
    : m_connection(connection && connection->IsSQLite() ? connection : nullptr)
{
    if (m_connection)
        m_connection->ExecuteSQL(QStringLiteral("PRAGMA busy_timeout = 0"));
}

WithoutWaiting::~WithoutWaiting()
{
    if (m_connection && m_connection->IsOpen())
        m_connection->ExecuteSQL(
            QStringLiteral("PRAGMA busy_timeout = %1").arg(DBConnection::BusyTimeout()));
}

} // namespace korvale
