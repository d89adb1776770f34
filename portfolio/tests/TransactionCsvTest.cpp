/*
 * Checks the reading of transactions from CSV text. ReadTransactionCsv returns either the
 * transactions or an error that names the first fault, never both: one faulty line discards the
 * lines that were read before it. The tests compare each transaction as one joined string made by
 * fields, and each error by its exact wording.
 */
#include "portfolio/formlogic/TransactionCsv.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

const QString Header = "Symbol,Date,Action,Price,Units,Fees/Other,Amount,Memo,Id\r\n";

// The Id column is left out, so these tests do not tell what becomes of it. Types appear as
// numbers: 0 Buy, 1 Sell, 2 Dividend, 4 StockSplit. Numbers are written with six significant
// digits, which hides single-precision noise such as in 9.95.
QString fields(const Transaction &t)
{
    return QStringList{t.Symbol,
                       t.TransDate.toString(Qt::ISODate),
                       QString::number(t.TransType),
                       QString::number(t.TransPrice),
                       QString::number(t.Units),
                       QString::number(t.TransFees),
                       QString::number(t.TransTotal),
                       t.Memo}
        .join('|');
}

} // namespace

TEST(TransactionCsv, EachLineAfterTheHeaderIsATransaction)
{
    // The four lines end in CR LF, LF, CR and LF, and the last memo holds a line break inside its
    // quotes that must not end the line. Between them they also cover a date in # signs, both
    // names of a split, blanks around a field, doubled quotes, a comma within a number, and empty
    // number fields, which read as 0.
    const TransactionCsv read = ReadTransactionCsv(
        Header + "AAA,1/2/2024,Buy,10,100,9.95,\"-1,009.95\",first,1\r\n"
                 "BBB,#2024-03-04#,Split,,50,,,,\n"
                 "  CCC , 3/5/2024 ,StockSplit,0,2,0,0,\"a \"\"quoted\"\", memo\",9\r"
                 "DDD,3/6/2024,Dividend,,,-25,25,\"two\nlines\",\n");
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Transactions.size(), 4u);
    EXPECT_EQ(fields(*read.Transactions[0]), "AAA|2024-01-02|0|10|100|9.95|-1009.95|first");
    EXPECT_EQ(fields(*read.Transactions[1]), "BBB|2024-03-04|4|0|50|0|0|");
    EXPECT_EQ(fields(*read.Transactions[2]), "CCC|2024-03-05|4|0|2|0|0|a \"quoted\", memo");
    EXPECT_EQ(fields(*read.Transactions[3]), "DDD|2024-03-06|2|0|0|-25|25|two\nlines");
}

TEST(TransactionCsv, TheExportOfTheTransactionsTabReadsWithoutItsSortValue)
{
    // The extra first column has to be dropped from the data lines as well as from the header;
    // otherwise 45293 would be read as the symbol and each later field would be one place off.
    const TransactionCsv read = ReadTransactionCsv(
        "\"SortValue\",\"Symbol\",\"Date\",\"Action\",\"Price\",\"Units\",\"Fees/Other\","
        "\"Amount\",\"Memo\",\"Id\"\r\n"
        "45293,\"AAA\",\"1/2/2024\",\"Sell\",\"25.5\",\"100\",\"0\",\"2,550.00\",\"\",\"7\"\r\n");
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Transactions.size(), 1u);
    EXPECT_EQ(fields(*read.Transactions[0]), "AAA|2024-01-02|1|25.5|100|0|2550|");
}

TEST(TransactionCsv, AFaultyLineRefusesTheWholeFileNamingLineAndField)
{
    const QString good = "AAA,1/2/2024,Buy,10,100,0,-1000,,1\n";
    // Type names are matched by case, and a date may not be empty although a number may.
    const std::pair<QString, QString> cases[] = {
        {good + "AAA,1/2/2024,Buy,10,100,0,-1000,\n", "Line 3: 8 fields where 9 are expected."},
        {good + "AAA,1/2/2024,Buy,10,100,0,-1000,,1,x\n",
         "Line 3: 10 fields where 9 are expected."},
        {good + "AAA,1/2/2024,buy,10,100,0,-1000,,1\n",
         "Line 3, field 3 (Action): \"buy\" is not a transaction type."},
        {good + "AAA,13/45/2024,Buy,10,100,0,-1000,,1\n",
         "Line 3, field 2 (Date): \"13/45/2024\" is not a date."},
        {good + "AAA,,Buy,10,100,0,-1000,,1\n", "Line 3, field 2 (Date): \"\" is not a date."},
        {good + "AAA,1/2/2024,Buy,10,ten,0,-1000,,1\n",
         "Line 3, field 5 (Units): \"ten\" is not a number."},
        {good + "AAA,1/2/2024,Buy,10,100,0,-1000,\"open,1\n",
         "Line 3: a quoted field is not closed."},
        // Beyond single precision: never stored as infinity.
        {good + "AAA,1/2/2024,Buy,1e39,100,0,-1000,,1\n",
         "Line 3, field 4 (Price): \"1e39\" is too large a number."},
        {good + "AAA,1/2/2024,Buy,10,1e308,0,-1000,,1\n",
         "Line 3, field 5 (Units): \"1e308\" is too large a number."},
        {good + "AAA,1/2/2024,Buy,10,100,0,-123456789012345678901234567890123456789012,,1\n",
         "Line 3, field 7 (Amount): \"-123456789012345678901234567890123456789012\" is too "
         "large a number."},
        {good + "AAA,1/2/2024,Buy,10,100,-3.5e38,0,,1\n",
         "Line 3, field 6 (Fees/Other): \"-3.5e38\" is too large a number."},
        // Bytes that were not UTF-8 arrive as the replacement character.
        {good + QStringLiteral("M\uFFFDX,1/2/2024,Buy,10,100,0,-1000,,1\n"),
         QStringLiteral("Line 3, field 1 (Symbol): \"M\uFFFDX\" is not a symbol in UTF-8.")},
    };
    for (const auto &[body, error] : cases) {
        const TransactionCsv read = ReadTransactionCsv(Header + body);
        EXPECT_EQ(read.Error, error);
        EXPECT_TRUE(read.Transactions.empty());
    }
}

TEST(TransactionCsv, TheLargestSinglePrecisionNumbersAreTaken)
{
    // 3.4e38 is just below the largest single-precision value, about 3.4028e38, while 3.5e38 above
    // is refused. A number too small to represent is no error: 1e-50 becomes 0.
    const TransactionCsv read =
        ReadTransactionCsv(Header + "AAA,1/2/2024,Buy,3.4e38,-3.4e38,1e-50,0,,1\n");
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Transactions.size(), 1u);
    EXPECT_EQ(read.Transactions[0]->TransPrice, 3.4e38f);
    EXPECT_EQ(read.Transactions[0]->Units, -3.4e38f);
    EXPECT_EQ(read.Transactions[0]->TransFees, 0.0f);
}

TEST(TransactionCsv, AHeaderOnlyOrEmptyFileHoldsNoTransactions)
{
    // Blank lines are skipped instead of being refused for having too few fields, and an empty
    // text is not refused for its missing header.
    for (const QString &text : {QString(), Header, Header + "\r\n\r\n"}) {
        const TransactionCsv read = ReadTransactionCsv(text);
        EXPECT_EQ(read.Error, "");
        EXPECT_TRUE(read.Transactions.empty());
    }
}
