/*
 * Runs price files through the import, from bytes in memory with ImportPriceCsv or from a path
 * with ImportPriceCsvFile, then compares both the returned result and the rows read back from the
 * Price table. Files that must be refused are tables of BadFile cases, which share one
 * parameterised test that expects the exact message and an unchanged table. The remaining tests
 * cover accepted layouts, the journal a large import goes through, files on disk, progress and
 * cancelling.
 */
#include "market/PriceCsv.h"

#include "market/tests/MarketFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace korvale::testing {
namespace {

class PriceCsvImport : public MarketTest
{
protected:
    // Every value comes back as text, and the sort makes the result independent of the order in
    // which the records were inserted.
    QList<QStringList> StoredPrices()
    {
        return Rows(QStringLiteral("SELECT \"Symbol\", \"Date\", \"Volume\", \"OpenPrice\", "
                                   "\"HighPrice\", \"LowPrice\", \"ClosePrice\", "
                                   "\"AdjustedClose\", \"Attributes\" FROM \"Price\" "
                                   "ORDER BY \"Symbol\", \"Date\""));
    }
};

TEST_F(PriceCsvImport, StoresEveryRecordWithItsTickerUpperCased)
{
    // Mixes what one file may hold: both kinds of line end, quoted fields, a blank before a quote,
    // an empty line and tickers in lower case. The empty line is no record, hence 3 rows, and
    // "ibm" and "IBM" count as one ticker.
    const QByteArray file = "ibm,3/5/2024,1200,10.5,12,9.25,11,10.75\r\n"
                            "\"IBM\", \"3/6/2024\",1300,11,13,10,12,12\r\n"
                            "\r\n"
                            "msft,12/31/2023,5,1,2,0.5,1.5,1.5\n";
    const PriceImportResult result = ImportPriceCsv(Db(), file);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Rows, 3);
    EXPECT_EQ(result.Tickers, QStringList({"IBM", "MSFT"}));
    EXPECT_EQ(
        StoredPrices(),
        (QList<QStringList>{{"IBM", "2024-03-05", "1200", "10.5", "12", "9.25", "11", "10.75", "0"},
                            {"IBM", "2024-03-06", "1300", "11", "13", "10", "12", "12", "0"},
                            {"MSFT", "2023-12-31", "5", "1", "2", "0.5", "1.5", "1.5", "0"}}));
}

// A file larger than the write-ahead log holds before SQLite copies it into the database file
// is written once, into that file, in the rollback journal; a smaller one commits into the log.
TEST_F(PriceCsvImport, AFileLargerThanTheLogGoesOnceIntoTheDatabaseFile)
{
    // The log holds one page before its checkpoint.
    ASSERT_EQ(Db().ExecuteSQL("PRAGMA wal_autocheckpoint = 1"), 0);
    // With the automatic checkpoint set to one page, a text longer than a page is already too
    // large for the log.
    const qint64 logBytes = Db().Scalar("PRAGMA page_size").toLongLong();
    // SQLite keeps the write-ahead log beside the database, under the same name with "-wal" added.
    const QString log = Db().CurrentCatalog() + "-wal";
    QByteArray large;
    // Each record needs a date of its own, or the import would refuse a duplicate. The day runs
    // from 1 to 28 and the year moves on when it wraps: 27 gives 1/28/2000 and 28 gives 1/1/2001.
    for (int day = 1; large.size() <= logBytes; ++day)
        large += "IBM,1/" + QByteArray::number(day % 28 + 1) + "/" +
                 QByteArray::number(2000 + day / 28) + ",1200,10.5,12,9.25,11,10.75\n";
    // The small import has to come first: it leaves the log with content, so the size of 0 checked
    // after the large one means something.
    ASSERT_TRUE(ImportPriceCsv(Db(), "MSFT,12/31/2023,5,1,2,0.5,1.5,1.5\n").Ok);
    EXPECT_GT(QFileInfo(log).size(), 0);
    const PriceImportResult result = ImportPriceCsv(Db(), large);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    // The extra row is the MSFT price from the small import.
    EXPECT_EQ(StoredPrices().size(), result.Rows + 1);
    // QFileInfo gives 0 for a missing file too, so the log may be either emptied or removed. A new
    // QFileInfo is made for each check because the class caches what it has read.
    EXPECT_EQ(QFileInfo(log).size(), 0);
    // The large import uses the rollback journal, so the database must be back in write-ahead mode
    // afterwards.
    EXPECT_EQ(Db().Scalar("PRAGMA journal_mode").toString(), "wal");
}

