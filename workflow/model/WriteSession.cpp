/*
 * Runs the statements of one save or delete inside a single transaction and keeps the first
 * failure as the session's state. The constructor opens the connection if needed and begins the
 * transaction; writes and queries then check that state before they touch the database, and their
 * failures go through fail(). Work queued with AfterCommit waits until Commit has succeeded, so a
 * caller issues its statements first and calls Commit last.
 */
#include "workflow/model/WriteSession.h"

#include "core/NotDone.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/WorkflowTables.h"

namespace plxr {

QVariant StoredText(const QString &text)
{
    // Qt binds a null QString as NULL, so only that case is replaced; an empty text that is not
    // null passes through unchanged.
    return text.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(text);
}

// A count of 0 gives an empty text and so an empty IN list, which is why MirrorRows skips its
// DELETE when no row has to go.
QString Marks(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

korvale::SqlParams IdParams(const QList<qint64> &ids)
{
    korvale::SqlParams params;
    for (const qint64 id : ids)
        params << id;
    return params;
}

WriteSession::WriteSession(korvale::DBConnection &connection, QString notDone)
    : m_connection(connection), m_notDone(std::move(notDone))
{
    // A connection that was closed is opened again, as a failing statement would have done.
    if (!connection.IsOpen() && !connection.OpenConnection()) {
        // Passing true keeps fail() from adding a second message; m_transaction stays empty on
        // this path.
        fail(korvale::ErrorNumber::Unspecified, true);
        return;
    }
    m_transaction.emplace(connection);
    if (!m_transaction->Active())
        fail(korvale::ErrorNumber::Unspecified, false);
}

WriteSession::~WriteSession() = default;

void WriteSession::fail(long number, bool shown)
{
    if (m_failure != 0)
        return;
    // A 0 stored here would leave Ok() true after a failure.
    m_failure = number != 0 ? number : korvale::ErrorNumber::Unspecified;
    if (!shown)
        korvale::MsgBoxShow(m_connection.NotDoneMessage(m_notDone),
                            korvale::NotDoneStyle(m_connection, korvale::MsgBox::OKOnly),
                            LibraryTitle());
}

bool WriteSession::Run(const QString &sql, const korvale::SqlParams &params)
{
    if (!Ok())
        return false;
    if (const long result = m_connection.ExecuteSQL(sql, params)) {
        fail(result, false);
        return false;
    }
    return true;
}

namespace {

// The columns' names, and their values in the same order.
std::pair<QStringList, korvale::SqlParams> split(const Columns &columns)
{
    QStringList names;
    korvale::SqlParams values;
    for (const Column &column : columns) {
        names << QLatin1String(column.name);
        values << column.value;
    }
    return {names, values};
}

} // namespace

qint64 WriteSession::InsertRow(const QString &table, const Columns &columns)
{
    if (!Ok())
        return 0;
    const auto [names, values] = split(columns);
    const auto id = m_connection.InsertRow(WorkflowTable(table).InsertStatement(names), values);
    if (!id) {
        fail(korvale::ErrorNumber::Unspecified, false);
        return 0;
    }
    return *id;
}

bool WriteSession::UpdateRow(const QString &table, const Columns &columns, qint64 id)
{
    auto [names, values] = split(columns);
    // The Id is the last value the statement takes, after those of the columns, so it has to be
    // appended here and not earlier.
    values << id;
    return Run(WorkflowTable(table).UpdateStatement(names), values);
}

std::optional<QSqlQuery> WriteSession::Query(const QString &sql, const korvale::SqlParams &params)
{
    if (!Ok())
        return std::nullopt;
    auto rows = m_connection.GetRecordset(sql, params);
    if (!rows)
        fail(korvale::ErrorNumber::Unspecified, true); // the connection has shown why
    return rows;
}

QList<qint64> WriteSession::Ids(const QString &sql, const korvale::SqlParams &params)
{
    QList<qint64> ids;
    // A failed query gives the same empty list as one without rows; Ok() tells the two apart.
    if (auto rows = Query(sql, params))
        while (rows->next())
            ids << rows->value(0).toLongLong();
    return ids;
}

void WriteSession::AfterCommit(std::function<void()> action)
{
    m_afterCommit.push_back(std::move(action));
}

long WriteSession::Commit()
{
    if (!Ok()) {
        // Dropping the transaction rolls it back at once instead of when the session is destroyed.
        m_transaction.reset();
        return m_failure;
    }
    if (!m_transaction->Commit()) {
        fail(korvale::ErrorNumber::Unspecified, false);
        return m_failure;
    }
    for (const auto &action : m_afterCommit)
        action();
    m_afterCommit.clear();
    return 0;
}

} // namespace plxr
