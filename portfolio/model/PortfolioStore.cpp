// The rows of a portfolio: reading and saving the portfolio's row, its transactions and its
// positions, and deleting them.
#include "portfolio/model/Portfolio.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/Schema.h"
#include "core/UserProperties.h"
#include "market/PriceQueries.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/PortfolioTables.h"
#include "portfolio/model/RecordRows.h"

#include <QPointer>
#include <QSet>
#include <array>
#include <iterator>

namespace korvale {

namespace {

const QString NoPriceWarning = QStringLiteral(
    "It appears some of the transactions does not have a historical price match.  Either the "
    "transaction is not a trading date (change the transaction date) or the price data is "
    "missing.");

DBConnection *connection()
{
    return G().MainConnection.get();
}

// Writes the records one after another with `write`, which binds a record's row, runs the
// statement and gives the record what its row gives it, in one pass; false at the first record
// it could not write. What the records took (the ids of their rows, their portfolio, a clean
// state) is taken back when the database transaction rolls back.
template <typename Records, typename Write>
bool writeRecords(DBConnection &db, const Records &records, Write write)
{
    using Record =
        typename std::iterator_traits<decltype(std::begin(records))>::value_type::element_type;
    struct Kept
    {
        std::shared_ptr<Record> record;
        qint32 recId;
        qint32 portfolioId;
        bool dirty;
    };
    std::vector<Kept> kept;
    kept.reserve(std::size_t(std::distance(std::begin(records), std::end(records))));
    bool written = true;
    for (const auto &record : records) {
        bool dirty = false;
        if constexpr (requires { record->Dirty(); })
            dirty = record->Dirty();
        kept.push_back({record, record->RecId, record->PortfolioId, dirty});
        if (!write(*record)) {
            written = false;
            break;
        }
    }
    db.UndoOnRollback([kept = std::move(kept)] {
        for (const Kept &k : kept) {
            k.record->RecId = k.recId;
            k.record->PortfolioId = k.portfolioId;
            if constexpr (requires { k.record->SetDirty(k.dirty); })
                k.record->SetDirty(k.dirty);
        }
    });
    return written;
}

// The record stands for the row of that id now: it takes the id and the portfolio's, and is
// clean.
template <typename Record> void takeRow(Record &record, qint64 id, qint32 portfolioId)
{
    record.RecId = qint32(id);
    record.PortfolioId = portfolioId;
    if constexpr (requires { record.SetDirty(false); })
        record.SetDirty(false);
}

// Inserts a new row for each record, by statements prepared for them all (RowInserts): each
// record takes its row's id and the portfolio's, and is clean.
template <typename Records, typename Put>
bool insertRows(DBConnection &db, RecordTable table, const Records &records, Put put,
                qint32 portfolioId, QString &error)
{
    RowInserts inserts(db, table, std::distance(std::begin(records), std::end(records)));
    // The records whose rows wait for the rest of their group.
    using Record = std::remove_reference_t<decltype(**std::begin(records))>;
    std::array<Record *, RowInserts::RowsPerInsert> waiting{};
    int waits = 0;
    return writeRecords(db, records, [&](Record &record) {
        put(inserts.Next(), record, portfolioId);
        waiting[std::size_t(waits++)] = &record;
        const auto stored = inserts.Added();
        if (!stored) {
            error = inserts.LastError();
            return false;
        }
        for (int i = 0; i < stored->Rows; ++i)
            takeRow(*waiting[std::size_t(i)], stored->FirstId + i, portfolioId);
        if (stored->Rows > 0)
            waits = 0;
        return true;
    });
}

// Deletes the portfolio's rows of `table` whose symbol is spelt exactly as given, whoever wrote
// them. The rows of the symbol spelt in other letters stay: the portfolio keeps the records of
// each spelling apart, with the ids of their rows. The first comparison, without case, lets the
// table's index on the portfolio and the symbol find the rows; the second keeps those spelt
// otherwise. The statement has the same values for any number of rows.
bool deleteSymbolRows(DBConnection &db, const char *table, qint32 portfolioId,
                      const QString &symbol, QString &error)
{
    RowStatement remove(db, QStringLiteral("DELETE FROM \"%1\" WHERE \"PortfolioId\" = ? AND "
                                           "\"Symbol\" = ? AND ")
                                    .arg(QLatin1String(table)) +
                                ExactTextCondition(db, QStringLiteral("Symbol")));
    remove.Integer(portfolioId);
    remove.Text(symbol);
    remove.Text(symbol);
    if (remove.Run())
        return true;
    error = remove.LastError();
    return false;
}

} // namespace

QString Portfolio::ReadTransactions()
{
    DBConnection *db = connection();
    if (!db)
        return {};
    RowReader rows(*db,
                   QStringLiteral("SELECT ") + TransactionSelectList() +
                       QStringLiteral(" FROM \"Transaction\"") +
                       JoinPriceOfDay(QStringLiteral("\"Transaction\".\"Symbol\""),
                                      QStringLiteral("\"Transaction\".\"TransDate\"")) +
                       QStringLiteral(" WHERE \"Transaction\".\"PortfolioId\" = ? ORDER BY "
                                      "\"Transaction\".\"Symbol\", \"Transaction\".\"TransDate\", "
                                      "\"Transaction\".\"Id\""),
                   {RecId});
    if (!rows.Ready())
        return {};
    std::vector<std::shared_ptr<Transaction>> read;
    bool unpriced = false;
    const TransactionRowReader transactionRow(rows);
    while (rows.Next()) {
        auto transaction = std::make_shared<Transaction>();
        transaction->Key = QStringLiteral("Transaction") + QString::number(read.size() + 1);
        if (!transactionRow.Read(*transaction) &&
            (transaction->TransType == TransType::Buy || transaction->TransType == TransType::Sell))
            unpriced = true;
        read.push_back(std::move(transaction));
    }
    if (rows.Failed())
        return {};
    Transactions.Assign(std::move(read));
    TransactionsLoaded = true;
    return unpriced ? NoPriceWarning : QString();
}

QString Portfolio::ReadPositions()
{
    DBConnection *db = connection();
    if (!db)
        return {};
    RowReader rows(*db,
                   QStringLiteral("SELECT ") + PositionSelectList() +
                       QStringLiteral(" FROM \"Position\" WHERE \"PortfolioId\" = ? ORDER BY "
                                      "\"Symbol\", \"EnterDate\", \"Id\""),
                   {RecId});
    if (!rows.Ready())
        return {};
    std::vector<std::shared_ptr<Position>> read;
    const PositionRowReader positionRow(rows);
    while (rows.Next()) {
        auto position = std::make_shared<Position>();
        position->Key = QStringLiteral("Position") + QString::number(read.size() + 1);
        positionRow.Read(*position);
        read.push_back(std::move(position));
    }
    if (rows.Failed())
        return {};
    Positions.Assign(std::move(read));
    m_positionsHeld = true;
    return {};
}

bool Portfolio::saveRow(DBConnection &db, QString &error)
{
    const SqlParams values = {m_name,        m_description, Protected ? 1 : 0,
                              SummaryMethod, SummaryType,   Tag};
    static const QStringList columns = {"Name",          "Description", "Protected",
                                        "SummaryMethod", "SummaryType", "Tag"};
    if (RecId != 0) {
        // A portfolio another program deleted is not written back, since its records would name
        // no portfolio; with no row to hold them, its changes are given up.
        const QString missing =
            QStringLiteral("The row of portfolio %1 no longer exists; the portfolio was not saved.")
                .arg(m_storedName.Of(m_name));
        const long failed = db.ExecuteUpdate(PortfolioTable().UpdateStatement(columns),
                                             values + SqlParams{RecId}, missing);
        if (failed == 0)
            return true;
        error = db.LastError();
        if (failed == ErrorNumber::ObjectError && error == missing)
            m_dirty = false;
        return false;
    }
    const auto id = db.InsertRow(PortfolioTable().InsertStatement(QStringList{"UserId"} + columns),
                                 SqlParams{Current().UserId()} + values);
    if (!id) {
        error = db.LastError();
        return false;
    }
    db.UndoOnRollback([self = QPointer<Portfolio>(this)] {
        if (self)
            self->RecId = 0;
    });
    RecId = qint32(*id);
    return true;
}

bool Portfolio::saveTransactions(DBConnection &db, const QString &symbol, QString &error)
{
    // The stored transactions of every symbol that are no longer held go; an empty
    // collection deletes nothing.
    if (!Transactions.IsEmpty()) {
        QSet<qint64> held;
        held.reserve(Transactions.Count());
        for (const auto &transaction : Transactions)
            held.insert(transaction->RecId);
        RowReader stored(
            db, QStringLiteral("SELECT \"Id\" FROM \"Transaction\" WHERE \"PortfolioId\" = ?"),
            {RecId});
        std::vector<qint64> gone;
        const int storedId = stored.Column(QStringLiteral("Id"));
        while (stored.Next())
            if (!held.contains(stored.Integer(storedId)))
                gone.push_back(stored.Integer(storedId));
        if (!stored.Ready() || stored.Failed()) {
            error = db.LastError();
            return false;
        }
        RowStatement remove(db, QStringLiteral("DELETE FROM \"Transaction\" WHERE \"Id\" = ?"));
        for (const qint64 id : gone) {
            remove.Integer(id);
            if (!remove.Run()) {
                error = remove.LastError();
                return false;
            }
        }
    }
    std::vector<std::shared_ptr<Transaction>> written;
    for (const auto &transaction : Transactions)
        if ((symbol.isEmpty() || transaction->Symbol == symbol) &&
            (transaction->Dirty() || transaction->RecId == 0))
            written.push_back(transaction);
    return writeTransactions(db, written, error);
}

bool Portfolio::writeTransactions(DBConnection &db,
                                  const std::vector<std::shared_ptr<Transaction>> &written,
                                  QString &error)
{
    RowStatement insert(db, InsertTransactionSql());
    RowStatement update(db, UpdateTransactionSql());
    return writeRecords(db, written, [&](Transaction &transaction) {
        if (transaction.RecId == 0) {
            PutTransaction(insert, transaction, RecId);
            const auto id = insert.Insert();
            if (!id) {
                error = insert.LastError();
                return false;
            }
            takeRow(transaction, *id, RecId);
            return true;
        }
        // A row deleted meanwhile is not written again.
        PutTransaction(update, transaction, RecId);
        update.Integer(transaction.RecId);
        if (!update.Run()) {
            error = update.LastError();
            return false;
        }
        takeRow(transaction, transaction.RecId, RecId);
        return true;
    });
}

bool Portfolio::savePositions(DBConnection &db, const QString &symbol, QString &error)
{
    const long deleted =
        symbol.isEmpty()
            ? db.ExecuteSQL(QStringLiteral("DELETE FROM \"Position\" WHERE \"PortfolioId\" = ?"),
                            {RecId})
            : db.ExecuteSQL(QStringLiteral("DELETE FROM \"Position\" WHERE \"PortfolioId\" = ? "
                                           "AND \"Symbol\" = ?"),
                            {RecId, symbol});
    if (deleted != 0) {
        error = db.LastError();
        return false;
    }
    std::vector<std::shared_ptr<Position>> written;
    for (const auto &position : Positions)
        if (symbol.isEmpty() || position->Symbol == symbol)
            written.push_back(position);
    return insertRows(db, RecordTable::Positions, written, PutPosition, RecId, error);
}

bool Portfolio::Save(bool)
{
    DBConnection *db = connection();
    if (!db)
        return false;
    const WaitCursor wait;
    const QString notDone = m_storedName.NotSaved(QStringLiteral("portfolio"), m_name);
    const bool fresh = RecId == 0;
    QString error;
    bool shown = false;
    {
        // A portfolio of many thousand records is written as one large write, which goes to
        // the disk once (about a hundred bytes a row, with its index entries).
        constexpr qint64 RowBytes = 100;
        const DBConnection::LargeWrite large(
            *db, RowBytes * (qint64(Transactions.Count()) + qint64(Positions.Count())));
        DBConnection::Transaction transaction(*db);
        if (!transaction.Begun(notDone))
            return false;
        // Registered once the row is known to be there: a portfolio whose row is gone stays
        // clean.
        bool saved = saveRow(*db, error);
        if (saved)
            db->UndoOnRollback([self = QPointer<Portfolio>(this), dirty = m_dirty] {
                if (self)
                    self->m_dirty = dirty;
            });
        saved = saved && (!(TransactionsLoaded || fresh) || saveTransactions(*db, {}, error)) &&
                (!(m_positionsHeld || fresh) || savePositions(*db, {}, error));
        if (saved && UserProperties) {
            saved =
                SaveUserPropertyValues(QStringLiteral("Portfolio"), RecId, UserProperties.get());
            shown = !saved;
        }
        if (saved && transaction.Commit()) {
            m_dirty = false;
            m_storedName.Written(*db, *this);
            return true;
        }
    }
    if (!shown)
        MsgBoxShow(WriteFailure(*db, error, notDone), NotDoneStyle(*db, MsgBox::Critical));
    return false;
}

bool Portfolio::SaveTransactions(const QString &symbol)
{
    // Only a complete set may replace the stored one.
    if (!KORVALE_CHECK_X(TransactionsLoaded && RecId != 0,
                         "the transactions of a portfolio are saved once they have been read"))
        return false;
    DBConnection *db = connection();
    if (!db)
        return false;
    const QString notDone =
        QStringLiteral("The transactions of the portfolio %1 were not saved").arg(m_name);
    QString error;
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notDone))
        return false;
    if (saveTransactions(*db, symbol, error) && transaction.Commit())
        return true;
    MsgBoxShow(WriteFailure(*db, error, notDone), MsgBox::Exclamation);
    return false;
}

