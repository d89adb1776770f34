#pragma once

#include "annotations/ListReport.h"
#include "portfolio/stats/ResultsSummary.h"

namespace korvale {

// The columns of the return report by symbol (twelve, the first keyed "Symbol") or by
// portfolio (the first nine, the first keyed "Portfolio").
QList<ListColumn> ReturnReportColumns(bool bySymbol);

// A row of the report: its first text, then the cells of the statistics table its columns
// take (positions, average returns and weighted APRs, and by symbol the draw-downs).
QStringList ReturnReportRow(const QString &first, const SummaryTable &table, bool bySymbol);

} // namespace korvale
