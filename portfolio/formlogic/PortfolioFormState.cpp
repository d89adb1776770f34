/*
 * Builds what the portfolio window shows from plain values: its property sheet, the geometry of
 * its Summary page and the progress line of a recalculation. The three functions do not depend on
 * one another, keep no state and touch no control, so it is up to the caller to apply what they
 * return.
 */
#include "portfolio/formlogic/PortfolioFormState.h"

#include "platform/VB.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"

#include <algorithm>

namespace korvale {

namespace {

const QString SortDescription = QStringLiteral("Sets the column that the list is sorted on.");

void addChoices(PropertyItem &item, const QString &first, const QString &second)
{
    // The choice shown as "None" carries an empty value, which FilteredPositions takes as no
    // filter; with the word itself as value, it would become a text to match.
    item.AddOption(QStringLiteral("None"), QString());
    item.AddOption(first, first);
    item.AddOption(second, second);
}

} // namespace

PropertyItems PortfolioFormProperties(const PortfolioFormValues &values)
{
    // The date bounds and UseGlobalFilter get no item, so they can't be read back from the sheet.
    const PortfolioFilters &f = values.Filters;
    PropertyItems sheet;
    AddPropertyItem(sheet, QStringLiteral("SymbolFilter"), PropertyType::Text, f.SymbolFilter,
                    QStringLiteral("Symbol used to filter list."));
    addChoices(AddPropertyItem(sheet, QStringLiteral("StatusFilter"), PropertyType::Choice,
                               f.StatusFilter, QStringLiteral("Position status filter.")),
               PositionText::Open, PositionText::Closed);
    addChoices(AddPropertyItem(sheet, QStringLiteral("PositionFilter"), PropertyType::Choice,
                               f.PositionFilter, QStringLiteral("Position (lon/short) filter.")),
               PositionText::Long, PositionText::Short);
    AddPropertyItem(sheet, QStringLiteral("PositionsSortIdx"), PropertyType::Number,
                    values.PositionsSortIdx, SortDescription);
    AddPropertyItem(sheet, QStringLiteral("TransactionsSortIdx"), PropertyType::Number,
                    values.TransactionsSortIdx, SortDescription);
    AddPropertyItem(
        sheet, QStringLiteral("AutoFilter"), PropertyType::YesNo, f.AutoFilter,
        QStringLiteral("Determines if form is automatically filter to the current symbol when "
                       "opened."));
    AddPropertyItem(sheet, QStringLiteral("UseAutoSeek"), PropertyType::YesNo, values.UseAutoSeek,
                    QStringLiteral("Change Price Chart if necessary to display enter date of the "
                                   "trade."));
    return sheet;
}

SummaryPageLayout ArrangeSummaryPage(const QSizeF &page, float dividerLeft)
{
    const double width = std::max(0.0, page.width());
    const double height = std::max(0.0, page.height());
    // The inner max keeps the upper limit at 0 or more, since std::clamp needs a low bound that is
    // not above the high one; a page narrower than the divider thus puts it at 0. On a page 6000
    // wide, a divider asked for at 5990 lands at 5955 and leaves the histogram no width.
    const double left = std::clamp(double(dividerLeft), 0.0, std::max(0.0, width - DividerWidth));
    const double listHeight = std::max(0.0, height - 75);
    const double histogramLeft = left + DividerWidth;
    return {QRectF(0, 0, left, listHeight), QRectF(left, 0, DividerWidth, height),
            QRectF(histogramLeft, 0, std::max(0.0, width - histogramLeft), listHeight)};
}

QString ProcessingText(const Transaction &t)
{
    return QStringLiteral("Processing ") + t.Symbol + QLatin1Char(' ') + vb::CStr(t.TransDate) +
           QLatin1Char(' ') +
           (t.TransType == TransType::Buy ? QStringLiteral("Buy") : QStringLiteral("Sell")) +
           QLatin1Char('@') + vb::CStr(t.TransPrice);
}

} // namespace korvale
