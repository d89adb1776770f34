#pragma once

#include "market/Price.h"

#include <QDate>
#include <QString>

namespace korvale {

// The type codes of a transaction.
namespace TransType {
constexpr qint32 Buy = 0;
constexpr qint32 Sell = 1;
constexpr qint32 Dividend = 2;
constexpr qint32 Expense = 3;
constexpr qint32 StockSplit = 4;
} // namespace TransType

// The word of a type code ("Buy", "Sell", "Dividend", "Expense", "StockSplit"); empty text for
// any other code.
QString TransactionTypeName(qint32 transType);

// One dated event of a portfolio: a buy, sell, dividend, expense or stock split of one symbol,
// a row of table "Transaction". The amounts by type:
//   Buy        Units bought, TransPrice per unit, TransFees commission,
//              TransTotal -(Units * TransPrice + TransFees)
//   Sell       Units sold, TransPrice, TransFees commission, TransTotal Units * TransPrice - fees
//   Dividend   Units 0, TransFees minus the dividend, TransTotal the dividend
//   Expense    Units 0, TransFees the expense, TransTotal minus the expense
//   StockSplit Units the split adds to the holding, TransPrice and TransFees 0
// TransPrice is always the price actually traded (not adjusted); TransTotal is shown and
// stored, never used to derive positions.
class Transaction
{
public:
    // "Transaction" followed by a number: the key in its portfolio's Transactions. Never stored.
    QString Key;
    // The row's Id; 0 while the transaction has never been stored.
    qint32 RecId = 0;
    qint32 PortfolioId = 0;
    QString Symbol;
    QDate TransDate;
    float Units = 0;
    qint32 TransType = korvale::TransType::Buy;
    float TransPrice = 0;
    float TransFees = 0;
    float TransTotal = 0;
    QString TransCategory;
    QString Memo;
    // The symbol's bar on TransDate, filled when the portfolio reads its transactions; all 0
    // when there is no such bar or the transaction was made in memory.
    Price PeriodPrice;
    // Free for callers; never stored.
    QString Tag;
    // The trade marker of the transaction is selected on the chart; never stored.
    bool Selected = false;

    QString Name() const { return Key; }
    static QString Class() { return QStringLiteral("KRLA.Transaction.1"); }
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // How messages name the transaction: its symbol and date ("IBM on 3/5/2024").
    QString Title() const;

    // Stores the row: a new transaction is inserted with every column and takes the Id of the
    // new row, a stored one is updated by its Id. True when stored (Dirty is then false);
    // otherwise the reason is shown ("The transaction of IBM on 3/5/2024 was not saved" when
    // another program kept the database past the wait), nothing is stored and the
    // transaction keeps RecId and Dirty.
    bool Save();
    // Deletes the row of a stored transaction; nothing for RecId 0. False, with the reason
    // shown ("... was not deleted"), when the row could not be deleted. The object stays as it
    // is.
    bool Delete();

private:
    bool m_dirty = false;
};

} // namespace korvale