TEST_F(PriceCsvImport, ReadsARecordSplitOverTwoLines)
{
    // A line end separates fields just as a comma does while a record has fewer than 8: the first
    // line gives 4 fields and the second the other 4. The last record ends with the text, without
    // a line end, and is stored all the same.
    const PriceImportResult result =
        ImportPriceCsv(Db(), "IBM,3/5/2024,1200,10\n11,9,10.5,10.5\nIBM,3/6/2024,1,2,3,4,5,6");
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(StoredPrices().size(), 2);
    EXPECT_EQ(StoredPrices()[0],
              (QStringList{"IBM", "2024-03-05", "1200", "10", "11", "9", "10.5", "10.5", "0"}));
}

TEST_F(PriceCsvImport, KeepsTickersInUtf8UpperCased)
{
    // The bytes C3 A4 are a lower-case letter outside ASCII and must become C3 84, so upper-casing
    // has to work on decoded characters, not on single bytes.
    ASSERT_TRUE(ImportPriceCsv(Db(), "m\xC3\xA4x,3/5/2024,1,1,1,1,1,1\n").Ok);
    EXPECT_EQ(StoredPrices()[0][0], QString::fromUtf8("M\xC3\x84X"));
}

// A spreadsheet's saved file often begins with UTF-8's byte-order mark: it is no part of the
// first ticker.
TEST_F(PriceCsvImport, PassesOverAByteOrderMarkAtTheStart)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the "aaa" would become part of \xBF.
    const PriceImportResult result = ImportPriceCsv(Db(), "\xEF\xBB\xBF"
                                                          "aaa,1/2/2024,100,1,2,0.5,1.5,1.5\n");
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Tickers, QStringList({"AAA"}));
    EXPECT_EQ(StoredPrices(), (QList<QStringList>{{"AAA", "2024-01-02", "100", "1", "2", "0.5",
                                                   "1.5", "1.5", "0"}}));
}

TEST_F(PriceCsvImport, KeepsVolumeAsASinglePrecisionValue)
{
    // At this size neighbouring single-precision values lie 8 apart, so 123456789 is rounded to
    // the nearest multiple of 8, 123456792.
    ASSERT_TRUE(ImportPriceCsv(Db(), "IBM,3/5/2024,123456789,1,1,1,1,1\n").Ok);
    EXPECT_EQ(StoredPrices()[0][2], "123456792");
}

// One file the import must refuse, with the reason it must give.
struct BadFile
{
    // Becomes part of the test's name, so it must be unique within its array and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char *name;
    // A byte array rather than a C string, since some cases contain NUL bytes.
    QByteArray contents;
    // Only the middle of the message; the test adds the fixed beginning and the closing "Nothing
    // was imported."
    QString why;
};

class PriceCsvBadFile : public PriceCsvImport, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(PriceCsvBadFile, NamesTheLineAndStoresNothing)
{
    // This row must survive every refused file. It is also what the DateStoredBefore case collides
    // with: "keep" on 1/2/2024 is the same key once upper-cased.
    InsertPrices(QStringLiteral("KEEP"), {{"2024-01-02", 1, 2, 0.5, 1.5, 100, 1.5}});
    const PriceImportResult result = ImportPriceCsv(Db(), GetParam().contents);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message,
              "The prices could not be imported: " + GetParam().why + ".  Nothing was imported.");
    EXPECT_EQ(StoredPrices(), (QList<QStringList>{{"KEEP", "2024-01-02", "100", "1", "2", "0.5",
                                                   "1.5", "1.5", "0"}}));
}

