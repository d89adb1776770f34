#pragma once

#include "core/PropertyItem.h"
#include "portfolio/formlogic/PortfolioFilters.h"

#include <QRectF>
#include <QSizeF>

namespace korvale {

class Transaction;

// The values of the portfolio window that are kept per user in table SavedProperty.
struct PortfolioFormValues
{
    PortfolioFilters Filters;
    qint16 PositionsSortIdx = 0;
    qint16 TransactionsSortIdx = 0;
    bool UseAutoSeek = false;
};

// The window's property sheet: SymbolFilter, StatusFilter, PositionFilter, PositionsSortIdx,
// TransactionsSortIdx, AutoFilter and UseAutoSeek, in this order, keyed by name.
PropertyItems PortfolioFormProperties(const PortfolioFormValues &values);

// The least outer size of the window, in twips.
inline constexpr QSizeF PortfolioFormMinimum{3600, 3000};

// The Summary page: the statistics list left of the divider, the histogram right of it.
struct SummaryPageLayout
{
    QRectF ReportList;
    QRectF VDivider;
    QRectF Histogram;
};

// The width of the divider, in twips, and its place as designed.
inline constexpr float DividerWidth = 45;
inline constexpr float DividerDesignLeft = 5280;

// Places the Summary page's controls in a page of `page` twips with the divider's left edge at
// `dividerLeft`, kept within the page.
SummaryPageLayout ArrangeSummaryPage(const QSizeF &page, float dividerLeft);

// What the recalculation wait window shows of the transaction just replayed: "Processing ",
// the symbol, the date, "Buy" for a Buy and "Sell" for any other type, "@" and the price
// ("Processing AAA 1/2/2024 Buy@10").
QString ProcessingText(const Transaction &transaction);

} // namespace korvale
