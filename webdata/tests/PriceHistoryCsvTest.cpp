/*
 * Pins down how a CSV reply of daily prices becomes staged rows, and when the newest of those rows
 * is thrown away again. The parser tests hand raw bytes to ParsePriceCsv and look at the result
 * kind, the refusal text and the rows. The last test calls DropUnsettledFirstRow on rows built by
 * hand, so the two steps are checked apart and never in sequence.
 */
#include "webdata/PriceHistoryCsv.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

const char Header[] = "Date,Open,High,Low,Close,Volume,Adj Close";

// The rows as "date open high low close volume adjclose @line".
QStringList rowsOf(const PriceHistoryReply &reply)
{
    QStringList rows;
    // Prices go through the default number format, so 10.70 reads back as 10.7. The volume asks
    // for 'f' without decimals, because the default keeps six digits and would turn 25123457 into
    // 2.51235e+07.
    for (const StagedPrice &r : reply.Rows)
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 @%8")
                    .arg(r.Date.toString(Qt::ISODate))
                    .arg(r.Open)
                    .arg(r.High)
                    .arg(r.Low)
                    .arg(r.Close)
                    .arg(r.Volume, 0, 'f', 0)
                    .arg(r.AdjClose)
                    .arg(r.Line);
    return rows;
}

// Sets only the date, which falls in March 2024, and the two closes; the other fields keep their
// defaults.
StagedPrice day(int d, double close, double adjClose)
{
    StagedPrice row;
    row.Date = QDate(2024, 3, d);
    row.Close = close;
    row.AdjClose = adjClose;
    return row;
}

} // namespace

TEST(ParsePriceCsv, LineEndsOfEitherKindAndALastLineWithoutOneReadAlike)
{
    // Line numbers count from 1 with the header included, so the first price row is @2.
    const QStringList expected{"2024-03-08 10.5 11 10.25 10.75 25123457 10.7 @2",
                               "2024-03-07 10 10.5 9.5 10.25 1200 10.2 @3"};
    for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        // With an empty end the last row stops at the end of the data and must still be read.
        for (const QByteArray &end : {eol, QByteArray()}) {
            const QByteArray reply = Header + eol +
                                     "2024-03-08,10.5,11,10.25,10.75,25123457,10.70" + eol +
                                     "2024-03-07,10,10.5,9.5,10.25,1200,10.2" + end;
            const PriceHistoryReply parsed = ParsePriceCsv(reply);
            EXPECT_EQ(parsed.Result, PriceHistoryReply::Kind::Prices);
            EXPECT_EQ(rowsOf(parsed), expected) << reply.toStdString();
        }
    }
}

TEST(ParsePriceCsv, TheHeaderMayFollowOtherLinesAndEmptyLinesArePassedOver)
{
    const PriceHistoryReply parsed =
        ParsePriceCsv(QByteArray("# prices\n") + Header + "\n\n2024-03-08,1,2,0.5,1.5,100,1.5\n\n");
    EXPECT_EQ(rowsOf(parsed), QStringList{"2024-03-08 1 2 0.5 1.5 100 1.5 @4"});
    // A header with no rows below it is a valid, empty price list and not a missing one.
    EXPECT_EQ(ParsePriceCsv(QByteArray(Header) + "\n").Result, PriceHistoryReply::Kind::Prices);
}

TEST(ParsePriceCsv, AReplyWithoutTheAdjustedCloseHeaderIsNotAvailable)
{
    // The last reply differs from the expected header only in the case of "adj close", so the
    // header is matched case-sensitively.
    for (const char *reply : {"", "<html><body>No such ticker</body></html>",
                              "Date,Open,High,Low,Close,Volume\n2024-03-08,1,2,0.5,1.5,100\n",
                              "Date,Open,High,Low,Close,Volume,adj close\n"}) {
        const PriceHistoryReply parsed = ParsePriceCsv(reply);
        EXPECT_EQ(parsed.Result, PriceHistoryReply::Kind::NotAvailable) << reply;
        EXPECT_TRUE(parsed.Rows.empty());
    }
}

TEST(ParsePriceCsv, AWrongLineRefusesTheWholeReplyNamingTheLine)
{
    // The field count is checked before the contents: the cut-off "2024-03-0" is told as 1 field,
    // not as a bad date. Control bytes are written out as \x01 in the refusal.
    const struct
    {
        const char *line;
        const char *refusal;
    } cases[] = {
        {"2024-03-07,10,10.5,9.5,10.25,1200", "line 3: it has 6 fields instead of 7"},
        {"2024-03-07,10,10.5,9.5,10.25,1200,10.2,7", "line 3: it has 8 fields instead of 7"},
        {"2024-03-07,10,10.5,9.5,n/a,1200,10.2", "line 3: the close \"n/a\" is not a number"},
        {"2024-03-07,10,10.5,9.5,10.25,,10.2", "line 3: the volume \"\" is not a number"},
        {"2024-03-07,10,10.5,9.5,10.25,1200,inf",
         "line 3: the adjusted close \"inf\" is not a number"},
        {"2024-03-07,10 ,10.5,9.5,10.25,1200,10.2", "line 3: the open \"10 \" is not a number"},
        {"2024-02-30,10,10.5,9.5,10.25,1200,10.2", "line 3: \"2024-02-30\" is not a date"},
        {"3/7/2024,10,10.5,9.5,10.25,1200,10.2", "line 3: \"3/7/2024\" is not a date"},
        {"2024-03-0", "line 3: it has 1 fields instead of 7"},
        {"2024-03-07,10,10.5,9.5,10.25,1200,1\x01",
         "line 3: the adjusted close \"1\\x01\" is not a number"},
    };
    for (const auto &c : cases) {
        // The wrong line stands between two good ones, which shows that neither the row before it
        // nor the one after it survives a refusal.
        const PriceHistoryReply parsed =
            ParsePriceCsv(QByteArray(Header) + "\n2024-03-08,1,2,0.5,1.5,100,1.5\n" + c.line +
                          "\n2024-03-06,1,2,0.5,1.5,100,1.5\n");
        EXPECT_EQ(parsed.Result, PriceHistoryReply::Kind::Refused) << c.line;
        EXPECT_EQ(parsed.Refusal, c.refusal);
        EXPECT_TRUE(parsed.Rows.empty());
    }
}

TEST(DropUnsettledFirstRow, ANewestDayNotSettledYetIsDropped)
{
    // Close and adjusted close differ on the first row.
    std::vector<StagedPrice> rows{day(8, 20.10, 20.05), day(7, 20, 20)};
    DropUnsettledFirstRow(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Date, QDate(2024, 3, 7));
    // The first two rows carry the same date.
    rows = {day(8, 20, 20), day(8, 21, 21), day(7, 19, 19)};
    // The row that goes is the first of the two, so the close of 21 stays.
    DropUnsettledFirstRow(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Close, 21);
    // A settled first row stays; so does an only one.
    rows = {day(8, 20, 20), day(7, 19, 18.5)};
    // Only the first row's closes are compared; the 19 against 18.5 on the older day drops
    // nothing.
    DropUnsettledFirstRow(rows);
    EXPECT_EQ(rows.size(), 2u);
    rows = {day(8, 20, 20)};
    DropUnsettledFirstRow(rows);
    EXPECT_EQ(rows.size(), 1u);
    rows.clear();
    DropUnsettledFirstRow(rows);
    EXPECT_TRUE(rows.empty());
}