// Valid IBM lines for January 2024, one day per line, so line n holds 1/n/2024 and whatever a case
// appends starts on line count + 1. The count must not exceed 31, as the month has no further
// dates.
QByteArray goodLines(int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += "IBM,1/" + QByteArray::number(i) + "/2024,100,1,2,0.5,1.5,1.5\n";
    return lines;
}

// What a message about the first line adds: the layout a price file has.
const QString FieldOrder =
    ".  A price file has no header line; each record holds, in this order: Symbol, "
    "Date (M/d/yyyy), Volume, OpenPrice, HighPrice, LowPrice, ClosePrice, AdjustedClose";

const BadFile BadFiles[] = {
    {"BadDateOnLine17", goodLines(16) + "IBM,13/1/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 17, field 2 (Date): "13/1/2024" is not a date (M/d/yyyy))"},
    {"IsoDate", "IBM,2024-01-05,100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 2 (Date): "2024-01-05" is not a date (M/d/yyyy))" + FieldOrder},
    {"HeaderLine", "\"Index\",\"Date\",\"EndDate\",\"Open\",\"High\",\"Low\",\"Close\"\n",
     R"(line 1, field 2 (Date): "Date" is not a date (M/d/yyyy))" + FieldOrder},
    {"CommaDecimal", goodLines(2) + "IBM,1/9/2024,100,1,2,0.5,\"1,5\",1.5\n",
     R"(line 3, field 7 (ClosePrice): "1,5" is not a number)"},
    {"EmptyNumber", "IBM,1/9/2024,100,,2,0.5,1.5,1.5\n",
     R"(line 1, field 4 (OpenPrice): "" is not a number)" + FieldOrder},
    {"ShortLineRunsIntoTheNext",
     goodLines(1) + "IBM,1/5/2024,100,1,2,0.5,1.5\n" + "IBM,1/8/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 3, field 8 (AdjustedClose) of the record that begins on line 2: "IBM" is not a )"
     "number"},
    {"ShortLastRecord", goodLines(3) + "IBM,1/9/2024,100\n",
     "line 4: the record ends after 3 of its 8 fields"},
    {"DuplicateDate", goodLines(4) + "\n" + "ibm,1/2/2024,100,1,2,0.5,1.5,1.5\n",
     "line 6: a price of IBM for 1/2/2024 is on line 2 already"},
    {"DateStoredBefore", goodLines(2) + "keep,1/2/2024,100,1,2,0.5,1.5,1.5\n",
     "line 3: a price of KEEP for 1/2/2024 is stored already"},
    // The line ends inside quotes count: the bad date stands on the file's fourth line.
    {"LineEndInAQuotedTicker",
     "\"AA\nA\",1/2/2024,100,1,2,0.5,1.5,1.5\r\nIBM,1/3/2024,100,1,2,0.5,1.5,1.5\r\n"
     "IBM,13/4/2024,100,1,2,0.5,1.5,1.5\r\n",
     R"(line 4, field 2 (Date): "13/4/2024" is not a date (M/d/yyyy))"},
    {"LineEndsInQuotesBeforeADuplicate",
     "\"A\r\n\r\nB\",1/2/2024,100,1,2,0.5,1.5,1.5\n\"A\r\n\r\nB\",1/2/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 4: a price of A\r\n\r\nB for 1/2/2024 is on line 1 already)"},
    // A ticker is never stored with the replacement character that stands for bytes that
    // are not UTF-8.
    {"NotUtf8InATicker", goodLines(1) + "M\xE4X,1/3/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 2, field 1 (Symbol): "M\xE4X" is not a symbol in UTF-8)"},
    {"ReplacementCharacterInATicker", "M\xEF\xBF\xBDX,1/3/2024,100,1,2,0.5,1.5,1.5\n",
     QStringLiteral("line 1, field 1 (Symbol): \"M\uFFFDX\" is not a symbol in UTF-8") +
         FieldOrder},
    // A byte-order mark is passed over at the start, and is no ticker anywhere.
    {"EmptyTickerAfterAByteOrderMark", "\xEF\xBB\xBF,1/2/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 1 (Symbol): "" is not a symbol)" + FieldOrder},
    {"ByteOrderMarkAsATicker", goodLines(1) + "\xEF\xBB\xBF,1/3/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 2, field 1 (Symbol): "\uFEFF" is not a symbol)"},
    // No field comes near 64 KB: a longer one is refused as it begins.
    {"OverlongTicker", QByteArray(70000, 'A') + ",1/3/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 1 (Symbol): ")" + QString(77, u'A') + R"(..." is not a symbol)" + FieldOrder},
    {"OverlongBlanks", "IBM," + QByteArray(70000, ' ') + "1/3/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 2 (Date): ")" + QString(77, u' ') + R"(..." is not a date (M/d/yyyy))" +
         FieldOrder},
};

