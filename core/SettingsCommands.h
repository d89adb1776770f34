#pragma once

#include <QString>
#include <optional>

namespace korvale {

struct ProgramSettings;

// Connection strings accepted in the settings dialog, held until Okay and, once Okay confirmed
// them, until the program has stored what it read from the databases in use. Each is the
// string to open, password included: it lives only in memory.
struct PendingConnections
{
    std::optional<QString> Main;
    std::optional<QString> Workflow;

    bool Any() const { return Main || Workflow; }
};

// Opens every pending connection to see that it opens (the main database gets the program's
// tables it lacks, as at start-up) and closes each again: no object of the program is read from
// them or written into them. False when one could not be opened (the reason has been shown).
bool PendingConnectionsOpen(const PendingConnections &pending);

// Confirmed connections take effect at the next start, which the caller asks for once what the
// program read from the databases in use is stored there: a new main database is remembered
// (RememberMainDatabase). A start always uses the main database for the workflow too, so a
// workflow string has nothing to remember.
void RememberForTheNextStart(const PendingConnections &confirmed);

// The program stays on its databases after all: the settings' strings of the confirmed
// connections are `former`'s again, so that they name the databases in use, and the next
// closing stores them.
void KeepConnectionsInUse(const PendingConnections &confirmed, const ProgramSettings &former);

// "Connected database: " and the last part of the database's path (after either separator).
QString ConnectedDatabaseCaption(const QString &catalog);

} // namespace korvale
