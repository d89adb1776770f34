/*
 * Turns the texts of the transaction entry boxes into a stored transaction and back. BoxesOf fills
 * the boxes, CalculateTotal derives the total while the person types, and ApplyBoxes writes the
 * checked boxes onto a transaction held in memory. PostTransaction then stores that transaction
 * and the positions that follow from it, so ApplyBoxes has to succeed before it is called. Text is
 * converted through one helper, which keeps the first failure as the message to show.
 */
#include "portfolio/formlogic/TransactionEntry.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"
#include "platform/ValueForm.h"
#include "portfolio/model/Portfolio.h"

#include <QSqlQuery>
#include <QVariant>

namespace korvale {

namespace {

// A box's number, or in `error` the conversion's description naming the box (its label) and
// the form it takes.
std::optional<double> number(const QString &text, const QString &box, QString &error)
{
    const QVariant value(text);
    const std::optional<double> result = vb::ToDouble(value);
    // Only the first refusal is kept, so a caller can convert several boxes in a row and test
    // `error` once at the end.
    if (!result && error.isEmpty())
        error = RefusedValueMessage(vb::ConversionError(value), box, ValueForm::Number);
    return result;
}

const QString UnitsBox = QStringLiteral("Units");
const QString PriceBox = QStringLiteral("Price");
const QString FeesBox = QStringLiteral("Fees/Other");
const QString TotalBox = QStringLiteral("Total");

bool trades(qint32 type)
{
    return type == TransType::Buy || type == TransType::Sell;
}

} // namespace

TransactionBoxesShown BoxesShownFor(qint32 type)
{
    // The empty braces take the struct's defaults, which show all four boxes.
    if (trades(type))
        return {};
    if (type == TransType::StockSplit)
        return {.Units = true, .Price = false, .Fees = false, .Total = false};
    return {.Units = false, .Price = false, .Fees = true, .Total = true};
}

TransactionBoxes BoxesOf(const Transaction &t)
{
    // Total is left empty here; CalculateTotal supplies its text from the other boxes.
    TransactionBoxes boxes;
    boxes.Date = vb::CStr(t.TransDate);
    boxes.Type = t.TransType;
    boxes.Symbol = t.Symbol;
    boxes.Units = vb::CStr(t.Units);
    boxes.Price = vb::CStr(t.TransPrice);
    // ApplyBoxes stores a dividend's fees as minus its total, so the sign is turned back: a
    // dividend of 25 is stored with fees of -25 and shown as 25.
    boxes.Fees = vb::CStr(t.TransType == TransType::Dividend ? -t.TransFees : t.TransFees);
    boxes.Category = t.TransCategory;
    boxes.Memo = t.Memo;
    return boxes;
}

TotalCalculation CalculateTotal(const TransactionBoxes &boxes)
{
    if (boxes.Type == TransType::StockSplit)
        return {QStringLiteral("0"), {}};
    QString error;
    std::optional<double> total;
    // 100 units at 12.5 with fees of 9.95 give 1,259.95 for a Buy and 1,240.05 for a Sell.
    if (trades(boxes.Type)) {
        const auto units = number(boxes.Units, UnitsBox, error);
        const auto price = number(boxes.Price, PriceBox, error);
        const auto fees = number(boxes.Fees, FeesBox, error);
        if (units && price && fees) {
            const double gross = *units * *price;
            total = float(boxes.Type == TransType::Buy ? gross + *fees : gross - *fees);
        }
    } else if (const auto amount = number(boxes.Fees, FeesBox, error)) {
        total = float(*amount);
    }
    if (!total)
        return {std::nullopt, error};
    return {vb::Format(*total, QStringLiteral("#,##0.00")), {}};
}

std::optional<QString> ApplyBoxes(const TransactionBoxes &boxes, qint32 portfolioId,
                                  Transaction &transaction)
{
    // The work is done on a copy that replaces the caller's transaction only at the end, so a
    // refused box leaves no half-applied fields.
    Transaction t = transaction;
    t.Symbol = boxes.Symbol;
    t.PortfolioId = portfolioId;
    try {
        t.TransDate = vb::CDate(QVariant(boxes.Date));
    } catch (const Error &error) {
        return RefusedValueMessage(error.Description, QStringLiteral("Date"), ValueForm::Date);
    }
    t.TransType = boxes.Type;
    QString error;
    const auto single = [&error](const QString &text, const QString &box) {
        // The 0 for a refused text is only a filler: `error` is then set, and the copy is dropped
        // before it reaches the caller.
        return float(number(text, box, error).value_or(0));
    };
    switch (t.TransType) {
    case TransType::Buy:
    case TransType::Sell: {
        t.Units = single(boxes.Units, UnitsBox);
        t.TransPrice = single(boxes.Price, PriceBox);
        t.TransFees = single(boxes.Fees, FeesBox);
        const double total = number(boxes.Total, TotalBox, error).value_or(0);
        // Money paid out is negative: a Buy with a total of 1,259.95 is stored as -1259.95, a Sell
        // keeps its total positive.
        t.TransTotal = t.TransType == TransType::Buy ? float(-total) : float(total);
        break;
    }
    case TransType::Dividend:
        t.Units = 0;
        t.TransTotal = single(boxes.Total, TotalBox);
        t.TransFees = -t.TransTotal;
        t.TransCategory = boxes.Category;
        break;
    case TransType::Expense:
        t.Units = 0;
        t.TransTotal = float(-number(boxes.Total, TotalBox, error).value_or(0));
        t.TransFees = single(boxes.Total, TotalBox);
        t.TransCategory = boxes.Category;
        break;
    case TransType::StockSplit:
        t.Units = single(boxes.Units, UnitsBox);
        t.TransPrice = 0;
        t.TransFees = 0;
        t.TransCategory = boxes.Category;
        break;
    default:
        t.TransCategory = boxes.Category;
        break;
    }
    if (!error.isEmpty())
        return error;
    t.Memo = boxes.Memo;
    transaction = t;
    return std::nullopt;
}

QStringList TransactionCategories(qint32 portfolioId)
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return {};
    // A NULL category fails the comparison with '' as well, so it is left out like an empty one.
    std::optional<QSqlQuery> rows = db->GetRecordset(
        QStringLiteral("SELECT DISTINCT \"TransCategory\" FROM \"Transaction\" WHERE "
                       "\"PortfolioId\" = ? AND \"TransCategory\" <> ''"),
        {portfolioId});
    QStringList categories;
    if (!rows)
        return categories;
    const StoredRow row(*rows);
    while (rows->next())
        categories << row[QStringLiteral("TransCategory")].toString();
    return categories;
}

