/*
 * Moves transaction and position rows between memory and the database. A write hands a row's
 * values to a RowStatement in placeholder order and then executes it; RowInserts sits above that
 * and chooses between a one-row and a grouped INSERT. A read goes through RowReader, whose column
 * positions the two record readers look up once and reuse for each row. RowStatement and RowReader
 * try a SqliteStatement first and fall back to Qt's SQL layer, so their two branches have to
 * agree. The column lists and the Put functions must keep the same order, because values are
 * matched to columns by position alone.
 */
#include "portfolio/model/RecordRows.h"

#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SqliteStatement.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "market/PriceQueries.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "portfolio/PortfolioTables.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <array>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace korvale {

namespace {

// "YYYY-MM-DD" of a date column, read without going through a QString.
QDate isoDate(const unsigned char *text, int size)
{
    // The size is tested before text[4] and text[7] are read. A date followed by a time is longer
    // than 10 bytes and so reads as a null date.
    if (!text || size != 10 || text[4] != '-' || text[7] != '-')
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return {};
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    const QDate date(parts[0], parts[1], parts[2]);
    // RowStatement::Date writes 1899-12-30 for an invalid date, so that day turns back into a null
    // one here. Parts that form no day, such as 2023-02-30, already give an invalid QDate.
    return date == QDate(1899, 12, 30) ? QDate() : date;
}

// std::round for a value under 2^53 in magnitude, without a call: the whole number nearest to
// it, halves away from zero (but for the sign of a zero, which storedReal never returns).
double roundHalfAway(double value)
{
    // The cast drops the fraction toward zero, which is why both signs are handled below: -2.5
    // gives whole -2 and fraction -0.5, hence -3.
    const double whole = double(qint64(value));
    // Exact: the fraction of a value is a double of its own.
    const double fraction = value - whole;
    return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
}

// The double a float is stored as: the decimal of the fewest places (six at most) that reads
// back as the same float, when there is one, so that 9.95f is stored as 9.95 (not
// 9.949999809265137) and other programs read what the person entered; otherwise the float's
// own value.
double storedReal(float value)
{
    const double exact = double(value);
    // A whole number (0 among them) is its own nearest decimal of any places.
    if (!(std::fabs(exact) < 1e9) || double(qint64(exact)) == exact)
        return exact;
    // A decimal of fewer places that reads back as the value is never further from it than
    // the nearest one of six places: when that one does not, none does.
    constexpr int MostPlaces = 6;
    // Below 1e9 times 1e6, the scaled value is under 2^53.
    const auto nearest = [exact](double scale) { return roundHalfAway(exact * scale) / scale; };
    // A tiny value ends here: 1e-7f scaled by 1e6 is 0.1, rounds to 0 and does not read back, so
    // its exact double is stored.
    if (float(nearest(1e6)) != value)
        return exact;
    double scale = 1;
    // For 9.95f, no places gives 10, one gives 99.49999... and so 9.9, and two gives 994.99998...
    // and so 9.95, the first to read back. Six places are not tried again, as the test above has
    // shown that they fit.
    for (int places = 0; places < MostPlaces; ++places, scale *= 10)
        if (float(nearest(scale)) == value)
            return nearest(scale);
    return nearest(1e6);
}

} // namespace

// ---- RowStatement ----

RowStatement::RowStatement(DBConnection &db, QString sql) : m_db(db), m_sql(std::move(sql))
{
    // Whether this statement is ready decides the path for the object's whole life: either
    // m_native or m_prepared is set, never both, and the other methods branch on m_native.
    auto native = std::make_unique<SqliteStatement>(db, m_sql, SqlParams{});
    if (!native->Ready()) {
        m_prepared.emplace(db, m_sql);
        // The values of a row, in a list that keeps its room from one row to the next.
        m_values.reserve(m_sql.count(QLatin1Char('?')));
        return;
    }
    m_native = std::move(native);
    // Bound as they stand in these buffers, which must not move while a row is bound.
    const auto columns = std::size_t(sqlite3_bind_parameter_count(m_native->Handle()));
    m_texts.resize(columns);
    m_dates.resize(columns);
}

// Defined here because the header only declares SqliteStatement, and unique_ptr needs the complete
// type to delete it.
RowStatement::~RowStatement() = default;

