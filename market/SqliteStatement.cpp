/*
 * Prepares a statement on the connection's own SQLite handle, binds its parameters and steps
 * through its rows. A failed prepare or bind discards the statement at once and leaves m_statement
 * null.
 */
#include "market/SqliteStatement.h"

#include <QVariant>
#include <sqlite3.h>

namespace korvale {

SqliteStatement::SqliteStatement(const DBConnection &db, const QString &sql,
                                 const SqlParams &params)
{
    sqlite3 *connection = db.NativeSQLite();
    if (!connection)
        return;
    const QByteArray text = sql.toUtf8();
    // The null tail pointer means that only the first statement in the text is compiled; anything
    // after it is ignored.
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    for (int i = 0; i < int(params.size()); ++i)
        if (!bind(i + 1, params[i])) {
            // One value that can't be bound gives up the whole statement, as SQLite would
            // otherwise run it with that parameter as NULL.
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            return;
        }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    // Tested before the type, because an invalid variant would end in the default branch and fail.
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed
        // on return.
        return sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(m_statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, index, value.toDouble()) == SQLITE_OK;
    default:
        // Other types, such as a date or a float, are not converted; callers must pass them as
        // text or double.
        return false;
    }
}

SqliteStatement::Step SqliteStatement::Next()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

} // namespace korvale
