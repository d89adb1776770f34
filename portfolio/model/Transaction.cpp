#include "portfolio/model/Transaction.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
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

bool Transaction::Save()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    const bool stored = RecId != 0;
    RowStatement row(*db, stored ? UpdateTransactionSql() : InsertTransactionSql());
    PutTransaction(row, *this, PortfolioId);
    if (stored) {
        row.Integer(RecId);
        if (!row.Run(true)) {
            MsgBoxShow(row.LastError());
            return false;
        }
    } else {
        const auto id = row.Insert();
        if (!id) {
            MsgBoxShow(row.LastError());
            return false;
        }
        RecId = qint32(*id);
    }
    m_dirty = false;
    return true;
}

bool Transaction::Delete()
{
    return DeleteRecordRow("Transaction", RecId);
}

} // namespace korvale
