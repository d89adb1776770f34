/*
 * Checks the portfolio window's logic that needs no window on screen: the property sheet made from
 * the form's values, the division of the summary page, and the progress text of a replayed
 * transaction. Each test builds its own input and shares nothing with the others. The expected
 * names, order and texts are written out in full, so a change to one of them shows up here.
 */
#include "portfolio/formlogic/PortfolioFormState.h"
#include "portfolio/model/Transaction.h"

#include <gtest/gtest.h>

using namespace korvale;

TEST(PortfolioFormState, ThePropertySheetHoldsTheSevenSavedValues)
{
    PortfolioFormValues values;
    values.Filters.SymbolFilter = QStringLiteral("AAA");
    values.Filters.StatusFilter = QStringLiteral("Open");
    values.Filters.AutoFilter = true;
    values.PositionsSortIdx = 4;
    values.TransactionsSortIdx = 8;
    // PositionFilter and UseAutoSeek are left unset, so the sheet has to show their defaults too,
    // an empty text and false.
    const PropertyItems sheet = PortfolioFormProperties(values);
    QStringList names;
    QVariantList stored;
    for (const auto &item : sheet) {
        names << item.value->Name;
        stored << item.value->Value;
    }
    EXPECT_EQ(names,
              (QStringList{"SymbolFilter", "StatusFilter", "PositionFilter", "PositionsSortIdx",
                           "TransactionsSortIdx", "AutoFilter", "UseAutoSeek"}));
    EXPECT_EQ(stored, (QVariantList{"AAA", "Open", "", qint16(4), qint16(8), true, false}));
    const PropertyItem &status = *sheet.Item(QStringLiteral("StatusFilter"));
    EXPECT_EQ(status.Description, "Position status filter.");
    QStringList choices;
    for (const auto &option : status.Options)
        choices << option.value->Prompt + "=" + option.value->Value.toString();
    EXPECT_EQ(choices, (QStringList{"None=", "Open=Open", "Closed=Closed"}));
    EXPECT_EQ(sheet.Item(QStringLiteral("PositionFilter"))->Description,
              "Position (lon/short) filter.");
}

TEST(PortfolioFormState, DraggingTheDividerMovesWidthFromTheHistogramToTheList)
{
    const QSizeF page(10000, 5000);
    // The divider is 45 wide, so the histogram starts at 5280 + 45 = 5325 and takes the remaining
    // 10000 - 5325 = 4675.
    const SummaryPageLayout designed = ArrangeSummaryPage(page, DividerDesignLeft);
    EXPECT_EQ(designed.ReportList, QRectF(0, 0, 5280, 4925));
    EXPECT_EQ(designed.VDivider, QRectF(5280, 0, 45, 5000));
    EXPECT_EQ(designed.Histogram, QRectF(5325, 0, 4675, 4925));
    const SummaryPageLayout dragged = ArrangeSummaryPage(page, DividerDesignLeft + 1000);
    EXPECT_EQ(dragged.ReportList.width(), designed.ReportList.width() + 1000);
    EXPECT_EQ(dragged.Histogram.width(), designed.Histogram.width() - 1000);
    // Beyond either edge the divider stays within the page.
    EXPECT_EQ(ArrangeSummaryPage(page, 20000).VDivider.left(), 9955);
    // A divider at -300 stops at 0 and leaves the list no width, just as 20000 above ends at 10000
    // - 45 = 9955.
    EXPECT_EQ(ArrangeSummaryPage(page, -300).ReportList.width(), 0);
}

TEST(PortfolioFormState, TheWaitWindowNamesTheTransactionReplayed)
{
    Transaction t;
    t.Symbol = QStringLiteral("AAA");
    t.TransDate = QDate(2024, 1, 2);
    t.TransPrice = 10;
    EXPECT_EQ(ProcessingText(t), "Processing AAA 1/2/2024 Buy@10");
    t.TransType = TransType::Dividend;
    t.TransPrice = 12.5f;
    EXPECT_EQ(ProcessingText(t), "Processing AAA 1/2/2024 Sell@12.5");
}
