/*
 * Writes one transaction to its database row, removes that row, and builds the texts that name a
 * transaction to the user. Save chooses between insert and update by RecId, and both ways share
 * one binding of the columns. A failed write is shown in a message box here, so the caller has
 * only the bool to act on.
 */
#include "portfolio/model/Transaction.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "portfolio/model/RecordRows.h"

namespace korvale {

QString TransactionTypeName(qint32 transType)
{
    switch (transType) {
    case TransType::Buy:
        return QStringLiteral("Buy");
    case TransType::Sell:
        return QStringLiteral("Sell");
    case TransType::Dividend:
        return QStringLiteral("Dividend");
    case TransType::Expense:
        return QStringLiteral("Expense");
    case TransType::StockSplit:
        return QStringLiteral("StockSplit");
    default:
        return {};
    }
}

QString Transaction::Title() const
{
    return Symbol + QStringLiteral(" on ") + vb::CStr(TransDate);
}

bool Transaction::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    const QString notDone = QStringLiteral("The transaction of %1 was not saved").arg(Title());
    const bool stored = RecId != 0;
    RowStatement row(*db, stored ? UpdateTransactionSql() : InsertTransactionSql());
    PutTransaction(row, *this, PortfolioId);
    if (stored) {
        // The Id goes in after the columns that PutTransaction has put, because only the update
        // needs it to find its row.
        row.Integer(RecId);
        if (!row.Run(true)) {
            MsgBoxShow(WriteFailure(*db, row.LastError(), notDone),
                       NotDoneStyle(*db, MsgBox::OKOnly));
            return false;
        }
    } else {
        const auto id = row.Insert();
        if (!id) {
            MsgBoxShow(WriteFailure(*db, row.LastError(), notDone),
                       NotDoneStyle(*db, MsgBox::OKOnly));
            return false;
        }
        // From here on the object counts as stored: with RecId left at 0 the next Save would
        // insert a second row.
        RecId = qint32(*id);
    }
    // Both failure branches return before this, so a refused write leaves the transaction marked
    // as changed.
    m_dirty = false;
    return true;
}

bool Transaction::Delete()
{
    return DeleteRecordRow("Transaction", RecId,
                           QStringLiteral("The transaction of %1 was not deleted").arg(Title()));
}

} // namespace korvale
