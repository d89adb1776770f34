#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace korvale {

class Filter;
class Portfolio;
class Position;
class Transaction;

using PositionList = std::vector<std::shared_ptr<Position>>;

// What the portfolio window shows of its portfolio. Empty texts, null dates and false switches
// filter nothing; texts compare exactly.
struct PortfolioFilters
{
    // Only positions and transactions of this symbol.
    QString SymbolFilter;
    // "Open" or "Closed": only positions with that Status.
    QString StatusFilter;
    // "Long" or "Short": only positions with that PositionType.
    QString PositionFilter;
    // Only positions entered on or after it.
    QDate MinDateFilter;
    // Only positions exited on or before it; open positions always pass.
    QDate MaxDateFilter;
    // Keep to the follow-list filter while it is on.
    bool UseGlobalFilter = false;
    // The symbol filter follows the chart's symbol.
    bool AutoFilter = false;
};

// The portfolio's positions that pass every filter, in the portfolio's order; nullopt without
// a portfolio. `globalFilter` may be null (no follow-list filter in the run).
std::optional<PositionList> FilteredPositions(const Portfolio *portfolio,
                                              const PortfolioFilters &filters,
                                              const Filter *globalFilter);

// A position that FilteredPositions gave is listed unless its exit date lies outside the date
// filters (the positions list checks the exit date against both bounds).
bool PositionListed(const Position &position, const PortfolioFilters &filters);

// A transaction is listed when its symbol, its date (against both date filters) and the
// follow-list filter pass; the status and position filters do not apply to transactions.
bool TransactionListed(const Transaction &transaction, const PortfolioFilters &filters,
                       const Filter *globalFilter);

} // namespace korvale
