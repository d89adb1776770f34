#include "workbench/DatabaseUtilities.h"

#include "core/DBConnection.h"
#include "core/Settings.h"
#include "market/Symbol.h"
#include "strategy/StrategyTables.h"
#include "workflow/model/WorkflowTables.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace korvale {

namespace {

const QString TickerColumn = QStringLiteral("Symbol");

// The tables that key rows by ticker text; their names come from the program's own table
// definitions, never from input.
QStringList tickerTables(const QList<TableDef> &tables)
{
    QStringList names;
    for (const TableDef &table : tables)
        for (const ColumnDef &column : table.columns)
            if (column.name == TickerColumn && column.type == ColumnType::Text)
                names << table.name;
    return names;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Tables whose rows of a ticker are the person's own records, which a purge must not take.
const QStringList KeptRecords = {QStringLiteral("FollowItem"), QStringLiteral("Transaction"),
                                 QStringLiteral("Position")};

// The files SQLite keeps beside a database file.
void removeSideFiles(const QString &file)
{
    for (const QString &side : SqliteSideFiles(file))
        QFile::remove(side);
}

// A database file with the files SQLite keeps beside it.
void removeDatabaseFile(const QString &file)
{
    QFile::remove(file);
    removeSideFiles(file);
}

// Forces a file, or a folder's entries, to the disk.
void syncToDisk(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Writes the database into the temporary file; its path, or nullopt with `why`. VACUUM INTO
// reads through the connection, so the copy holds the commits the write-ahead log holds too;
// it doesn't sync what it wrote, which is done here.
std::optional<QString> writeCopy(DBConnection &db, const QString &temporary, QString &why)
{
    removeDatabaseFile(temporary);
    if (db.ExecuteSQL(QStringLiteral("VACUUM INTO ?"), {temporary}) == 0) {
        syncToDisk(temporary);
        return temporary;
    }
    why = db.LastError();
    removeDatabaseFile(temporary);
    return std::nullopt;
}

// rename() replaces the target in one step: it is the old file or the whole new one. What
// SQLite kept beside the old file goes first, else the new file would be read with the old
// one's log or journal.
QString replaceWith(const QString &temporary, const QString &target)
{
    removeSideFiles(target);
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) == 0) {
        syncToDisk(QFileInfo(target).absolutePath());
        return {};
    }
    removeDatabaseFile(temporary);
    return QStringLiteral("%1 could not be replaced").arg(QDir::toNativeSeparators(target));
}

// After the close, a file SQLite keeps beside the database means that another connection
// still has it open, with commits perhaps only in its log: the file is not to be replaced.
bool inUseElsewhere(const QString &file)
{
    const QStringList sides = SqliteSideFiles(file);
    return std::any_of(sides.begin(), sides.end(),
                       [](const QString &side) { return QFileInfo::exists(side); });
}

} // namespace

QString ChangeSymbol(DBConnection &db, const QList<TableDef> &tables, const QString &oldSymbol,
                     const QString &newSymbol)
{
    DBConnection::Transaction transaction(db);
    for (const QString &table : tickerTables(tables))
        if (db.ExecuteSQL(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                              .arg(quoted(table), quoted(TickerColumn)),
                          {newSymbol, oldSymbol}) != 0)
            return db.LastError();
    if (!Symbol::RenameTickerNamed(db, oldSymbol, newSymbol))
        return db.LastError();
    return transaction.Commit() ? QString() : db.LastError();
}

QString PurgeSymbol(DBConnection &db, const QList<TableDef> &tables, const QString &symbol)
{
    const QStringList names = tickerTables(tables);
    for (const QString &table : KeptRecords)
        if (names.contains(table) &&
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(quoted(table), quoted(TickerColumn)),
                      {symbol})
                    .toInt() > 0)
            return QStringLiteral("%1 is followed or held in a portfolio.").arg(symbol);
    DBConnection::Transaction transaction(db);
    for (const QString &table : names)
        if (db.ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(quoted(table), quoted(TickerColumn)),
                          {symbol}) != 0)
            return db.LastError();
    return transaction.Commit() ? QString() : db.LastError();
}

QString CompactDatabase(DBConnection &db)
{
    if (!db.IsSQLite() || !db.IsOpen())
        return QStringLiteral("Not an SQLite database.");
    const QString file = db.CurrentCatalog();
    QString why;
    const auto copy =
        writeCopy(db, QFileInfo(file).absolutePath() + QStringLiteral("/Compact.tmp"), why);
    // The file is replaced while no connection holds it, and the connection opened again on
    // whatever is there afterwards.
    db.Close();
    if (copy && inUseElsewhere(file)) {
        removeDatabaseFile(*copy);
        why = QStringLiteral("%1 is open in another connection, so it was not replaced")
                  .arg(QDir::toNativeSeparators(file));
    } else if (copy) {
        why = replaceWith(*copy, file);
    }
    if (!db.TryOpen() && why.isEmpty())
        why = db.LastError();
    return why;
}

QString BackupDatabase(DBConnection &db, const QString &target)
{
    if (!db.IsSQLite() || !db.IsOpen())
        return QStringLiteral("Not an SQLite database.");
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(db.CurrentCatalog()).absoluteFilePath())
        return QStringLiteral("A database cannot be copied onto itself.");
    // The copy is written under its own name, so that a failure names the file the person asked
    // for.
    QString why;
    const auto copy = writeCopy(db, target + QStringLiteral(".tmp"), why);
    return copy ? replaceWith(*copy, target) : why;
}

bool IsKorvaleDatabase(const QString &connectionString)
{
    DBConnection candidate;
    candidate.DBConnectionString = connectionString;
    candidate.ReadOnly = true;
    if (!candidate.TryOpen())
        return false;
    const bool found = HasSettingRow(candidate, QStringLiteral("DefaultStudyPeriods"));
    candidate.Close();
    return found;
}

QList<qint32> OrphanWorkflowIds(DBConnection &db)
{
    QList<qint32> ids;
    if (!db.Connection().tables().contains(QStringLiteral("Strategy"), Qt::CaseInsensitive))
        return ids;
    const auto strategyNets = StrategyWorkflowIds(db);
    if (!strategyNets)
        return ids;
    const QSet<qint32> used(strategyNets->begin(), strategyNets->end());
    for (const qint32 id : plxr::StoredWorkflowIds(db))
        if (!used.contains(id))
            ids << id;
    return ids;
}

} // namespace korvale
