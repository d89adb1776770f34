#include "annotations/ListReport.h"

#include <gtest/gtest.h>

namespace korvale {
namespace {

ListReport symbolsAndRisk(const QList<QStringList> &rows)
{
    ListReport list;
    list.AddColumn({QStringLiteral("Symbol"), QStringLiteral("Symbol"), 800, false});
    list.AddColumn({QStringLiteral("Risk"), QStringLiteral("Risk"), 800, true});
    for (const QStringList &row : rows)
        list.AddRow(row);
    return list;
}

QStringList firstColumn(const ListReport &list)
{
    QStringList texts;
    for (const QStringList &row : list.Rows())
        texts << row[0];
    return texts;
}

TEST(ListReport, ExportWritesQuotedCaptionsThenBareSymbolsAndQuotedCells)
{
    EXPECT_EQ(symbolsAndRisk({{"XYZ", "12%"}}).Csv(), QByteArray("\"Symbol\",\"Risk\"\r\n"
                                                                 "XYZ,\"12%\"\r\n"));
}

TEST(ListReport, ExportDoublesQuotesAndQuotesAFirstTextThatNeedsIt)
{
    ListReport list;
    list.AddColumn({QStringLiteral("Name"), QStringLiteral("Say \"hi\"")});
    list.AddColumn({QStringLiteral("Note"), QStringLiteral("Note")});
    list.AddRow({QStringLiteral("A,B"), QStringLiteral("5\" screen")});
    list.AddRow({QStringLiteral("C\"D"), QStringLiteral("line\r\nbreak")});
    list.AddRow({QStringLiteral("Zürich"), QStringLiteral("")});
    EXPECT_EQ(list.Csv(), QByteArray("\"Say \"\"hi\"\"\",\"Note\"\r\n"
                                     "\"A,B\",\"5\"\" screen\"\r\n"
                                     "\"C\"\"D\",\"line\r\nbreak\"\r\n"
                                     "Z\xc3\xbcrich,\"\"\r\n"));
}

TEST(ListReport, ExportOfAListWithoutRowsWritesTheCaptionsOnly)
{
    EXPECT_EQ(symbolsAndRisk({}).Csv(), QByteArray("\"Symbol\",\"Risk\"\r\n"));
}

TEST(ListReport, SortingComparesTextsWithoutCaseAndKeepsTheOrderOfEqualTexts)
{
    ListReport list =
        symbolsAndRisk({{"B", "9%"}, {"a", "10%"}, {"C", "9%"}, {"D", ""}, {"E", "10%"}});
    list.SortBy(1);
    // Numbers are texts: "10%" before "9%".
    EXPECT_EQ(firstColumn(list), (QStringList{"D", "a", "E", "B", "C"}));
    list.SortBy(1);
    EXPECT_EQ(firstColumn(list), (QStringList{"D", "a", "E", "B", "C"}));
    list.SortBy(0);
    EXPECT_EQ(firstColumn(list), (QStringList{"a", "B", "C", "D", "E"}));
}

TEST(ListReport, RowsAddedToASortedListGoToTheirPlace)
{
    ListReport list = symbolsAndRisk({{"B", "1"}, {"D", "2"}});
    list.SortBy(0);
    list.ClearRows();
    for (const char *symbol : {"E", "A", "C", "A"})
        list.AddRow({QString::fromLatin1(symbol), QStringLiteral("x")});
    EXPECT_EQ(firstColumn(list), (QStringList{"A", "A", "C", "E"}));
    EXPECT_EQ(list.SortColumn(), 0);
}

TEST(ListReport, RowsAreCutOrFilledToTheColumns)
{
    ListReport list = symbolsAndRisk({{"A"}, {"B", "1", "extra"}});
    EXPECT_EQ(list.Rows(), (QList<QStringList>{{"A", ""}, {"B", "1"}}));
}

TEST(ListReport, ASymbolFindsTheFirstRowThatBeginsWithIt)
{
    const ListReport list = symbolsAndRisk({{"ABC", "1"}, {"AB", "2"}, {"XYZ", "3"}});
    EXPECT_EQ(list.FindSymbol(QStringLiteral("AB")), 0);
    EXPECT_EQ(list.FindSymbol(QStringLiteral("xy")), 2);
    EXPECT_EQ(list.FindSymbol(QStringLiteral("Q")), std::nullopt);
}

TEST(ListReport, RowsHoldSymbolsOnlyUnderAFirstColumnKeyedSymbol)
{
    ListReport list;
    list.AddColumn({QStringLiteral("Ticker"), QStringLiteral("Symbol")});
    list.AddRow({QStringLiteral("ABC")});
    EXPECT_FALSE(list.HoldsSymbols());
    EXPECT_EQ(list.FindSymbol(QStringLiteral("ABC")), std::nullopt);
    EXPECT_FALSE(ListReport().HoldsSymbols());
}

} // namespace
} // namespace korvale
