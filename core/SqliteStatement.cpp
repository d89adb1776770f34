/*
 * Runs one query directly through SQLite's C interface. The constructor takes a prepared statement
 * from the DBConnection and binds the parameters. The caller then checks Ready, looks up column
 * positions, and calls Next for as long as it returns Row, reading the current row by position in
 * between. The destructor hands the statement back, so the DBConnection must outlive this object.
 */
#include "core/SqliteStatement.h"

#include "platform/Check.h"
#include "platform/WellFormedText.h"

#include <QAnyStringView>
#include <QVariant>
#include <sqlite3.h>
#include <utility>

namespace korvale {

SqliteStatement::SqliteStatement(DBConnection &db, const QString &sql, const SqlParams &params)
    : m_db(db), m_statement(db.TakeStatement(sql.toUtf8()))
{
    if (!m_statement)
        return;
    // SQLite counts parameters from 1 and the list counts from 0, so params[0] goes to position 1.
    for (int i = 0; i < int(params.size()); ++i)
        if (!bind(i + 1, params[i])) {
            // Nulling the member makes Ready false and stops the destructor from handing the same
            // statement back twice.
            m_db.KeepStatement(std::exchange(m_statement, nullptr));
            return;
        }
}

// The connection keeps the statement for the next read of the same text.
SqliteStatement::~SqliteStatement()
{
    m_db.KeepStatement(m_statement);
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    // Tested before the type, because a null QVariant can still carry one.
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = WellFormedText(value.toString()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `text` is gone before
        // the statement is stepped.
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

int SqliteStatement::ColumnIndex(const QString &name) const
{
    const int count = sqlite3_column_count(m_statement);
    for (int c = 0; c < count; ++c)
        if (QAnyStringView::equal(name, QUtf8StringView(sqlite3_column_name(m_statement, c))))
            return c;
    KORVALE_CHECK_X(false, qPrintable(name));
    return -1;
}

QString SqliteStatement::Text(int column) const
{
    // The text is fetched before its length: the fetch may convert the value, and the byte count
    // must be that of the converted UTF-8.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QVariant SqliteStatement::Value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    // Only SQLITE_TEXT is left here.
    default:
        return Text(column);
    }
}

} // namespace korvale