// The prefix keeps these apart from the second array run through the same test, so a case name has
// to be unique only within its own array.
INSTANTIATE_TEST_SUITE_P(Files, PriceCsvBadFile, ::testing::ValuesIn(BadFiles),
                         [](const auto &info) { return std::string(info.param.name); });

// The text as a spreadsheet program saves it in UTF-16, with its byte order mark.
QByteArray utf16(const char *text, QStringConverter::Encoding encoding)
{
    // The mark becomes part of the first field, which runs up to the comma byte. In little-endian
    // order "SPY," is 53 00 50 00 59 00 2C 00, so the field ends with the zero of the Y. In
    // big-endian order the comma is 00 2C, so its leading zero ends the field instead. Both
    // expected messages therefore end in \x00.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(text));
}

// Whatever bytes a file holds, the field a message quotes reads whole: control characters
// and bytes that are not UTF-8 show as escapes, a long field is cut.
const BadFile UnreadableFields[] = {
    {"Utf16LittleEndian", utf16("SPY,1/2/2024,100,1,2,0.5,1.5,1.5\r\n", QStringConverter::Utf16LE),
     R"(line 1, field 1 (Symbol): "\xFF\xFES\x00P\x00Y\x00" is not a symbol in UTF-8)" +
         FieldOrder},
    {"Utf16BigEndian", utf16("SPY,1/2/2024,100,1,2,0.5,1.5,1.5\r\n", QStringConverter::Utf16BE),
     R"(line 1, field 1 (Symbol): "\xFE\xFF\x00S\x00P\x00Y\x00" is not a symbol in UTF-8)" +
         FieldOrder},
    {"TabInAQuotedDate", "IBM,\"1/2/2024\t\",100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 2 (Date): "1/2/2024\t" is not a date (M/d/yyyy))" + FieldOrder},
    {"LineEndInAQuotedNumber", goodLines(1) + "IBM,1/3/2024,100,\"1\r\n2\",2,0.5,1.5,1.5\n",
     R"(line 2, field 4 (OpenPrice): "1\r\n2" is not a number)"},
    {"Windows1252EuroSign", "IBM,1/2/2024,100,1,2,0.5,1.5 \x80,1.5\n",
     R"(line 1, field 7 (ClosePrice): "1.5 \x80" is not a number)" + FieldOrder},
    {"NulInANumber", QByteArray("IBM,1/2/2024,\0 100,1,2,0.5,1.5,1.5\n", 35),
     R"(line 1, field 3 (Volume): "\x00 100" is not a number)" + FieldOrder},
    {"LongField", "IBM," + QByteArray(5000, '9') + ",100,1,2,0.5,1.5,1.5\n",
     R"(line 1, field 2 (Date): ")" + QString(77, u'9') + R"(..." is not a date (M/d/yyyy))" +
         FieldOrder},
    {"TabInADuplicatedTicker",
     "\"I\tbm\",1/2/2024,100,1,2,0.5,1.5,1.5\n\"I\tbm\",1/2/2024,100,1,2,0.5,1.5,1.5\n",
     R"(line 2: a price of I\tBM for 1/2/2024 is on line 1 already)"},
};

