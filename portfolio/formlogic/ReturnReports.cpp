/*
 * Copies chosen cells of a statistics table into the rows of a report by symbol or by portfolio.
 * The one list Cells drives both the headings and the row texts, so each value stands under its
 * heading as long as both functions get the same bySymbol. The first text of a row comes from the
 * caller.
 */
#include "portfolio/formlogic/ReturnReports.h"

#include <utility>

namespace korvale {

namespace {

// The columns and rows of the statistics table that the reports copy.
enum Column
{
    Total = 1,
    Long = 2,
    Short = 3,
    BuyHold = 4
};
enum Row
{
    WeightedApr = 2,
    Positions = 3,
    MaxDrawDown = 6,
    AvgReturn = 7
};

struct ReportCell
{
    const char *caption;
    Column column;
    Row row;
};

// The report's columns after the first, by symbol; the portfolio report takes the first eight.
constexpr ReportCell Cells[] = {
    {"Positions", Total, Positions},   {"Avg Long", Long, AvgReturn},
    {"Avg Short", Short, AvgReturn},   {"Avg Total", Total, AvgReturn},
    {"APR Long", Long, WeightedApr},   {"APR Short", Short, WeightedApr},
    {"APR Total", Total, WeightedApr}, {"APR B/H", BuyHold, WeightedApr},
    {"MDD Long", Long, MaxDrawDown},   {"MDD Short", Short, MaxDrawDown},
    {"MDD B/H", BuyHold, MaxDrawDown},
};
// Counts from the start of Cells through "APR B/H", so an entry inserted before that one would
// push it out of the portfolio report.
constexpr int PortfolioCells = 8;

int cellCount(bool bySymbol)
{
    return bySymbol ? int(std::size(Cells)) : PortfolioCells;
}

} // namespace

QList<ListColumn> ReturnReportColumns(bool bySymbol)
{
    QList<ListColumn> columns;
    if (bySymbol)
        columns << ListColumn{QStringLiteral("Symbol"), QStringLiteral("Symbol"), 800, false};
    else
        columns << ListColumn{QStringLiteral("Portfolio"), QStringLiteral("Portfolio")};
    for (int i = 0; i < cellCount(bySymbol); ++i) {
        const QString caption = QString::fromLatin1(Cells[i].caption);
        columns << ListColumn{caption, caption, 1000, true};
    }
    return columns;
}

QStringList ReturnReportRow(const QString &first, const SummaryTable &table, bool bySymbol)
{
    QStringList row{first};
    // The table is indexed by column first, then by row: "Avg Long" is table[2][7].
    for (int i = 0; i < cellCount(bySymbol); ++i)
        row << table[std::size_t(Cells[i].column)][std::size_t(Cells[i].row)];
    return row;
}

} // namespace korvale
