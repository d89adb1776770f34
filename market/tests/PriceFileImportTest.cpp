// Importing a price file that is not a regular file, or that another program changes while
// the import reads it: a message that names the file and how far the reading had come, and
// nothing stored. Never a crash.
#include "market/PriceCsv.h"

#include "market/tests/MarketFixture.h"
#include "testing/CaseName.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace korvale::testing {
namespace {

constexpr qsizetype Block = 1 << 20; // the import's default block

class PriceFileImport : public MarketTest
{
protected:
    PriceFileImport()
    {
        InsertPrices(QStringLiteral("KEEP"), {{"2024-01-02", 1, 2, 0.5, 1.5, 100, 1.5}});
    }

    QList<QStringList> StoredPrices()
    {
        return Rows(QStringLiteral("SELECT \"Symbol\", \"Date\", \"ClosePrice\" FROM \"Price\" "
                                   "ORDER BY \"Symbol\", \"Date\""));
    }
    const QList<QStringList> Kept = {{"KEEP", "2024-01-02", "1.5"}};

    static void Write(const QString &path, const QByteArray &contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    static QString NotImported(const QString &name, const QString &why)
    {
        return QStringLiteral("The prices of %1 could not be imported: %2.  Nothing was imported.")
            .arg(name, why);
    }
};

// `count` lines of 200 tickers over consecutive days, each line whole.
QByteArray priceLines(int count)
{
    QByteArray lines;
    lines.reserve(qsizetype(count) * 40);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < count; ++i)
        lines += "T" + QByteArray::number(i % 200) + "," +
                 first.addDays(i / 200).toString("M/d/yyyy").toLatin1() + ",1000,1,2,0.5,1.5,1.5\n";
    return lines;
}

// A pipe, a device or a folder is refused before it is read: the import neither waits for a
// writer nor reads for ever.
TEST_F(PriceFileImport, OnlyARegularFileIsImported)
{
    const QString pipe = Home.filePath(QStringLiteral("prices.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), Home.path()}) {
        SCOPED_TRACE(path.toStdString());
        const PriceImportResult result = ImportPriceCsvFile(Db(), path);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message,
                  NotImported(QFileInfo(path).fileName(),
                              QDir::toNativeSeparators(path) + " is not a regular file"));
    }
    EXPECT_EQ(StoredPrices(), Kept);
}

struct ChangeCase
{
    const char *name;
    std::function<void(const QString &path, const QString &replacement)> change;
    const char *how;
};

class ChangingFile : public PriceFileImport, public ::testing::WithParamInterface<ChangeCase>
{
};

// A file of 1,000,000 lines that another thread changes once the import has stored its first
// rows: the import stops at the end of the block it holds, says so, and stores nothing.
TEST_P(ChangingFile, AFileChangedDuringTheImportStoresNothing)
{
    const QString path = Home.filePath(QStringLiteral("big.csv"));
    const QString replacement = Home.filePath(QStringLiteral("other.csv"));
    const QByteArray contents = priceLines(1000000);
    Write(path, contents);
    Write(replacement, priceLines(10));

    int calls = 0;
    const PriceImportResult result =
        ImportPriceCsvFile(Db(), path, [&](qsizetype, qsizetype total) {
            EXPECT_EQ(total, contents.size());
            if (++calls == 1)
                std::thread(GetParam().change, path, replacement).join();
            return true;
        });

    // The reading notices the change when it needs the next block.
    const int reached = int(contents.left(Block).count('\n')) + 1;
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message,
              NotImported("big.csv", QStringLiteral("%1 changed while it was read (%2); the "
                                                    "reading had reached line %3")
                                         .arg(QDir::toNativeSeparators(path))
                                         .arg(QLatin1String(GetParam().how))
                                         .arg(reached)));
    EXPECT_EQ(result.Rows, 0);
    EXPECT_EQ(result.Tickers, QStringList());
    EXPECT_EQ(StoredPrices(), Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingFile,
    ::testing::Values(ChangeCase{"TruncatedToHalf",
                                 [](const QString &path, const QString &) {
                                     QFile::resize(path, QFileInfo(path).size() / 2);
                                 },
                                 "it was shortened"},
                      ChangeCase{"Replaced",
                                 [](const QString &path, const QString &replacement) {
                                     std::rename(QFile::encodeName(replacement).constData(),
                                                 QFile::encodeName(path).constData());
                                 },
                                 "it was replaced"},
                      ChangeCase{"Deleted",
                                 [](const QString &path, const QString &) { QFile::remove(path); },
                                 "it was deleted"}),
    CaseName());

// A file deleted after its last line was read but before the rows were committed: the rows
// would stand for a file that no longer is.
TEST_F(PriceFileImport, AFileDeletedBeforeTheCommitStoresNothing)
{
    const QString path = Home.filePath(QStringLiteral("small.csv"));
    Write(path, priceLines(8192));
    const PriceImportResult result = ImportPriceCsvFile(Db(), path, [&](qsizetype, qsizetype) {
        QFile::remove(path);
        return true;
    });
    EXPECT_EQ(result.Message,
              NotImported("small.csv", QDir::toNativeSeparators(path) +
                                           " changed while it was read (it was deleted); the "
                                           "reading had reached line 8193"));
    EXPECT_EQ(StoredPrices(), Kept);
}

// Reading a block at a time gives what reading the text at once gives, wherever the blocks
// end: records, line numbers, and the line of an earlier duplicate.
TEST_F(PriceFileImport, BlocksOfAnySizeReadAsTheWholeText)
{
    const QByteArray good = "\"ibm\",1/2/2024,100,1,2,0.5,1.5,1.5\r\n\r\n  \"A\r\nB\" , 1/3/2024,"
                            "\r\n100,1,2,0.5,1.5,1.5\rMSFT,1/4/2024,5,1,2,0.5,1.5,1.5";
    const QByteArray duplicate = good + "\n\"a\r\nb\",1/3/2024,1,1,1,1,1,1\n";
    const QString path = Home.filePath(QStringLiteral("blocks.csv"));
    for (const QByteArray &contents : {good, duplicate}) {
        const PriceImportResult whole = ImportPriceCsv(Db(), contents);
        const QList<QStringList> stored = StoredPrices();
        const QString message =
            QString(whole.Message).replace("The prices could", "The prices of blocks.csv could");
        ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\" WHERE \"Symbol\" <> 'KEEP'"), 0);
        Write(path, contents);
        for (qsizetype block : {1, 2, 3, 5, 8, 13, 64}) {
            SCOPED_TRACE(block);
            const PriceImportResult read = ImportPriceCsvFile(Db(), path, {}, block);
            EXPECT_EQ(read.Ok, whole.Ok);
            EXPECT_EQ(read.Rows, whole.Rows);
            EXPECT_EQ(read.Tickers, whole.Tickers);
            EXPECT_EQ(read.Message, message);
            EXPECT_EQ(StoredPrices(), stored);
            ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\" WHERE \"Symbol\" <> 'KEEP'"), 0);
        }
        ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\" WHERE \"Symbol\" <> 'KEEP'"), 0);
    }
}

} // namespace
} // namespace korvale::testing