// NulInANumber passes its length of 35 explicitly, because a QByteArray made from a C string alone
// would stop at the NUL and lose the rest of the record. In the duplicated ticker the tab is shown
// as \t while the letters around it are still upper-cased.
INSTANTIATE_TEST_SUITE_P(UnreadableFields, PriceCsvBadFile, ::testing::ValuesIn(UnreadableFields),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PriceCsvImport, AFileThatCannotBeReadIsReportedByItsName)
{
    // Nothing creates this path, so opening it fails. The message gives the bare file name first,
    // then the full path in native form with the system's reason.
    const QString path = Home.filePath(QStringLiteral("missing.csv"));
    const PriceImportResult result = ImportPriceCsvFile(Db(), path);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message,
              QStringLiteral("The prices of missing.csv could not be imported: %1 could not be "
                             "read (No such file or directory).  Nothing was imported.")
                  .arg(QDir::toNativeSeparators(path)));
}

TEST_F(PriceCsvImport, ABadLineOfAFileIsReportedWithTheFileName)
{
    const QString path = Home.filePath(QStringLiteral("prices 2024.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(goodLines(3) + "IBM,1/4/2024,100,1,2,0.5,n/a,1.5\n");
    // Closing writes out what QFile still buffers; the import opens the path separately and would
    // otherwise find the text incomplete.
    file.close();
    const PriceImportResult result = ImportPriceCsvFile(Db(), path);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message,
              R"(The prices of prices 2024.csv could not be imported: line 4, field 7 )"
              R"((ClosePrice): "n/a" is not a number.  Nothing was imported.)");
    EXPECT_EQ(StoredPrices(), QList<QStringList>());
}

TEST_F(PriceCsvImport, ReportsProgressToTheEnd)
{
    QList<qsizetype> done;
    const QByteArray file = goodLines(20);
    ASSERT_TRUE(ImportPriceCsv(Db(), file, [&](qsizetype d, qsizetype) {
                    done << d;
                    return true;
                }).Ok);
    // Twenty records are too few for a report along the way, so the only call is the final one,
    // with the whole size.
    EXPECT_EQ(done, QList<qsizetype>{file.size()});
}

TEST_F(PriceCsvImport, StopsWhenAskedAndStoresNothing)
{
    InsertPrices(QStringLiteral("KEEP"), {{"2024-01-02", 1, 2, 0.5, 1.5, 100, 1.5}});
    QByteArray file;
    // There must be more than 8192 records for the callback to be asked before the end;
    // consecutive days keep every key different.
    for (int day = 0; day < 9000; ++day)
        file += "ibm," + QDate(2000, 1, 1).addDays(day).toString("M/d/yyyy").toLatin1() +
                ",100,1,2,0.5,1.5,1.5\n";
    QList<qsizetype> asked;
    const PriceImportResult result = ImportPriceCsv(Db(), file, [&](qsizetype d, qsizetype total) {
        asked << d << total;
        // Returning false asks the import to stop; true, as in the test above, lets it go on.
        return false;
    });
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Cancelled);
    // Cancelling is told apart from a refusal by the Cancelled flag and by an empty message.
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(result.Tickers, QStringList());
    // The list holds two numbers per call, so these two mean a single call and none after the
    // refusal to go on. It comes after 8192 records: 8192 days after 1/1/2000 is 6/6/2022, and the
    // reported position is where that next record begins.
    EXPECT_EQ(asked, (QList<qsizetype>{qsizetype(file.indexOf("ibm,6/6/2022")), file.size()}));
    EXPECT_EQ(StoredPrices(), (QList<QStringList>{{"KEEP", "2024-01-02", "100", "1", "2", "0.5",
                                                   "1.5", "1.5", "0"}}));
}

} // namespace
} // namespace korvale::testing
