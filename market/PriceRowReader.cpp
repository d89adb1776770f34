/*
 * Turns query rows into PriceRow values and collects a note for each row it has to leave out.
 * ReadAll first tries SQLite's own interface and falls back to a Qt query; both wrap the current
 * row in a small column class with the same methods, so that one template, read(), applies the
 * same checks to either. Column positions are looked up once per query and shared by its rows. The
 * notes build up in the reader until ReportSkipped shows them, so that call belongs after the
 * loading.
 */
#include "market/PriceRowReader.h"

#include "core/SqliteStatement.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "core/VisibleText.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QVariant>
#include <array>
#include <limits>
#include <sqlite3.h>

namespace korvale {

namespace {

// The values a row gives, each read from the column of its name in columnNames.
enum Column
{
    DateColumn,
    Open,
    High,
    Low,
    Close,
    VolumeColumn,
    Adjusted,
    AttributesColumn
};

// The names stand in the order of Column, whose values index this array. High to Adjusted must
// stay adjacent, because read() loops over them, and Attributes must stay last, because
// positions() leaves it out by stopping one earlier.
constexpr const char *columnNames[] = {"Date",       "OpenPrice", "HighPrice",     "LowPrice",
                                       "ClosePrice", "Volume",    "AdjustedClose", "Attributes"};

// Where each value of Column lies in a query's select list, looked up by name once before its
// rows are read; -1 for one not read (Attributes when not asked for).
using Positions = std::array<int, AttributesColumn + 1>;

// The lookup is passed in, so that a Qt query and a SQLite statement share the same loop and the
// same names.
template <typename IndexOf> Positions positions(bool withAttributes, IndexOf indexOf)
{
    Positions at;
    at.fill(-1);
    for (int c = 0; c < (withAttributes ? AttributesColumn + 1 : AttributesColumn); ++c)
        at[c] = indexOf(QString::fromLatin1(columnNames[c]));
    return at;
}

Positions queryPositions(const QSqlQuery &query, bool withAttributes)
{
    return positions(withAttributes,
                     [&query](const QString &name) { return QueryColumnIndex(query, name); });
}

bool number(const QVariant &value, double &out)
{
    if (value.isNull())
        return false;
    bool ok = false;
    out = value.toDouble(&ok);
    return ok;
}

// The columns of a Qt query's current row.
class QueryColumns
{
public:
    // Only references are kept, so the query and the positions must outlive this object.
    QueryColumns(const QSqlQuery &query, const Positions &at) : m_query(query), m_at(at) {}

    QDate Date(int c) const { return ParseIsoDate(value(c).toString()); }
    QString Text(int c) const { return value(c).toString(); }
    bool IsNull(int c) const { return value(c).isNull(); }
    bool Number(int c, double &out) const { return number(value(c), out); }
    qint32 Integer(int c) const { return value(c).toInt(); }

private:
    QVariant value(int c) const { return m_query.value(m_at[c]); }

    const QSqlQuery &m_query;
    const Positions &m_at;
};

// The columns of a SQLite statement's current row, as Qt's SQLite driver gives them:
// integers as 64-bit whole numbers, reals as Double, text as text, blobs as bytes, null as
// null. The usual ones (ISO date text, numbers, null) are read directly; anything else goes
// through the QVariant the driver would have made, so that it converts the same way. Each
// column's value is fetched once (SQLite guards every call on a statement).
class StatementColumns
{
public:
    StatementColumns(sqlite3_stmt *statement, const Positions &at)
    {
        // A column at -1 keeps a null pointer and must not be read. For Attributes, read() sees to
        // that by testing m_withAttributes first.
        for (int c = 0; c <= AttributesColumn; ++c)
            if (at[c] >= 0)
                m_values[c] = sqlite3_column_value(statement, at[c]);
    }

