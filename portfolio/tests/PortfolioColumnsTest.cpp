/*
 * Pins down the cell texts of the position and transaction lists and the texts their rows sort by.
 * SortText turns a shown cell into a text for sorting as a string, or gives nullopt when the cell
 * can't be read or placed. PositionCells and TransactionCells return a row as a list of strings
 * which the tests read by index, so the column order checked in the last test also tells what
 * those indexes mean.
 */
#include "portfolio/formlogic/PortfolioColumns.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// The figures agree with each other: 100 units at 12 make 1200, less cost 1000 and fees 10, plus
// income 4, is the profit 194. Profit is set by hand, so it doesn't follow when a test changes
// another field.
Position closedLong()
{
    Position p;
    p.Symbol = QStringLiteral("AAA");
    p.EnterDate = QDate(2024, 1, 2);
    p.ExitDate = QDate(2024, 3, 15);
    p.Status = PositionText::Closed;
    p.Units = 100;
    p.Cost = 1000;
    p.ExitPrice = 12;
    p.Fees = 10;
    p.Income = 4;
    p.Profit = 194;
    return p;
}

} // namespace

TEST(PortfolioColumns, SortTextsOrderNumbersPercentsAndDates)
{
    struct Case
    {
        const char *cell;
        SortKind kind;
        const char *text;
    };
    // A number sorts by 1073741823 plus 1000 times its value, which keeps moderate negatives above
    // zero: 48.0% adds 48000 and gives 1073789823. A sum of 0 is padded to nine digits. Dates sort
    // by a day count.
    const Case cases[] = {
        {"48.0%", SortKind::Percent, "1073789823"},
        {"-1,234.56", SortKind::Number, "1072507263"},
        {"", SortKind::Number, "1073741823"},
        {"", SortKind::Percent, "1073741823"},
        {"%", SortKind::Percent, "1073741823"},
        {"99.00", SortKind::Number, "1073840823"},
        {"-73,741.823", SortKind::Number, "1000000000"},
        {"-1,073,741.823", SortKind::Number, "000000000"},
        {"1/2/2024", SortKind::Date, "45293"},
        {"", SortKind::Date, "0"},
        {"Buy", SortKind::Text, "Buy"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SortText(QString::fromUtf8(c.cell), c.kind), QString::fromLatin1(c.text))
            << c.cell;
}

TEST(PortfolioColumns, CellsThatReadAsNothingKeepTheirRowText)
{
    EXPECT_EQ(SortText(QStringLiteral("n/a"), SortKind::Number), std::nullopt);
    EXPECT_EQ(SortText(QStringLiteral("13/45/2024"), SortKind::Date), std::nullopt);
    // Scaled and shifted, 3,000,000 exceeds the largest signed 32-bit integer, while -1,073,742
    // ends at -177, below zero.
    EXPECT_EQ(SortText(QStringLiteral("3,000,000"), SortKind::Number), std::nullopt);
    EXPECT_EQ(SortText(QStringLiteral("-1,073,742"), SortKind::Number), std::nullopt);
}

TEST(PortfolioColumns, PercentCellsSortInNumericOrder)
{
    QStringList texts;
    for (const char *cell : {"12.5%", "-5.0%", "0.0%"})
        texts << *SortText(QString::fromLatin1(cell), SortKind::Percent);
    // This is a plain string sort; it matches the numeric order here because the three texts have
    // ten digits each.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"1073736823", "1073741823", "1073754323"}));
}

TEST(PortfolioColumns, AClosedPositionShowsEveryCell)
{
    const QStringList cells = PositionCells(closedLong(), QDate(2025, 1, 1));
    // The entry price is Cost / Units, 1000 / 100, and Div & Fees is 4 - 10. The gain is 194 /
    // 1000; over the 73 days from entry to exit its yearly rate is 19.4% * 365 / 73 = 97.0%. The
    // date passed as today plays no part once the position is closed.
    EXPECT_EQ(cells, (QStringList{"45293", "AAA", "Long", "100", "1/2/2024", "10.00", "3/15/2024",
                                  "12.00", "-6.00", "194.00", "19.4%", "97.0%", "1,200", ""}));
}

TEST(PortfolioColumns, AnOpenPositionCountsItsDaysToTodayAndShowsNoExit)
{
    Position p = closedLong();
    p.Status = PositionText::Open;
    p.ExitDate = {};
    p.MaxDrawDown = 0.125f;
    const QStringList cells = PositionCells(p, QDate(2024, 1, 2));
    // Opened today: one day held.
    EXPECT_EQ(cells[6], "");
    // The exit price is still shown while the position is open; just the exit date is blank.
    EXPECT_EQ(cells[7], "12.00");
    // 19.4% * 365 / 1: counting zero days would divide by zero.
    EXPECT_EQ(cells[11], "7081.0%");
    EXPECT_EQ(cells[13], "12.5%");
}

TEST(PortfolioColumns, CellsThatCantBeComputedStayEmpty)
{
    Position p = closedLong();
    p.Cost = 0;
    p.Units = 0;
    const QStringList cells = PositionCells(p, QDate(2025, 1, 1));
    // The entry price divides by Units and the gain by Cost, both zero here; the yearly rate needs
    // the gain.
    EXPECT_EQ(cells[5], "");
    EXPECT_EQ(cells[10], "");
    EXPECT_EQ(cells[11], "");
}

TEST(PortfolioColumns, DividendsShowNoPriceOrUnitsAndSplitsShowBoth)
{
    Transaction dividend;
    dividend.Key = QStringLiteral("Transaction1");
    dividend.RecId = 7;
    dividend.Symbol = QStringLiteral("AAA");
    dividend.TransDate = QDate(2024, 2, 1);
    dividend.TransType = TransType::Dividend;
    dividend.TransFees = -25;
    dividend.TransTotal = 25;
    dividend.Memo = QStringLiteral("Q1");
    // The fee cell keeps the bare number, -25, while the total gets two decimals. The last cell is
    // RecId, not the number in Key.
    EXPECT_EQ(TransactionCells(dividend), (QStringList{"45323", "AAA", "2/1/2024", "Dividend", "",
                                                       "", "-25", "25.00", "Q1", "7"}));
    Transaction split = dividend;
    split.TransType = TransType::StockSplit;
    split.Units = 50;
    split.TransFees = 0;
    split.TransTotal = 0;
    EXPECT_EQ(TransactionCells(split).mid(3, 3), (QStringList{"StockSplit", "0", "50"}));
    Transaction buy = split;
    buy.TransType = TransType::Buy;
    buy.Units = 250;
    buy.TransPrice = 12.34f;
    buy.TransFees = 9.99f;
    buy.TransTotal = -3094.99f;
    // The total is negative because a buy pays out: 250 * 12.34 + 9.99 = 3094.99.
    EXPECT_EQ(TransactionCells(buy).mid(3, 5),
              (QStringList{"Buy", "12.34", "250", "9.99", "-3,094.99"}));
}

TEST(PortfolioColumns, TheListsHaveTheirColumnsInOrder)
{
    QStringList positions;
    for (const PortfolioColumn &c : PositionListColumns())
        positions << c.Caption;
    // Two columns share the caption Price*, entry at index 5 and exit at 7, so a caption alone
    // doesn't identify a column.
    EXPECT_EQ(positions, (QStringList{"SortValue", "Symbol", "Position", "Units", "Opened",
                                      "Price*", "Closed", "Price*", "Div & Fees", "Profit",
                                      "% Gain", "APR", "Closing Value", "MDD"}));
    QStringList transactions;
    for (const PortfolioColumn &c : TransactionListColumns())
        transactions << c.Key;
    EXPECT_EQ(transactions,
              (QStringList{"SortValue", "Symbol", "TransDate", "TransType", "TransPrice", "Units",
                           "TransFees", "Total", "Memo", "RecId"}));
}
