#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/PriceQueries.h"
#include "market/PriceSeries.h"
#include "portfolio/stats/ResultsSummary.h"

namespace korvale {

SummaryPrices StoredSummaryPrices()
{
    SummaryPrices prices;
    prices.Adjusted = [](const QString &symbol, const QDate &date, double price) {
        const Globals *g = GlobalsOrNull();
        if (!g || !g->MainConnection)
            return price;
        const std::optional<StoredCloses> day = ClosesOnOrBefore(*g->MainConnection, symbol, date);
        // No price row on or before the day (an open position's exit): the price as it is.
        if (!day || day->Close == 0)
            return price;
        return price * day->AdjustedClose / day->Close;
    };
    prices.DrawDown = [](const QString &symbol, const QDate &from) {
        PriceSeries series;
        series.SetSymbol(symbol);
        series.Read();
        return series.MaxDrawDown(from);
    };
    return prices;
}

SummaryTable StoredResultsSummary(const std::vector<std::shared_ptr<Position>> &positions,
                                  qint32 summaryType, const QString &symbolFilter,
                                  const QDate &today)
{
    const SummaryPrices prices = StoredSummaryPrices();
    const Globals *g = GlobalsOrNull();
    // Only actual prices look up price rows, two for each run of a symbol's positions.
    if (summaryType != 1 || !g || !g->MainConnection)
        return ResultsSummary(positions, summaryType, symbolFilter, prices, today);
    DBConnection::Transaction reading(*g->MainConnection, DBConnection::Transaction::Use::Reads);
    const SummaryTable table = ResultsSummary(positions, summaryType, symbolFilter, prices, today);
    reading.Commit();
    return table;
}

} // namespace korvale
