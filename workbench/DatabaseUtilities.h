#pragma once

#include "core/Schema.h"

#include <QList>
#include <QString>

namespace korvale {

class DBConnection;

// The database-wide maintenance of Tools > Utilities, without a window: each gives an empty
// text when it succeeded, else what went wrong, and a failure changes nothing stored.

// Renames a ticker in every table of the program that keys rows by ticker text (a column
// "Symbol"), in one transaction. A new ticker already in use is refused by the database.
QString ChangeSymbol(DBConnection &db, const QList<TableDef> &tables, const QString &oldSymbol,
                     const QString &newSymbol);

// Deletes every row of a ticker from every table keyed by ticker text, in one transaction; a
// ticker that is followed or held in a portfolio is refused, since its rows are the person's
// work rather than market data.
QString PurgeSymbol(DBConnection &db, const QList<TableDef> &tables, const QString &symbol);

// Rewrites an SQLite database into a new file beside it (VACUUM INTO) and puts the new file
// in its place in one rename, once the connection's close took the write-ahead log into the
// file and removed it; the connection is open on the database afterwards in every case.
// Refused for a database that is not an SQLite file, and while another connection has the
// database open.
QString CompactDatabase(DBConnection &db);

// Copies an open SQLite database, with the commits its write-ahead log holds, into the file
// `target` (VACUUM INTO a file beside it, then one rename, so that an old target is replaced
// only by a whole copy, and without the files SQLite kept beside it).
QString BackupDatabase(DBConnection &db, const QString &target);

// True when the connection string opens a database of this program: one whose Setting table
// holds the row "DefaultStudyPeriods". Opens nothing for good, creates nothing and writes
// nothing to the file; a file SQLite keeps beside a database in use (its log, the log's index,
// its journal) it doesn't open at all.
bool IsKorvaleDatabase(const QString &connectionString);

// The workflow ids that no strategy refers to; none when the database has no strategies'
// table, so that no workflow is taken for an orphan merely because strategies are unknown.
QList<qint32> OrphanWorkflowIds(DBConnection &db);

} // namespace korvale
