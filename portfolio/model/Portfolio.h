#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/RecordList.h"
#include "portfolio/model/Transaction.h"

#include <QDate>
#include <memory>

namespace korvale {

class DBConnection;

// A named account of the current user (a row of table "Portfolio") with its transactions and
// the positions derived from them (rows of "Transaction" and "Position" by PortfolioId).
// Within a symbol Transactions are in date order and Positions in entry-date order: the
// recalculation relies on both, and InsertTransaction keeps the first.
//
// Transactions are read on demand (ReadTransactions, which sets TransactionsLoaded); the
// stored transactions of a portfolio are only replaced by a complete set, so the
// transactions are saved only once they have been read. Positions are derived data, saved
// only when they were read or rebuilt in this run. Saves run in one database transaction:
// a failure leaves the stored rows as they were and the portfolio dirty.
//
// Callers refuse to clear, back-test into or delete a Protected portfolio; the class itself
// does not check it.
class Portfolio : public ExplorerObject,
                  public TablePropertySheet<Portfolio>,
                  public std::enable_shared_from_this<Portfolio>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(qint32 UserId MEMBER UserId)
    Q_PROPERTY(bool Protected MEMBER Protected)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(qint32 SummaryType MEMBER SummaryType)
    Q_PROPERTY(qint32 SummaryMethod MEMBER SummaryMethod)
    Q_PROPERTY(bool TransactionsLoaded MEMBER TransactionsLoaded)
    Q_PROPERTY(bool PositionsDirty MEMBER PositionsDirty)
    Q_PROPERTY(QDate StartingDate MEMBER StartingDate)
    Q_PROPERTY(QDate CurrentDate MEMBER CurrentDate)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(int TransactionCount READ TransactionCount)
    Q_PROPERTY(int PositionCount READ PositionCount)

public:
    Portfolio();
    ~Portfolio() override;

    qint32 RecId = 0;
    // The owner as read or made; Save writes the current user's id.
    qint32 UserId = 0;
    RecordList<Transaction> Transactions{QStringLiteral("Transaction")};
    RecordList<Position> Positions{QStringLiteral("Position")};
    // This portfolio's copies of the user's definitions of Portfolio properties, with its own
    // values; null until its property sheet is first built.
    PropertyItemsPtr UserProperties;
    QDate StartingDate;
    QDate CurrentDate;
    bool TransactionsLoaded = false;
    // Set: the portfolio window recalculates the positions when it is given the portfolio.
    bool PositionsDirty = false;
    bool Protected = false;
    QString Tag;
    // 0 adjusted prices, 1 actual prices: the basis positions are valued in.
    qint32 SummaryType = 0;
    // 0 average performance, 1 weighted performance.
    qint32 SummaryMethod = 0;

