#pragma once

#include "portfolio/model/Transaction.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace korvale {

class Portfolio;

// The texts of the transaction entry window's boxes and its selected type: what the window
// shows and what Okay posts. Kept apart from the window so that the arithmetic and the posting
// rules are tested without it.
struct TransactionBoxes
{
    QString Date;
    qint32 Type = TransType::Buy;
    QString Symbol;
    QString Units;
    QString Price;
    // "Fees/Other": a trade's fees, or the amount of a dividend or an expense.
    QString Fees;
    QString Total;
    QString Category;
    QString Memo;
};

// Which of the boxes a type shows: Buy and Sell all of them; a StockSplit its units only (no
// price, fees or total); a Dividend, an Expense (and any other code) the amount in Fees/Other
// and the total.
struct TransactionBoxesShown
{
    bool Units = true;
    bool Price = true;
    bool Fees = true;
    bool Total = true;
};
TransactionBoxesShown BoxesShownFor(qint32 type);

// The boxes filled from a transaction: numbers and the date as the locale writes them, a
// dividend's (negative) fees shown as the positive amount.
TransactionBoxes BoxesOf(const Transaction &transaction);

// The outcome of a recalculation of the Total box: the box's new text, or the description of
// the conversion that failed, naming the box and the form it takes (the box then keeps its
// text).
struct TotalCalculation
{
    std::optional<QString> Total;
    QString Error;
};
// Buy: units x price + fees; Sell: units x price - fees (in double, rounded to a single);
// Dividend and Expense: the Fees/Other amount; each written "#,##0.00". StockSplit: "0".
TotalCalculation CalculateTotal(const TransactionBoxes &boxes);

// Copies the boxes onto the transaction by its type's posting rules:
//   Buy        Units, TransPrice, TransFees from the boxes, TransTotal minus the total
//   Sell       as Buy, TransTotal the total
//   Dividend   Units 0, TransTotal the total, TransFees minus it (the price stays)
//   Expense    Units 0, TransTotal minus the total, TransFees the total
//   StockSplit Units from the box, TransPrice 0, TransFees 0 (the total stays)
// with the symbol, date, type and memo (and for all but Buy and Sell the category). Nothing
// changes when a box does not convert: the result is then the conversion's description with
// the box's label and the form it takes ("Type mismatch: Date must be a date written …").
std::optional<QString> ApplyBoxes(const TransactionBoxes &boxes, qint32 portfolioId,
                                  Transaction &transaction);

// The categories the portfolio's stored transactions carry, each once, in the order read;
// empty without a database.
QStringList TransactionCategories(qint32 portfolioId);

// Posts an entered transaction to its portfolio, in one database transaction: takes it out of
// the portfolio's transactions (an edit), places it again in symbol and date order, stores its
// row, rebuilds the positions of its symbol, and of `before`'s symbol when an edit changed it,
// and saves every position of the portfolio. When any of it can't be stored (the reason is
// shown: "The transaction of IBM on 3/5/2024 was not saved" when another program kept the
// database past the wait) the transaction (to the fields of `before`, those it had before
// the entry), its place, the portfolio's records and its changed flag are put back as they
// were, nothing is stored, and the result is false.
bool PostTransaction(Portfolio &portfolio, const std::shared_ptr<Transaction> &transaction,
                     const Transaction &before);

} // namespace korvale
