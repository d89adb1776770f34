#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace korvale {

class Position;

// The statistics table: texts by column (0 "Statistic", 1 "TOTAL", 2 "Long", 3 "Short",
// 4 "BuyHold") and row (0 the headings, then the eleven statistics from "Avg. APR" to "Time
// invested"). Every value is formatted already; one that cannot be computed is empty text.
using SummaryTable = std::array<std::array<QString, 12>, 5>;

// The prices the buy-and-hold column needs beyond the positions.
struct SummaryPrices
{
    // A price moved to the adjusted basis of the symbol's last price row on or before the
    // date (price x AdjustedClose / ClosePrice of that row); the price unchanged when there
    // is no such row.
    std::function<double(const QString &symbol, const QDate &date, double price)> Adjusted;
    // The largest fall of the symbol's closes from their running peak, from the date to the
    // last bar, as a fraction; 0 when there is none.
    std::function<float(const QString &symbol, const QDate &from)> DrawDown;
};

// The prices of the main database: the Price rows and the symbol's price series after the
// current view's bar interval.
SummaryPrices StoredSummaryPrices();

// The statistics of the positions, in their order (a symbol's positions next to each other in
// entry order): all of them, the long ones, the others (short), and holding each run of one
// symbol's positions from its first entry to its last exit. With `summaryType` 1 the
// positions hold actual prices and the buy-and-hold prices are moved to the adjusted basis;
// with a `symbolFilter` the buy-and-hold draw-down is that symbol's price draw-down. Open
// positions count their days to `today`. An empty list gives a table of empty texts.
SummaryTable ResultsSummary(const std::vector<std::shared_ptr<Position>> &positions,
                            qint32 summaryType, const QString &symbolFilter,
                            const SummaryPrices &prices, const QDate &today);

// ResultsSummary with the prices of the main database; in actual prices (`summaryType` 1)
// read in one transaction, so that the price rows of every buy-and-hold run are looked up
// under one lock of the database.
SummaryTable StoredResultsSummary(const std::vector<std::shared_ptr<Position>> &positions,
                                  qint32 summaryType, const QString &symbolFilter,
                                  const QDate &today);

} // namespace korvale