bool PostTransaction(Portfolio &portfolio, const std::shared_ptr<Transaction> &transaction,
                     const Transaction &before)
{
    // The connection is used without a test, so the caller needs an open main connection.
    DBConnection &db = *G().MainConnection;
    const QString notDone =
        QStringLiteral("The transaction of %1 was not saved").arg(transaction->Title());
    // The transaction as it was, and the portfolio as it is, come back unless all is stored.
    const auto restore = [transaction, before] { *transaction = before; };
    DBConnection::Transaction posting(db);
    if (!posting.Begun(notDone)) {
        // The undo steps are not registered yet at this point, so the fields are put back by hand.
        restore();
        return false;
    }
    db.UndoOnRollback(restore);
    // Registered before the lists are read or changed, so that a rollback returns to the state
    // before this posting.
    portfolio.UndoOnRollback(db);
    // Positions rebuilt from a partial list would replace the stored ones.
    if (!portfolio.TransactionsLoaded) {
        portfolio.ReadTransactions();
        portfolio.ReadPositions();
    }
    // Places count from 1, and 0 means not in the list; an empty key marks a transaction that has
    // not been stored yet.
    const int formerPlace =
        transaction->Key.isEmpty() ? 0 : portfolio.Transactions.IndexOf(transaction->Key);
    // The old place goes before the insertion, since an edited date or symbol can move the
    // transaction elsewhere in the order.
    if (formerPlace > 0)
        portfolio.Transactions.Remove(formerPlace);
    transaction->SetDirty(true);
    if (!portfolio.InsertTransaction(transaction) || !transaction->Save())
        return false;
    portfolio.RecalcPositions(transaction->Symbol);
    // An edit from AAA to BBB changes the holdings of both symbols, so AAA is rebuilt without the
    // trade after BBB is rebuilt with it.
    if (formerPlace > 0 && !before.Symbol.isEmpty() && before.Symbol != transaction->Symbol)
        portfolio.RecalcPositions(before.Symbol);
    if (!portfolio.SavePositions())
        return false;
    return posting.Committed(notDone);
}

} // namespace korvale
