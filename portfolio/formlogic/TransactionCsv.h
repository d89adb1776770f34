#pragma once

#include "portfolio/model/Transaction.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace korvale {

// The transactions of a comma-separated file, one per line after the header line. A line
// holds Symbol, Date, Action, Price, Units, Fees/Other, Amount, Memo and an Id (not read);
// a file whose header begins with "SortValue" and has ten fields (what the portfolio
// window's Export writes from its Transactions tab) has that sort value before them. The
// values are taken as they stand, signs included; an empty number is 0. A quoted field may
// hold commas, line ends and doubled quotes; an unquoted date may stand between number signs
// (#2024-01-02#). The action is "Buy", "Sell", "Dividend", "Expense", or "Split" or
// "StockSplit" for a split, letter case included.
//
// The file is taken whole or not at all: a line with too few or too many fields, an unknown
// action, a date or number that does not read, a number beyond single precision, or a
// symbol holding the replacement character (bytes that were not UTF-8) refuses it, and
// Error names the line and the field.
struct TransactionCsv
{
    std::vector<std::shared_ptr<Transaction>> Transactions;
    QString Error;
};
TransactionCsv ReadTransactionCsv(const QString &text);

} // namespace korvale