    QDate Date(int c) const
    {
        if (sqlite3_value_type(m_values[c]) == SQLITE_TEXT) {
            // The text is fetched before its length, because fetching it may convert the value to
            // UTF-8 and so change the number of bytes.
            const auto *text = sqlite3_value_text(m_values[c]);
            const int size = sqlite3_value_bytes(m_values[c]);
            char16_t wide[16];
            // Short ASCII text, such as the 10 bytes of "2024-03-05", is widened on the stack and
            // parsed without allocating a string. Longer text would overrun the 16 places, and a
            // byte from 0x80 up is part of a longer UTF-8 sequence, so both take the slower way
            // below.
            bool ascii = size <= 16;
            for (int i = 0; ascii && i < size; ++i) {
                ascii = text[i] < 0x80;
                wide[i] = text[i];
            }
            if (ascii)
                return ParseIsoDate(QStringView(wide, size));
        }
        return ParseIsoDate(value(c).toString());
    }
    QString Text(int c) const { return value(c).toString(); }
    bool IsNull(int c) const { return sqlite3_value_type(m_values[c]) == SQLITE_NULL; }
    bool Number(int c, double &out) const
    {
        // SQLite keeps a type with each value and not only with the column, so a numeric column
        // can still hold text or a blob; these reach the default case.
        switch (sqlite3_value_type(m_values[c])) {
        case SQLITE_INTEGER:
            out = double(sqlite3_value_int64(m_values[c]));
            return true;
        case SQLITE_FLOAT:
            out = sqlite3_value_double(m_values[c]);
            return true;
        case SQLITE_NULL:
            return false;
        default:
            return number(value(c), out);
        }
    }
    qint32 Integer(int c) const
    {
        switch (sqlite3_value_type(m_values[c])) {
        case SQLITE_INTEGER: {
            const qint64 whole = sqlite3_value_int64(m_values[c]);
            // A whole number outside 32 bits, such as 3000000000, is not cut down here but left to
            // QVariant's conversion, so that both roads give the same result.
            if (whole >= std::numeric_limits<qint32>::min() &&
                whole <= std::numeric_limits<qint32>::max())
                return qint32(whole);
            return value(c).toInt();
        }
        case SQLITE_NULL:
            return 0;
        default:
            return value(c).toInt();
        }
    }

private:
    QVariant value(int c) const
    {
        sqlite3_value *v = m_values[c];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return {};
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)),
                              sqlite3_value_bytes(v));
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                     sqlite3_value_bytes(v));
        }
    }

    sqlite3_value *m_values[AttributesColumn + 1] = {};
};

} // namespace

PriceRowReader::PriceRowReader(QString symbol, bool withAttributes)
    : m_symbol(std::move(symbol)), m_withAttributes(withAttributes)
{
}

// Fills every field of the row before it returns true. After false the row may mix new values with
// those of an earlier row, since callers reuse one object, and must not be used.
template <typename Columns> bool PriceRowReader::read(const Columns &columns, PriceRow &row)
{
    row.Date = columns.Date(DateColumn);
    if (!row.Date.isValid()) {
        // Skip() needs a valid date, so this note is written directly and shows the stored text
        // instead.
        m_skipped << QStringLiteral("'%1': the date can not be read.")
                         .arg(VisibleText(columns.Text(DateColumn).toUtf8()));
        return false;
    }
    double open = 0;
    row.HasOpen = !columns.IsNull(Open);
    // A null open does not make the row incomplete, but an open that is present and not a number
    // does.
    bool complete = !row.HasOpen || columns.Number(Open, open);
    double values[5] = {0, 0, 0, 0, 0}; // high, low, close, volume, adjusted close
    row.HasClose = true;
    // The offset c - High maps the columns onto values: Close is 4 and High is 2, so the close
    // lies in values[2].
    for (int c = High; c <= Adjusted; ++c)
        if (!columns.Number(c, values[c - High])) {
            // The failed conversion may have left something in the place, so it is set to 0.
            // HasClose turns false only when the column that failed is the close itself.
            values[c - High] = 0;
            complete = false;
            row.HasClose = row.HasClose && c != Close;
        }
    // Only a row with an open is turned away for a missing value. One without an open goes on with
    // 0 in the gaps, and the check for a close of 0 passes over it too.
    if (row.HasOpen && !complete) {
        Skip(row.Date, QStringLiteral("a value is missing or is not a number"));
        return false;
    }
    if (row.HasOpen && values[Close - High] == 0) {
        Skip(row.Date, QStringLiteral("the close is 0"));
        return false;
    }
    row.OpenPrice = float(open);
    row.HighPrice = float(values[0]);
    row.LowPrice = float(values[1]);
    row.ClosePrice = float(values[2]);
    row.Volume = values[3];
    row.AdjustedClose = float(values[4]);
    row.Attributes = m_withAttributes ? columns.Integer(AttributesColumn) : 0;
    return true;
}