// SQLite numbers parameters from 1, hence the increment before use. The count runs on until step()
// sets it back, so the rows of a group fill consecutive placeholders. On the Qt path the values
// gather in m_values instead.
void RowStatement::Integer(qint64 value)
{
    if (m_native)
        sqlite3_bind_int64(m_native->Handle(), ++m_column, value);
    else
        m_values << value;
}

// Both paths store the same decimal, so a float gives the same column value whichever of them
// runs.
void RowStatement::Real(float value)
{
    if (m_native)
        sqlite3_bind_double(m_native->Handle(), ++m_column, storedReal(value));
    else
        m_values << storedReal(value);
}

void RowStatement::Text(const QString &value)
{
    if (!m_native) {
        m_values << value;
        return;
    }
    const int column = ++m_column;
    // A null string becomes SQL NULL, while an empty string that is not null is bound as empty
    // text.
    if (value.isNull()) {
        sqlite3_bind_null(m_native->Handle(), column);
        return;
    }
    // A value beyond the statement's last placeholder has no buffer, so it is dropped before it
    // could index past the end.
    if (!KORVALE_CHECK(std::size_t(column) <= m_texts.size()))
        return;
    // The same string shares its characters: holding it keeps them from being changed.
    BoundText &bound = m_texts[std::size_t(column - 1)];
    // Compares address and length, not characters, so the test costs the same for a long memo as
    // for a symbol. Equal text in another buffer is merely encoded again.
    if (bound.Text.constData() != value.constData() || bound.Text.size() != value.size()) {
        bound.Text = value;
        // Encoded into the column's buffer, which keeps its room from one row to the next.
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // requiredSpace is an upper bound, so the buffer is cut back below to the bytes really
        // written.
        bound.Bytes.resize(utf8.requiredSpace(value.size()));
        const char *end = utf8.appendToBuffer(bound.Bytes.data(), value);
        bound.Bytes.truncate(end - bound.Bytes.constData());
    }
    // SQLITE_STATIC means SQLite keeps the pointer without copying and reads the bytes when the
    // statement is stepped. The binding also outlives a reset, so each row has to bind this column
    // again before the next step.
    sqlite3_bind_text(m_native->Handle(), column, bound.Bytes.constData(), int(bound.Bytes.size()),
                      SQLITE_STATIC);
}

void RowStatement::Date(const QDate &value)
{
    if (!m_native) {
        m_values << StoredDate(value);
        return;
    }
    const int column = ++m_column;
    // An invalid date keeps these starting values and is stored as 1899-12-30, not as NULL.
    int year = 1899, month = 12, day = 30;
    if (value.isValid())
        value.getDate(&year, &month, &day);
    if (!KORVALE_CHECK(std::size_t(column) <= m_dates.size()))
        return;
    std::array<char, 10> &text = m_dates[std::size_t(column - 1)];
    // Fills from the last digit backwards, which pads with zeros: month 7 in two places gives
    // "07". The number must not be negative and must fit in count digits.
    const auto digits = [&text](int at, int number, int count) {
        for (int i = count - 1; i >= 0; --i, number /= 10)
            text[std::size_t(at + i)] = char('0' + number % 10);
    };
    digits(0, year, 4);
    text[4] = '-';
    digits(5, month, 2);
    text[7] = '-';
    digits(8, day, 2);
    // The length is passed because the ten characters have no terminating zero.
    sqlite3_bind_text(m_native->Handle(), column, text.data(), 10, SQLITE_STATIC);
}

bool RowStatement::step()
{
    sqlite3_stmt *statement = m_native->Handle();
    const int result = sqlite3_step(statement);
    // Reset on success and failure alike, since SQLite refuses new bindings on a statement that
    // has been stepped and not reset. The result is kept beforehand, and the connection's last row
    // id and change count remain readable afterwards.
    sqlite3_reset(statement);
    m_column = 0;
    // Any other result counts as failure, SQLITE_ROW included, so a statement that returns rows
    // cannot be run this way.
    if (result == SQLITE_DONE)
        return true;
    m_db.FailedNative(result);
    // Keeps the connection's own wording, which lets WriteFailure recognise a connection failure
    // by comparing the two texts.
    m_error = m_db.LastError();
    return false;
}