    QString ImageKey() const override { return QStringLiteral("Portfolio"); }
    QString Class() const override { return QStringLiteral("KRLA.Portfolio.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    QString Description() const override { return m_description; }
    void SetDescription(const QString &text) { m_description = text; }
    // Renames the portfolio. A name that files a portfolio of the application's Portfolios
    // (this one's own name included) is refused with "Name is already in use." and the old
    // name kept; otherwise the portfolio is filed there again under its new name, in its
    // place.
    void SetName(const QString &name);
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    // Positions was read or rebuilt in this run: it is the complete set.
    bool PositionsHeld() const { return m_positionsHeld; }
    int TransactionCount() const { return Transactions.Count(); }
    int PositionCount() const { return Positions.Count(); }

    // The property sheet (PortfolioSheet.cpp): Name, Description, Protected, SummaryMethod,
    // SummaryType and Tag, then the user's own properties of class "Portfolio" with this
    // portfolio's values (a name taken already is reported and left out). A change marks the
    // portfolio changed and saves it; a value that can't be applied is reported, and the
    // portfolio is then neither marked nor saved. A change that could not be saved (the save
    // said why) is undone: the former value, its place among the Portfolios for a name, and
    // Dirty as it was. SetProperties applies each item, then clears Dirty.

    // ---- Storage (PortfolioStore.cpp) ----
    // Reads the transactions, in symbol and date order, each with its day's price, keyed
    // "Transaction1", "Transaction2", ... in read order; sets TransactionsLoaded. Returns the
    // warning that a Buy or Sell has no price on its day, else empty text; on a failed query
    // (reported) the transactions stay as they were and the result is empty.
    Q_INVOKABLE QString ReadTransactions();
    // Reads the stored positions in symbol and entry-date order, keyed "Position1", ...
    Q_INVOKABLE QString ReadPositions();
    // Writes the portfolio's row (a new one takes the Id of its row), its transactions when
    // they were read (or the portfolio is new), its positions when they were read or rebuilt
    // (or it is new) and its custom property values, in one database transaction; Dirty is
    // then false. False, with the reason shown, when nothing was stored ("The portfolio Growth
    // was not saved" when another program kept the database past the wait, "... was not
    // renamed" for a new name: Growth is the stored one; "The row of portfolio Growth no longer
    // exists; the portfolio was not saved." when another program deleted it, whose changes are
    // then given up: Dirty is cleared); the portfolio and its records are then as they were. The
    // argument is accepted for scripts and has no effect.
    Q_INVOKABLE bool Save(bool recordOnly = false);
    // Stores the new and dirty transactions (of the symbol, when one is given) and deletes
    // the stored transactions of the portfolio, of every symbol, that Transactions no longer
    // holds; refused (false) while the transactions have not been read. A failure is shown
    // ("The transactions of the portfolio Growth were not saved").
    Q_INVOKABLE bool SaveTransactions(const QString &symbol = {});
    // Replaces the stored positions (of the symbol, when one is given) by those of Positions,
    // which take the Ids of their new rows. A failure is shown ("The positions of the
    // portfolio Growth were not saved").
    Q_INVOKABLE bool SavePositions(const QString &symbol = {});
    // Replaces the symbol's transactions and positions, held and stored, by these records
    // (a back-test's) in one database transaction: every stored row of the portfolio whose
    // symbol is spelt exactly as given is deleted, and the records are written as new rows in
    // their order. Then the held records spelt as given leave Transactions and Positions and
    // these are appended under the next free keys. Rows of other symbols, and of the symbol
    // spelt in other letters, are left alone. False, with the reason shown ("The trades of IBM
    // were not stored in the portfolio Growth"), when it failed: the stored rows and the held
    // records are then as they were, also when a database transaction of the caller's that
    // it joined rolls back afterwards.
    bool ReplaceRecords(const QString &symbol, const RecordList<Transaction> &transactions,
                        const RecordList<Position> &positions);
    // Deletes every row of the portfolio: its transactions, positions, row and custom values.
    // The object and its entry in Portfolios are left to the caller. False, with the reason
    // shown ("The portfolio Growth was not deleted"), when nothing was deleted.
    Q_INVOKABLE bool Delete();
    // Deletes the transactions and positions of the symbol (by the rows they were read from
    // or saved to), or every one of the portfolio when no symbol is given, and takes them out
    // of Transactions and Positions. Dirty and TransactionsLoaded are left to the caller.
    // False, with the reason shown ("The transactions of IBM in the portfolio Growth were not
    // deleted"), when nothing was deleted; the records are then as they were, also when a
    // database transaction of the caller's that it joined rolls back afterwards.
    Q_INVOKABLE bool Clear(const QString &symbol = {});
    // Inside a database transaction: what the portfolio holds now (its records in their
    // order, Dirty, whether its transactions and positions were read) comes back if the
    // outermost transaction rolls back. A command that changes the records before its
    // statements commit calls it first.
    void UndoOnRollback(DBConnection &db);

    // ---- Recalculation (PortfolioRecalc.cpp) ----
    // Rebuilds the positions of the symbol from its transactions, or all of them for an
    // empty symbol, then values the open positions (PriceOpenedPositions). Raises
    // TransactionProcessed for each transaction replayed, except a Dividend, Expense or
    // StockSplit spread over open positions. Saves nothing and leaves Dirty as it is. The
    // result names the transactions that changed nothing although they carry units (a
    // Dividend, Expense or StockSplit with units and no open position, a trade without
    // units); empty when there were none.
    Q_INVOKABLE QString RecalcPositions(const QString &symbol = {});
    // Places the transaction among its symbol's at its date, after those of the same date
    // (a new symbol's at the end), giving it the next key when it has none, and sets Dirty.
    // False, with the reason shown, when its key is already taken.
    bool InsertTransaction(const std::shared_ptr<Transaction> &transaction);
    // Inserts the transactions, each where InsertTransaction would put it after those before
    // it, in time that grows with their number (an import of a million lines). False, with
    // the reason shown and nothing inserted, when a key is taken or given twice.
    bool InsertTransactions(const std::vector<std::shared_ptr<Transaction>> &transactions);
    // The position from 1 before which InsertTransaction would place a transaction of the
    // symbol and date; 0 when it would go at the end.
    Q_INVOKABLE int InsertionIndex(const QString &symbol, const QDate &date) const;
    // The number of positions after which a new position of the symbol entered on the date
    // goes: before the symbol's first position entered later, else at the end.
    Q_INVOKABLE int PositionInsertIdx(const QString &symbol, const QDate &date) const;
    // The units of the symbol's open positions, long and short alike.
    Q_INVOKABLE float openunits(const QString &symbol) const;
    // Appends a record made elsewhere (the back-test's trades) under the next free key; a
    // transaction takes the portfolio's RecId as its PortfolioId.
    void AppendTransaction(const std::shared_ptr<Transaction> &transaction);
    void AppendPosition(const std::shared_ptr<Position> &position);

    // ---- Valuation and trade proposal (PortfolioValuation.cpp) ----
    // Values every open position at its symbol's last close from the follow list: ExitPrice
    // becomes the close and Profit what closing there would give. Positions of symbols not
    // followed keep both. Saves nothing.
    Q_INVOKABLE void PriceOpenedPositions();
    // The net units of the symbol held at the end of the date: positive long, negative
    // short, 0 flat.
    Q_INVOKABLE float OpenPosition(const QString &symbol, const QDate &date) const;
    // The trade proposed at a bar of the symbol: a Sell of the units held long, a Buy of the
    // units held short, else a Buy of `amount` worth (no units when the price is 0). Its price
    // is the bar's close on the basis the portfolio is valued in (SummaryType: 1 the actual
    // close, else the adjusted close), its fees `fees`.
    std::shared_ptr<Transaction> ProposeTrade(const QString &symbol, const Price &bar, float amount,
                                              float fees) const;

signals:
    // Raised by RecalcPositions with each transaction replayed.
    void TransactionProcessed(const korvale::Transaction &transaction);
    // Said by whoever replaced the records of the symbol (of every symbol: empty), once the
    // replacement is done: the chart's trade markers and the portfolio window follow.
    void RecordsReplaced(const QString &symbol);

private:
    const PropertyTable<Portfolio> &Properties() const override;
    // The statements of the saves, inside the caller's database transaction; false with the
    // database's reason in `error` (saveRow: a row that is gone clears Dirty).
    bool saveRow(DBConnection &db, QString &error);
    bool saveTransactions(DBConnection &db, const QString &symbol, QString &error);
    bool savePositions(DBConnection &db, const QString &symbol, QString &error);
    // Inserts the records without a row and updates those with one (a row deleted meanwhile
    // is not written again); each takes its row's Id and the portfolio's, and is clean.
    bool writeTransactions(DBConnection &db,
                           const std::vector<std::shared_ptr<Transaction>> &written,
                           QString &error);
    // Takes the held transactions and positions of the symbol, spelt as given, out of
    // Transactions and Positions.
    void forgetSymbol(const QString &symbol);

    QString m_name;
    StoredName m_storedName;
    QString m_description;
    bool m_dirty = false;
    // The positions were read or rebuilt in this run: Positions is the complete set.
    bool m_positionsHeld = false;
};

} // namespace korvale