bool PriceRowReader::Read(const QSqlQuery &query, PriceRow &row)
{
    // The positions are a temporary that lives to the end of this statement, which covers the
    // whole call of read().
    return read(QueryColumns(query, queryPositions(query, m_withAttributes)), row);
}

bool PriceRowReader::ReadAll(DBConnection &db, const QString &sql, const SqlParams &params,
                             std::vector<PriceRow> &rows, const DayFilter &take)
{
    // A failed native attempt leaves rows and notes as they were, so the Qt query can start from
    // the beginning without entering a row twice.
    if (readNative(db, sql, params, rows, take))
        return true;
    auto query = db.GetRecordset(sql, params);
    if (!query)
        return false;
    const Positions at = queryPositions(*query, m_withAttributes);
    for (PriceRow row; query->next();) {
        const QueryColumns columns(*query, at);
        // The filter is asked before the date is checked, so it must cope with an invalid date.
        if ((!take || take(columns.Date(DateColumn))) && read(columns, row))
            rows.push_back(row);
    }
    query->finish();
    return true;
}

bool PriceRowReader::readNative(DBConnection &db, const QString &sql, const SqlParams &params,
                                std::vector<PriceRow> &rows, const DayFilter &take)
{
    SqliteStatement statement(db, sql, params);
    if (!statement.Ready())
        return false;
    // Notes and rows are kept only when the statement runs to its end; after a failure Qt's
    // road runs the query again and reports what went wrong.
    PriceRowReader attempt = *this;
    std::vector<PriceRow> read;
    const Positions at = positions(m_withAttributes, [&statement](const QString &name) {
        return statement.ColumnIndex(name);
    });
    SqliteStatement::Step step;
    // The step that ended the loop is kept, because both the end of the rows and a failure stop it
    // and only the first may be accepted.
    for (PriceRow row; (step = statement.Next()) == SqliteStatement::Step::Row;) {
        const StatementColumns values(statement.Handle(), at);
        if ((!take || take(values.Date(DateColumn))) && attempt.read(values, row))
            read.push_back(row);
    }
    if (step == SqliteStatement::Step::Failed)
        return false;
    *this = std::move(attempt);
    // Rows the caller already had are kept and the new ones follow them; an empty vector simply
    // takes over the whole buffer.
    if (rows.empty())
        rows = std::move(read);
    else
        rows.insert(rows.end(), read.begin(), read.end());
    return true;
}

void PriceRowReader::Skip(const QDate &date, const QString &reason)
{
    // Gives a line such as "3/5/2024: the close is 0."
    m_skipped << vb::CStr(date) + QStringLiteral(": ") + reason + QLatin1Char('.');
}

void PriceRowReader::ReportSkipped() const
{
    // The notes are not cleared, so a second call shows them again, together with those added
    // since.
    if (m_skipped.isEmpty())
        return;
    MsgBoxShow(QStringLiteral("Some price rows of %1 could not be read and were left out:\n")
                   .arg(m_symbol) +
               m_skipped.join(QLatin1Char('\n')));
}

} // namespace korvale