std::optional<qint64> RowStatement::Insert()
{
    if (m_native) {
        if (!step())
            return std::nullopt;
        // The id belongs to the connection, not the statement, so it is read before anything else
        // can insert. For a grouped INSERT it is the id of the last row.
        return sqlite3_last_insert_rowid(sqlite3_db_handle(m_native->Handle()));
    }
    const auto id = m_prepared->Insert(m_values);
    // Cleared even after a failure, or the next row's values would be appended to this row's.
    m_values.clear();
    if (!id)
        m_error = m_db.LastError();
    return id;
}

bool RowStatement::Run(bool mustChange)
{
    static const QString missing = QStringLiteral("The row no longer exists.");
    if (m_native) {
        if (!step())
            return false;
        // SQLite counts a row that an UPDATE matched even if its values stay the same, so zero
        // means that no row matched.
        if (mustChange && sqlite3_changes(sqlite3_db_handle(m_native->Handle())) == 0) {
            m_error = missing;
            return false;
        }
        return true;
    }
    const bool ran = m_prepared->Run(m_values);
    m_values.clear();
    if (!ran) {
        m_error = m_db.LastError();
        return false;
    }
    if (mustChange && m_prepared->RowsAffected() <= 0) {
        m_error = missing;
        return false;
    }
    return true;
}

// ---- RowInserts ----

namespace {

// The table has a trigger, which may add rows between those of one statement.
bool hasTriggers(DBConnection &db, const QString &table)
{
    SqliteStatement triggers(db,
                             QStringLiteral("SELECT 1 FROM \"sqlite_master\" WHERE \"type\" = "
                                            "'trigger' AND \"tbl_name\" = ? COLLATE NOCASE"),
                             {table});
    // Only a query that ran and found nothing rules triggers out. A failure to prepare or to step
    // counts as having them, which costs speed but never gives wrong ids.
    return !triggers.Ready() || triggers.Next() != SqliteStatement::Step::Done;
}

const TableDef &tableOf(RecordTable table)
{
    // Anything but Transactions means positions, here, in groupSql and in the RowInserts
    // constructor; a further table would need a case in all three.
    return table == RecordTable::Transactions ? TransactionTable() : PositionTable();
}

// The INSERT of a group of rows.
const QString &groupSql(RecordTable table)
{
    static const QString transactions =
        TransactionTable().InsertStatement(TransactionColumns(), RowInserts::RowsPerInsert);
    static const QString positions =
        PositionTable().InsertStatement(PositionColumns(), RowInserts::RowsPerInsert);
    return table == RecordTable::Transactions ? transactions : positions;
}

} // namespace

RowInserts::RowInserts(DBConnection &db, RecordTable table, qsizetype rows)
    : m_single(db,
               table == RecordTable::Transactions ? InsertTransactionSql() : InsertPositionSql())
{
    // With m_grouped left at 0, Next() and Added() use m_single for each row.
    if (!m_single.Native() || rows < RowsPerInsert || hasTriggers(db, tableOf(table).name))
        return;
    m_group.emplace(db, groupSql(table));
    // With 20 rows, 20 - 20 % 8 = 16 go in two groups and the last 4 singly.
    if (m_group->Native())
        m_grouped = rows - rows % RowsPerInsert;
}

std::optional<RowInserts::Stored> RowInserts::Added()
{
    // Decided before the count moves, so that it matches the statement Next() gave for this row.
    // With m_grouped at 16, the sixteenth row sees 15 and completes its group; tested after the
    // increment it would go to m_single.
    const bool grouped = m_given < m_grouped;
    ++m_given;
    // Rows is 0 here, which tells the caller that no ids exist yet; the values wait in m_group.
    if (grouped && m_given % RowsPerInsert != 0)
        return Stored{};
    RowStatement &statement = grouped ? *m_group : m_single;
    const auto last = statement.Insert();
    if (!last) {
        m_error = statement.LastError();
        return std::nullopt;
    }
    const int rows = grouped ? RowsPerInsert : 1;
    // A group of 8 whose last id is 108 starts at 108 - 8 + 1 = 101; for a single row the result
    // is its own id.
    return Stored{*last - rows + 1, rows};
}