bool Portfolio::SavePositions(const QString &symbol)
{
    DBConnection *db = connection();
    if (!db)
        return false;
    const QString notDone =
        QStringLiteral("The positions of the portfolio %1 were not saved").arg(m_name);
    QString error;
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notDone))
        return false;
    if (savePositions(*db, symbol, error) && transaction.Commit())
        return true;
    MsgBoxShow(WriteFailure(*db, error, notDone), MsgBox::Exclamation);
    return false;
}

bool Portfolio::ReplaceRecords(const QString &symbol, const RecordList<Transaction> &transactions,
                               const RecordList<Position> &positions)
{
    DBConnection *db = connection();
    if (!db)
        return false;
    const QString notDone =
        QStringLiteral("The trades of %1 were not stored in the portfolio %2").arg(symbol, m_name);
    QString error;
    {
        DBConnection::Transaction transaction(*db);
        if (!transaction.Begun(notDone))
            return false;
        if (deleteSymbolRows(*db, "Transaction", RecId, symbol, error) &&
            deleteSymbolRows(*db, "Position", RecId, symbol, error) &&
            insertRows(*db, RecordTable::Transactions, transactions, PutTransaction, RecId,
                       error) &&
            insertRows(*db, RecordTable::Positions, positions, PutPosition, RecId, error)) {
            // Held as stored; a transaction of the caller's that rolls back puts the records
            // back as they were.
            UndoOnRollback(*db);
            forgetSymbol(symbol);
            for (const auto &t : transactions)
                AppendTransaction(t);
            for (const auto &p : positions)
                AppendPosition(p);
            if (transaction.Commit())
                return true;
        }
    }
    MsgBoxShow(WriteFailure(*db, error, notDone), MsgBox::Exclamation);
    return false;
}

