#pragma once

#include <QString>
#include <optional>

namespace korvale {

// Connection strings accepted in the settings dialog, held until Okay. Each is the string to
// open, password included: it lives only in memory.
struct PendingConnections
{
    std::optional<QString> Main;
    std::optional<QString> Workflow;
};

// Opens every pending connection first. Only when all of them opened does the main one
// replace MainConnection (and PriceConnection with it while the two are one object) and the
// workflow one become PriceConnection; a workflow string never re-points the main
// connection. A new main database is remembered for the next start (RememberMainDatabase). False,
// with nothing replaced, when one could not be opened (the connection has shown why).
bool ApplyPendingConnections(const PendingConnections &pending);

// "Connected database: " and the last part of the database's path (after either separator).
QString ConnectedDatabaseCaption(const QString &catalog);

} // namespace korvale