// ---- RowReader ----

struct RowReader::Impl
{
    // At most one of native and query is set; neither is when the query could not run.
    std::unique_ptr<SqliteStatement> native;
    std::optional<QSqlQuery> query;
    // The last text read of each column, handed out again while it repeats.
    mutable std::array<QByteArray, 32> lastBytes;
    mutable std::array<QString, 32> lastText;
};

RowReader::RowReader(DBConnection &db, const QString &sql, const SqlParams &params)
    : m(std::make_unique<Impl>())
{
    auto native = std::make_unique<SqliteStatement>(db, sql, params);
    if (native->Ready()) {
        m->native = std::move(native);
        m_ready = true;
        return;
    }
    m->query = db.GetRecordset(sql, params);
    m_ready = m->query.has_value();
}

RowReader::~RowReader() = default;

bool RowReader::Next()
{
    if (m->native) {
        const SqliteStatement::Step step = m->native->Next();
        if (step == SqliteStatement::Step::Failed) {
            m_failed = true;
            MsgBoxShow(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m->native->Handle()))),
                       MsgBox::Critical);
        }
        return step == SqliteStatement::Step::Row;
    }
    // After a query that did not run, Failed() stays false, so only Ready() tells this case from
    // an empty result.
    if (!m->query)
        return false;
    if (m->query->next())
        return true;
    // QSqlQuery::next() returns false both at the end and on an error; the error's validity
    // separates them.
    if (m->query->lastError().isValid()) {
        m_failed = true;
        MsgBoxShow(m->query->lastError().text(), MsgBox::Critical);
    }
    return false;
}

int RowReader::Column(const QString &name) const
{
    if (m->native)
        return m->native->ColumnIndex(name);
    if (!m->query)
        return -1;
    return QueryColumnIndex(*m->query, name);
}

// This and the value getters below need a current row, that is, a Next() that returned true; the
// Qt branch uses the query without testing for it.
bool RowReader::IsNull(int column) const
{
    if (m->native)
        return sqlite3_column_type(m->native->Handle(), column) == SQLITE_NULL;
    return m->query->value(column).isNull();
}

qint64 RowReader::Integer(int column) const
{
    if (m->native)
        return sqlite3_column_int64(m->native->Handle(), column);
    return m->query->value(column).toLongLong();
}

float RowReader::Real(int column) const
{
    // Narrowing restores the float that was written, since storedReal only picks decimals that
    // read back as the same float.
    if (m->native)
        return float(sqlite3_column_double(m->native->Handle(), column));
    return float(m->query->value(column).toDouble());
}

// For values a float would round: it cannot hold 16,777,217, for instance, which a traded volume
// easily passes.
double RowReader::Double(int column) const
{
    if (m->native)
        return sqlite3_column_double(m->native->Handle(), column);
    return m->query->value(column).toDouble();
}

QString RowReader::Text(int column) const
{
    if (!m->native)
        return m->query->value(column).toString();
    sqlite3_stmt *statement = m->native->Handle();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    // Asked after sqlite3_column_text, so that the size is that of the UTF-8 form the call
    // produced.
    const int size = sqlite3_column_bytes(statement, column);
    // NULL and empty text both come back as a null QString. Column -1 yields no text either, so it
    // leaves here before it could be used as an index.
    if (!text || size == 0)
        return {};
    // Columns from position 32 on have no slot for a repeated text and are converted each time.
    if (column >= int(m->lastBytes.size()))
        return QString::fromUtf8(text, size);
    QByteArray &bytes = m->lastBytes[std::size_t(column)];
    QString &last = m->lastText[std::size_t(column)];
    if (bytes.size() != size || std::memcmp(bytes.constData(), text, std::size_t(size)) != 0) {
        // A copy of the bytes, because SQLite's pointer does not outlast the next step.
        bytes = QByteArray(text, size);
        last = QString::fromUtf8(bytes);
    }
    return last;
}

QDate RowReader::Date(int column) const
{
    if (!m->native)
        return ReadStoredDate(m->query->value(column));
    sqlite3_stmt *statement = m->native->Handle();
    return isoDate(sqlite3_column_text(statement, column), sqlite3_column_bytes(statement, column));
}

// ---- The rows of the two tables ----

