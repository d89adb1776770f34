#pragma once

#include "core/Schema.h"
#include "workflow/PlexaranExport.h"

namespace korvale {
class DBConnection;
}

namespace plxr {

// The tables the library keeps in its host's database: the six of a workflow net (Workflow,
// Transition, Place, Arc, Vector, Notation) and the five of the token game (TokenProperty,
// PropertyOption, Workcase, Token, PropertyValue). A host creates them when missing together
// with its own (korvale::EnsureTables).
PLEXARAN_EXPORT QList<korvale::TableDef> WorkflowTables();
// One of those tables by name, for the statements of its rows; an unknown name fails a check
// and gives a table without columns.
PLEXARAN_EXPORT const korvale::TableDef &WorkflowTable(const QString &name);
// The ids of the workflows stored on the connection, in id order; empty when there are none or
// the query failed (the failure has been shown).
PLEXARAN_EXPORT QList<qint32> StoredWorkflowIds(korvale::DBConnection &connection);
// The sub-workflow links stored on the connection: for each transition with a SubflowId whose
// workflow and sub-workflow rows both exist, the pair (its WorkflowId, its SubflowId); empty
// when there are none or the query failed (the failure has been shown).
PLEXARAN_EXPORT QList<std::pair<qint32, qint32>>
StoredSubflowLinks(korvale::DBConnection &connection);

} // namespace plxr
