#pragma once

#include "core/DBConnection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace plxr {

// One column of a row to write: its name (a fixed identifier of the library's tables) and
// the value bound for it.
struct Column
{
    const char *name;
    QVariant value;
};
using Columns = std::vector<Column>;

// Text as the tables store it: an empty text is stored empty, never as Null (the loaders
// refuse a Null name, guard or picture key).
QVariant StoredText(const QString &text);

// One save or delete of the persistence object: every statement runs in one transaction, and
// what the rows give back (new ids) or take away (changed flags) reaches the objects only
// once the transaction has committed, so a failure leaves the stored rows and the objects as
// they were. The first failure is shown in the library's message box and ends the session:
// later statements do not run, and the transaction rolls back when the session goes. It is
// told in the host connection's words (NotDoneMessage): after a wait for another program's
// write that ran out, that the database was busy and what was not done (`notDone`, "The
// workflow was not saved"); after any other failure, the database's reason.
class WriteSession
{
public:
    WriteSession(korvale::DBConnection &connection, QString notDone);
    ~WriteSession();
    WriteSession(const WriteSession &) = delete;
    WriteSession &operator=(const WriteSession &) = delete;

    // True until something failed.
    bool Ok() const { return m_failure == 0; }

    // Runs a statement; false on failure.
    bool Run(const QString &sql, const korvale::SqlParams &params = {});
    // Adds a row to the library's table of that name (WorkflowTable); the Id the database
    // gave it, or 0 on failure.
    qint64 InsertRow(const QString &table, const Columns &columns);
    // Writes the columns into the table's row of that Id; false on failure.
    bool UpdateRow(const QString &table, const Columns &columns, qint64 id);
    // Runs a query; nullopt on failure.
    std::optional<QSqlQuery> Query(const QString &sql, const korvale::SqlParams &params);
    // The first column of every row of a query, as ids; empty on failure.
    QList<qint64> Ids(const QString &sql, const korvale::SqlParams &params);

    // What happens to the objects once the rows are stored, in the order given.
    void AfterCommit(std::function<void()> action);
    // Commits and then runs what waited for it; 0, or the failure's error number.
    long Commit();

private:
    void fail(long number, bool shown);

    korvale::DBConnection &m_connection;
    QString m_notDone;
    std::optional<korvale::DBConnection::Transaction> m_transaction;
    std::vector<std::function<void()>> m_afterCommit;
    long m_failure = 0;
};

// "?, ?, ?": the marks of a list of bound values.
QString Marks(qsizetype count);
// The ids as bound values.
korvale::SqlParams IdParams(const QList<qint64> &ids);

// The rows objects were written to, by object.
using RowIds = QHash<const void *, qint64>;

// Where the rows of one owner are in a table: the table, the column that names the owner
// and the owner's id; removeChildren (when given) deletes what hangs on rows about to go.
struct OwnedRows
{
    QString table;
    QString ownerColumn;
    qint64 owner = 0;
    std::function<void(const QList<qint64> &removed)> removeChildren;
};

// Makes the owner's rows mirror the objects of a collection (KeyedCollection or KeyedQueue of
// shared pointers): rows no object names go, an object keeps the row of its stored id (of two
// objects naming one row, the first) and the others get new rows. An object whose columns
// are nullopt is not written and keeps its row. At commit, store(object, row id) gives each
// written object its row. Answers the row of every object that has one.
template <typename Collection, typename Stored, typename ColumnsOf, typename Store>
RowIds MirrorRows(WriteSession &session, const OwnedRows &rows, const Collection &objects,
                  Stored stored, ColumnsOf columnsOf, Store store)
{
    RowIds written;
    const QList<qint64> existing = session.Ids(
        QStringLiteral(R"(SELECT "Id" FROM "%1" WHERE "%2" = ?)").arg(rows.table, rows.ownerColumn),
        {rows.owner});
    QSet<qint64> unclaimed(existing.begin(), existing.end());
    for (const auto &entry : objects)
        if (unclaimed.remove(stored(*entry.value)))
            written.insert(entry.value.get(), stored(*entry.value));
    const QList<qint64> removed(unclaimed.begin(), unclaimed.end());
    if (!removed.isEmpty()) {
        if (rows.removeChildren)
            rows.removeChildren(removed);
        session.Run(QStringLiteral(R"(DELETE FROM "%1" WHERE "Id" IN (%2))")
                        .arg(rows.table, Marks(removed.size())),
                    IdParams(removed));
    }
    for (const auto &entry : objects) {
        const auto &object = entry.value;
        const auto columns = columnsOf(*object);
        if (!columns)
            continue;
        qint64 id = written.value(object.get());
        if (id != 0)
            session.UpdateRow(rows.table, *columns, id);
        else if ((id = session.InsertRow(rows.table, *columns)) != 0)
            written.insert(object.get(), id);
        session.AfterCommit([object, id, store] { store(*object, id); });
    }
    return written;
}

} // namespace plxr