const QStringList &TransactionColumns()
{
    static const QStringList columns = {"PortfolioId", "Symbol",    "TransDate",  "TransType",
                                        "TransPrice",  "TransFees", "TransTotal", "TransCategory",
                                        "Units",       "Memo"};
    return columns;
}

const QStringList &PositionColumns()
{
    static const QStringList columns = {"PortfolioId", "Symbol",     "PositionType", "Status",
                                        "EnterDate",   "EnterPrice", "ExitDate",     "ExitPrice",
                                        "Units",       "Profit",     "Cost",         "Fees",
                                        "Income",      "MaxDrawDown"};
    return columns;
}

// Gives exactly ten values, one for each name in TransactionColumns(), and does not run the
// statement. In a group, one value too few would shift all the values of the rows after it.
void PutTransaction(RowStatement &row, const Transaction &t, qint32 portfolioId)
{
    row.Integer(portfolioId);
    row.Text(t.Symbol);
    row.Date(t.TransDate);
    row.Integer(t.TransType);
    row.Real(t.TransPrice);
    row.Real(t.TransFees);
    row.Real(t.TransTotal);
    row.Text(t.TransCategory);
    row.Real(t.Units);
    row.Text(t.Memo);
}

// Gives fourteen values, matching PositionColumns(). A position with no valid ExitDate still gives
// one, since skipping it would shift the prices and totals that follow.
void PutPosition(RowStatement &row, const Position &p, qint32 portfolioId)
{
    row.Integer(portfolioId);
    row.Text(p.Symbol);
    row.Text(p.PositionType);
    row.Text(p.Status);
    row.Date(p.EnterDate);
    row.Real(p.EnterPrice);
    row.Date(p.ExitDate);
    row.Real(p.ExitPrice);
    row.Real(p.Units);
    row.Real(p.Profit);
    row.Real(p.Cost);
    row.Real(p.Fees);
    row.Real(p.Income);
    row.Real(p.MaxDrawDown);
}

const QString &InsertTransactionSql()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QString sql = TransactionTable().InsertStatement(TransactionColumns());
    return sql;
}

const QString &UpdateTransactionSql()
{
    static const QString sql = TransactionTable().UpdateStatement(TransactionColumns());
    return sql;
}

const QString &InsertPositionSql()
{
    static const QString sql = PositionTable().InsertStatement(PositionColumns());
    return sql;
}

namespace {

// The day's price columns after the transaction's own.
const QStringList &priceColumns()
{
    static const QStringList columns = {"Date",       "OpenPrice",     "HighPrice", "LowPrice",
                                        "ClosePrice", "AdjustedClose", "Volume"};
    return columns;
}

} // namespace

QString TransactionSelectList()
{
    // The reader finds these columns by name, so the names of the two lists must not clash: the
    // price's day is "Date", the transaction's "TransDate".
    return TransactionTable().SelectList(QStringList{"Id"} + TransactionColumns()) +
           QStringLiteral(", ") + JoinedPriceColumns(priceColumns());
}

QString PositionSelectList()
{
    return PositionTable().SelectList(QStringList{"Id"} + PositionColumns());
}

// Keeps a reference to the reader, which must therefore outlive this object. All lookups by name
// happen here, so Read() works with positions only.
TransactionRowReader::TransactionRowReader(const RowReader &row)
    : m_row(row), m_id(row.Column("Id")), m_portfolioId(row.Column("PortfolioId")),
      m_symbol(row.Column("Symbol")), m_transDate(row.Column("TransDate")),
      m_transType(row.Column("TransType")), m_transPrice(row.Column("TransPrice")),
      m_transFees(row.Column("TransFees")), m_transTotal(row.Column("TransTotal")),
      m_transCategory(row.Column("TransCategory")), m_units(row.Column("Units")),
      m_memo(row.Column("Memo")), m_date(row.Column("Date")), m_open(row.Column("OpenPrice")),
      m_high(row.Column("HighPrice")), m_low(row.Column("LowPrice")),
      m_close(row.Column("ClosePrice")), m_adjustedClose(row.Column("AdjustedClose")),
      m_volume(row.Column("Volume"))
{
}

