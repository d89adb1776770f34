#pragma once

#include "core/DBConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace korvale {

class Position;
class SqliteStatement;
class Transaction;

// How the portfolio's rows travel: one prepared statement run for many rows, through SQLite's
// own interface on a SQLite connection (a portfolio holds up to 100,000 rows) and through Qt's
// SQL layer elsewhere. Values are bound, never spliced.

// A statement run once per row: the values of a row are given in the order of the
// statement's "?" marks, then the row is inserted or updated.
class RowStatement
{
public:
    RowStatement(DBConnection &db, QString sql);
    ~RowStatement();
    RowStatement(const RowStatement &) = delete;
    RowStatement &operator=(const RowStatement &) = delete;

    void Integer(qint64 value);
    void Real(float value);
    void Text(const QString &value);
    void Date(const QDate &value);

    // Runs an INSERT with the values given; the Id of the new row, or nullopt with the
    // reason in LastError().
    std::optional<qint64> Insert();
    // Runs an UPDATE or DELETE with the values given; false, with the reason in LastError(),
    // when it failed or, for `mustChange`, changed no row.
    bool Run(bool mustChange = false);
    QString LastError() const { return m_error; }
    // The statement runs through SQLite's own interface.
    bool Native() const { return m_native != nullptr; }

private:
    bool step();

    DBConnection &m_db;
    QString m_sql;
    std::unique_ptr<SqliteStatement> m_native;
    // Elsewhere, the statement prepared once through Qt's SQL layer.
    std::optional<DBConnection::Prepared> m_prepared;
    int m_column = 0;
    SqlParams m_values;
    QString m_error;
    // The text bound last to each column with its UTF-8 bytes: a text that repeats from row
    // to row (a symbol, a position's type) is converted once.
    struct BoundText
    {
        QString Text;
        QByteArray Bytes;
    };
    std::vector<BoundText> m_texts;
    // The date bound last to each column, as its ISO text.
    std::vector<std::array<char, 10>> m_dates;
};

// The tables of a portfolio's records.
enum class RecordTable
{
    Transactions,
    Positions
};

// New rows of one of the tables, as many as said at the start: the values of each row are
// given to the statement Next() returns (PutTransaction, PutPosition), then Added() stores
// them. On SQLite the rows go RowsPerInsert at a time by one INSERT of that many rows, which
// shares the cost of running a statement among them: SQLite numbers the rows of one statement
// one after the other, unless a trigger of the table adds rows of its own, so the rows of a
// table with triggers, the rows short of a full group at the end and the rows of any other
// database take one INSERT each.
class RowInserts
{
public:
    static constexpr int RowsPerInsert = 8;

    RowInserts(DBConnection &db, RecordTable table, qsizetype rows);

    // The statement that takes the values of the next row.
    RowStatement &Next() { return m_given < m_grouped ? *m_group : m_single; }
    // The rows a call stored: the Id of the first and how many, the others numbered on.
    struct Stored
    {
        qint64 FirstId = 0;
        int Rows = 0;
    };
    // After the values of a row: stores it, or the group it completes, or nothing yet (while
    // a group fills); nullopt, with the reason in LastError(), when the statement failed.
    std::optional<Stored> Added();
    QString LastError() const { return m_error; }

private:
    RowStatement m_single;
    std::optional<RowStatement> m_group;
    // The rows that go by groups, and the rows given so far.
    qsizetype m_grouped = 0;
    qsizetype m_given = 0;
    QString m_error;
};

// The rows of a query read one at a time. The caller looks up the position of each column it
// reads by name once (Column), before the rows, and reads each row's values by it. Texts of
// one column that repeat from row to row share one string.
class RowReader
{
public:
    RowReader(DBConnection &db, const QString &sql, const SqlParams &params);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // False when the query could not run (the database's reason has been shown).
    bool Ready() const { return m_ready; }
    // The next row; false at the end and when reading failed (Failed() then says so, and the
    // database's reason has been shown).
    bool Next();
    bool Failed() const { return m_failed; }
    // The position of the column of that name in the select list; -1, a failed check, when
    // the query has none (its values then read as null).
    int Column(const QString &name) const;
    bool IsNull(int column) const;
    qint64 Integer(int column) const;
    float Real(int column) const;
    double Double(int column) const;
    // A null reads as empty text.
    QString Text(int column) const;
    // A null, the zero date and text that is no date read as a null QDate.
    QDate Date(int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    bool m_ready = false;
    bool m_failed = false;
};

// The columns of a transaction row after its Id, in the order PutTransaction gives them.
const QStringList &TransactionColumns();
// The columns of a position row after its Id, in the order PutPosition gives them.
const QStringList &PositionColumns();

// A transaction's row values, with the portfolio's id as its PortfolioId.
void PutTransaction(RowStatement &row, const Transaction &transaction, qint32 portfolioId);
// A position's row values, with the portfolio's id as its PortfolioId.
void PutPosition(RowStatement &row, const Position &position, qint32 portfolioId);

// The statements of the two tables, every identifier quoted.
const QString &InsertTransactionSql();
const QString &UpdateTransactionSql();
const QString &InsertPositionSql();
// The select lists whose columns TransactionRowReader and PositionRowReader take: a
// transaction joined with its day's price, and a position row.
QString TransactionSelectList();
QString PositionSelectList();

// Reads transactions from the rows of TransactionSelectList, each column by its name,
// looked up once for the query.
class TransactionRowReader
{
public:
    explicit TransactionRowReader(const RowReader &row);
    // The transaction and its day's price from the current row; false when the day has no
    // price row (PeriodPrice is then left empty).
    bool Read(Transaction &transaction) const;

private:
    const RowReader &m_row;
    int m_id, m_portfolioId, m_symbol, m_transDate, m_transType, m_transPrice, m_transFees,
        m_transTotal, m_transCategory, m_units, m_memo;
    int m_date, m_open, m_high, m_low, m_close, m_adjustedClose, m_volume;
};

// Reads positions from the rows of PositionSelectList, each column by its name, looked up
// once for the query.
class PositionRowReader
{
public:
    explicit PositionRowReader(const RowReader &row);
    void Read(Position &position) const;

private:
    const RowReader &m_row;
    int m_id, m_portfolioId, m_symbol, m_positionType, m_status, m_enterDate, m_enterPrice,
        m_exitDate, m_exitPrice, m_units, m_profit, m_cost, m_fees, m_income, m_maxDrawDown;
};
// Deletes the row of a stored record of table "Transaction" or "Position"; nothing for id 0.
// False, with the reason shown, when it could not be deleted: `notDone` names the record when
// another program kept the database past the wait.
bool DeleteRecordRow(const char *table, qint32 id, const QString &notDone);

// What the person is told of a write that failed with `error`: a failure of the connection in
// the words that name what was not done (`notDone`, see DBConnection::NotDoneMessage), another
// (a row that no longer exists) as it is; empty `error`: the connection's last failure (a
// commit).
QString WriteFailure(const DBConnection &db, const QString &error, const QString &notDone);

} // namespace korvale
