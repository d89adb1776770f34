/*
 * Decides which positions and transactions the portfolio window shows under its filters.
 * FilteredPositions makes the first pass over the whole portfolio, and PositionListed then tests
 * one of the positions it gave again, this time by exit date alone. TransactionListed does the
 * whole test for one transaction with the same helpers. Nothing is kept between calls.
 */
#include "portfolio/formlogic/PortfolioFilters.h"

#include "annotations/Filter.h"
#include "portfolio/model/Portfolio.h"

namespace korvale {

namespace {

bool symbolPasses(const QString &symbol, const PortfolioFilters &filters,
                  const Filter *globalFilter)
{
    // Both tests must pass: a symbol equal to SymbolFilter is still dropped when the follow-list
    // filter is on and InFilteredList rejects it.
    if (!filters.SymbolFilter.isEmpty() && filters.SymbolFilter != symbol)
        return false;
    return !filters.UseGlobalFilter || !globalFilter || !globalFilter->FilterOn ||
           globalFilter->InFilteredList(symbol);
}

bool onOrAfter(const QDate &date, const QDate &bound)
{
    return bound.isNull() || date >= bound;
}

bool onOrBefore(const QDate &date, const QDate &bound)
{
    return bound.isNull() || date <= bound;
}

} // namespace

std::optional<PositionList> FilteredPositions(const Portfolio *portfolio,
                                              const PortfolioFilters &filters,
                                              const Filter *globalFilter)
{
    if (!portfolio)
        return std::nullopt;
    PositionList passed;
    for (const auto &position : portfolio->Positions) {
        if (!filters.StatusFilter.isEmpty() && filters.StatusFilter != position->Status)
            continue;
        if (!filters.PositionFilter.isEmpty() && filters.PositionFilter != position->PositionType)
            continue;
        // The two bounds test different ends of the trade: with March 1 and March 31, a position
        // entered March 5 and exited April 2 fails on its exit, while one still open passes.
        if (!onOrAfter(position->EnterDate, filters.MinDateFilter))
            continue;
        if (!position->ExitDate.isNull() && !onOrBefore(position->ExitDate, filters.MaxDateFilter))
            continue;
        if (symbolPasses(position->Symbol, filters, globalFilter))
            passed.push_back(position);
    }
    return passed;
}

bool PositionListed(const Position &position, const PortfolioFilters &filters)
{
    const QDate &exit = position.ExitDate;
    return exit.isNull() ||
           (onOrAfter(exit, filters.MinDateFilter) && onOrBefore(exit, filters.MaxDateFilter));
}

bool TransactionListed(const Transaction &transaction, const PortfolioFilters &filters,
                       const Filter *globalFilter)
{
    return onOrAfter(transaction.TransDate, filters.MinDateFilter) &&
           onOrBefore(transaction.TransDate, filters.MaxDateFilter) &&
           symbolPasses(transaction.Symbol, filters, globalFilter);
}

} // namespace korvale