bool TransactionRowReader::Read(Transaction &t) const
{
    const RowReader &row = m_row;
    t.RecId = qint32(row.Integer(m_id));
    t.PortfolioId = qint32(row.Integer(m_portfolioId));
    t.Symbol = row.Text(m_symbol);
    t.TransDate = row.Date(m_transDate);
    t.TransType = qint32(row.Integer(m_transType));
    t.TransPrice = row.Real(m_transPrice);
    t.TransFees = row.Real(m_transFees);
    t.TransTotal = row.Real(m_transTotal);
    t.TransCategory = row.Text(m_transCategory);
    t.Units = row.Real(m_units);
    t.Memo = row.Text(m_memo);
    // A price row has a date, so a null one means the join found none. PeriodPrice is not cleared
    // on this path: an object used again would keep its earlier price, so pass a fresh one.
    if (row.IsNull(m_date))
        return false;
    Price &bar = t.PeriodPrice;
    // The select list has no symbol or actual close for the price, so the one is taken from the
    // transaction and the other from ClosePrice.
    bar.Symbol = t.Symbol;
    bar.PeriodDate = row.Date(m_date);
    bar.OpenPrice = row.Real(m_open);
    bar.HighPrice = row.Real(m_high);
    bar.LowPrice = row.Real(m_low);
    bar.ClosePrice = row.Real(m_close);
    bar.ActualClose = bar.ClosePrice;
    bar.AdjustedClose = row.Real(m_adjustedClose);
    bar.Volume = row.Double(m_volume);
    return true;
}

// As with transactions, the row reader must outlive this object, and its positions hold only for
// that one query.
PositionRowReader::PositionRowReader(const RowReader &row)
    : m_row(row), m_id(row.Column("Id")), m_portfolioId(row.Column("PortfolioId")),
      m_symbol(row.Column("Symbol")), m_positionType(row.Column("PositionType")),
      m_status(row.Column("Status")), m_enterDate(row.Column("EnterDate")),
      m_enterPrice(row.Column("EnterPrice")), m_exitDate(row.Column("ExitDate")),
      m_exitPrice(row.Column("ExitPrice")), m_units(row.Column("Units")),
      m_profit(row.Column("Profit")), m_cost(row.Column("Cost")), m_fees(row.Column("Fees")),
      m_income(row.Column("Income")), m_maxDrawDown(row.Column("MaxDrawDown"))
{
}

void PositionRowReader::Read(Position &p) const
{
    const RowReader &row = m_row;
    p.RecId = qint32(row.Integer(m_id));
    p.PortfolioId = qint32(row.Integer(m_portfolioId));
    p.Symbol = row.Text(m_symbol);
    p.PositionType = row.Text(m_positionType);
    p.Status = row.Text(m_status);
    p.EnterDate = row.Date(m_enterDate);
    p.EnterPrice = row.Real(m_enterPrice);
    p.ExitDate = row.Date(m_exitDate);
    p.ExitPrice = row.Real(m_exitPrice);
    p.Units = row.Real(m_units);
    p.Profit = row.Real(m_profit);
    p.Cost = row.Real(m_cost);
    p.Fees = row.Real(m_fees);
    p.Income = row.Real(m_income);
    p.MaxDrawDown = row.Real(m_maxDrawDown);
}

bool DeleteRecordRow(const char *table, qint32 id, const QString &notDone)
{
    // Id 0 marks a record that was never stored, so there is nothing to delete and the call
    // succeeds.
    if (id == 0)
        return true;
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // ExecuteSQL returns 0 for success. The table name is put into the text because SQL cannot
    // bind an identifier, so it must be a fixed name from the program; the id is bound.
    if (db->ExecuteSQL(
            QStringLiteral("DELETE FROM \"%1\" WHERE \"Id\" = ?").arg(QLatin1String(table)),
            {id}) == 0)
        return true;
    TellNotDone(*db, notDone);
    return false;
}

QString WriteFailure(const DBConnection &db, const QString &error, const QString &notDone)
{
    // The missing-row text from RowStatement::Run never comes from the connection, so it differs
    // from LastError() and is returned as it is. Call this before other work on the connection
    // replaces its last error, or the comparison no longer holds.
    return error.isEmpty() || error == db.LastError() ? db.NotDoneMessage(notDone) : error;
}

} // namespace korvale