bool Portfolio::Delete()
{
    DBConnection *db = connection();
    if (!db)
        return false;
    const QString notDone = QStringLiteral("The portfolio %1 was not deleted").arg(m_name);
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notDone))
        return false;
    const SqlParams id = {RecId};
    if (db->ExecuteSQL(QStringLiteral("DELETE FROM \"Transaction\" WHERE \"PortfolioId\" = ?"),
                       id) == 0 &&
        db->ExecuteSQL(QStringLiteral("DELETE FROM \"Position\" WHERE \"PortfolioId\" = ?"), id) ==
            0 &&
        db->ExecuteSQL(QStringLiteral("DELETE FROM \"Portfolio\" WHERE \"Id\" = ?"), id) == 0 &&
        DeleteUserPropertyValues(*db, QStringLiteral("Portfolio"), RecId) && transaction.Commit())
        return true;
    TellNotDone(*db, notDone, MsgBox::Exclamation);
    return false;
}

bool Portfolio::Clear(const QString &symbol)
{
    DBConnection *db = connection();
    if (!db)
        return false;
    const QString notDone =
        symbol.isEmpty()
            ? QStringLiteral("The transactions of the portfolio %1 were not deleted").arg(m_name)
            : QStringLiteral("The transactions of %1 in the portfolio %2 were not deleted")
                  .arg(symbol, m_name);
    QString error;
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notDone))
        return false;
    bool cleared = true;
    if (symbol.isEmpty()) {
        for (const char *table : {"Transaction", "Position"})
            cleared = cleared && db->ExecuteSQL(QStringLiteral("DELETE FROM \"%1\" WHERE "
                                                               "\"PortfolioId\" = ?")
                                                    .arg(QLatin1String(table)),
                                                {RecId}) == 0;
    } else {
        // The rows the symbol's records were read from or saved to.
        const auto deleteRows = [&](const char *table, const auto &records) {
            RowStatement remove(
                *db,
                QStringLiteral("DELETE FROM \"%1\" WHERE \"Id\" = ?").arg(QLatin1String(table)));
            for (const auto &record : records)
                if (record->Symbol == symbol && record->RecId != 0) {
                    remove.Integer(record->RecId);
                    if (!remove.Run()) {
                        error = remove.LastError();
                        return false;
                    }
                }
            return true;
        };
        cleared = deleteRows("Transaction", Transactions) && deleteRows("Position", Positions);
    }
    if (cleared) {
        // Taken out as the rows go; a transaction of the caller's that rolls back puts them
        // back.
        UndoOnRollback(*db);
        if (symbol.isEmpty()) {
            Transactions.Clear();
            Positions.Clear();
        } else {
            forgetSymbol(symbol);
        }
        if (transaction.Commit())
            return true;
    }
    MsgBoxShow(WriteFailure(*db, error, notDone), MsgBox::Exclamation);
    return false;
}

void Portfolio::UndoOnRollback(DBConnection &db)
{
    db.UndoOnRollback([self = QPointer<Portfolio>(this),
                       transactions = std::vector(Transactions.begin(), Transactions.end()),
                       positions = std::vector(Positions.begin(), Positions.end()),
                       loaded = TransactionsLoaded, held = m_positionsHeld, dirty = m_dirty] {
        if (!self)
            return;
        self->Transactions.Assign(transactions);
        self->Positions.Assign(positions);
        self->TransactionsLoaded = loaded;
        self->m_positionsHeld = held;
        self->m_dirty = dirty;
    });
}

void Portfolio::forgetSymbol(const QString &symbol)
{
    const auto ofSymbol = [&](const auto &record) { return record.Symbol == symbol; };
    Transactions.RemoveIf(ofSymbol);
    Positions.RemoveIf(ofSymbol);
}

} // namespace korvale
