#pragma once

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvale {

class Position;
class Transaction;

// How a column of the portfolio window's lists sorts: on its own texts, or on the sort text
// of its cells written into the hidden first column.
enum class SortKind
{
    Text,
    Date,
    Number,
    // A number shown with a trailing percent sign.
    Percent,
};

struct PortfolioColumn
{
    QString Key;
    QString Caption;
    bool RightAligned = false;
    // In twips; 0 for a column that is never seen.
    float Width = 0;
    SortKind Sort = SortKind::Number;
};

// The columns of the positions list and of the transactions list, the hidden "SortValue"
// first (it holds the sort text of each row) and, in the transactions list, the hidden "Id".
const std::vector<PortfolioColumn> &PositionListColumns();
const std::vector<PortfolioColumn> &TransactionListColumns();

// The texts of a position's row, one per column of PositionListColumns: the first is the entry
// date as a day number. Open positions count their days held to `today`. A cell that can't be
// computed (a price per unit of 0 units, a return on a cost of 0) is empty. PositionCell is
// the text of one column alone; empty past the last.
QStringList PositionCells(const Position &position, const QDate &today);
QString PositionCell(const Position &position, const QDate &today, int column);
// The texts of a transaction's row, one per column of TransactionListColumns; TransactionCell
// is the text of one column alone.
QStringList TransactionCells(const Transaction &transaction);
QString TransactionCell(const Transaction &transaction, int column);

// The text a cell sorts by when its column does not sort on its own texts: a date as its day
// number, a number (a percent without its sign) as 1073741823 + 1000 x the value in at least
// nine digits, so that texts compare in numeric order; an empty cell counts as 0. Nullopt for
// a cell that reads as neither, or a number beyond the range of the sort texts.
std::optional<QString> SortText(const QString &cell, SortKind kind);

} // namespace korvale
