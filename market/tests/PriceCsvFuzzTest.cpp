// Mutated price files through the import, with a fixed seed and bounded sizes: each one is
// stored whole or refused with a message and nothing stored; a refusal names a line the text
// has, no stored ticker is empty or holds the replacement character, and reading the file a few
// bytes at a time gives exactly what reading the text at once gives.
#include "market/PriceCsv.h"

#include "market/tests/MarketFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace korvale::testing {
namespace {

constexpr unsigned Seed = 20261214;
constexpr int Rounds = 600;

// Files the mutations start from: plain ones, and the inputs that once went wrong (a quoted
// field holding a line end before a bad date, bytes that are not UTF-8 in a ticker, a
// byte-order mark before an empty ticker).
const char *const Seeds[] = {
    "IBM,3/5/2024,1200,10.5,12,9.25,11,10.75\r\nibm,3/6/2024,1300,11,13,10,12,12\r\n",
    "\"IBM\", \"3/6/2024\",1300,11,13,10,12,12\n\nmsft,12/31/2023,5,1,2,0.5,1.5,1.5",
    "IBM,3/5/2024,1200,10\n11,9,10.5,10.5\nIBM,3/6/2024,1,2,3,4,5,6\n",
    "\"AA\nA\",1/2/2024,100,1,2,0.5,1.5,1.5\r\nIBM,1/3/2024,100,1,2,0.5,1.5,1.5\r\n"
    "IBM,13/4/2024,100,1,2,0.5,1.5,1.5\r\n",
    "IBM,1/2/2024,100,1,2,0.5,1.5,1.5\nM\xE4X,1/3/2024,100,1,2,0.5,1.5,1.5\n",
    "m\xC3\xA4x,1/3/2024,+1e3,1,2,0.5,1.5,1.5\r\"x\"\"y\",1/4/2024,1,1,1,1,1,1\r",
    "\xEF\xBB\xBF,1/2/2024,100,1,2,0.5,1.5,1.5\nAAA,1/3/2024,100,1,2,0.5,1.5,1.5\n",
};

// Pieces a mutation inserts: the bytes that separate, quote and end, and the ones that
// convert badly.
const char *const Pieces[] = {
    ",",
    "\"",
    "\n",
    "\r",
    "\r\n",
    " ",
    "\t",
    "/",
    ".",
    "-",
    "+",
    "e",
    "0",
    "9",
    "1/2/2024",
    "\xE4",
    "\xEF\xBF\xBD",
    "\xC3",
    "\x80",
    "ibm",
    "\"\"",
    "\xEF\xBB\xBF",
    "\0", // the last: a NUL byte
};

QByteArray mutated(std::mt19937 &random)
{
    std::uniform_int_distribution<std::size_t> seed(0, std::size(Seeds) - 1);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1);
    std::uniform_int_distribution<int> kind(0, 3), count(1, 6);
    QByteArray text = Seeds[seed(random)];
    for (int n = count(random); n > 0; --n) {
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
        switch (kind(random)) {
        case 0: { // insert a piece
            const char *p = Pieces[piece(random)];
            text.insert(at, p[0] == 0 ? QByteArray(1, '\0') : QByteArray(p));
            break;
        }
        case 1: // drop a few bytes
            text.remove(at, std::uniform_int_distribution<qsizetype>(1, 4)(random));
            break;
        case 2: // flip a byte
            if (at < text.size())
                text[at] = char(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        default: // repeat a stretch
            text.insert(at, text.mid(at, std::uniform_int_distribution<qsizetype>(1, 40)(random)));
            break;
        }
    }
    return text;
}

// The lines a text has: one more than its line ends (CR LF counted once).
int lineCount(const QByteArray &text)
{
    return int(text.count('\n') + text.count('\r') - text.count("\r\n")) + 1;
}

class PriceCsvFuzz : public MarketTest
{
protected:
    PriceCsvFuzz()
    {
        InsertPrices(QStringLiteral("KEEP"), {{"2024-01-02", 1, 2, 0.5, 1.5, 100, 1.5}});
    }
    QList<QStringList> Stored()
    {
        return Rows(QStringLiteral("SELECT \"Symbol\", \"Date\", \"Volume\", \"ClosePrice\" "
                                   "FROM \"Price\" ORDER BY \"Symbol\", \"Date\""));
    }
    void Forget()
    {
        ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\" WHERE \"Symbol\" <> 'KEEP'"), 0);
    }
};

TEST_F(PriceCsvFuzz, EveryFileIsStoredWholeOrRefusedWithItsLine)
{
    std::mt19937 random(Seed);
    const QList<QStringList> kept = Stored();
    const QString path = Home.filePath(QStringLiteral("fuzz.csv"));
    const QRegularExpression lineNamed(
        QStringLiteral(R"(^The prices could not be imported: )"
                       R"(line (\d+)[:,].*\.  Nothing was imported\.$)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (int round = 0; round < Rounds; ++round) {
        const QByteArray text = mutated(random);
        SCOPED_TRACE(text.toPercentEncoding().toStdString());
        const PriceImportResult whole = ImportPriceCsv(Db(), text);
        const QList<QStringList> stored = Stored();
        if (whole.Ok) {
            ASSERT_EQ(stored.size(), kept.size() + whole.Rows);
            for (const QStringList &row : stored) {
                ASSERT_FALSE(row[0].contains(QChar::ReplacementCharacter));
                ASSERT_FALSE(row[0].isEmpty());
            }
        } else {
            ASSERT_EQ(stored, kept);
            const QRegularExpressionMatch match = lineNamed.match(whole.Message);
            ASSERT_TRUE(match.hasMatch()) << whole.Message.toStdString();
            ASSERT_LE(match.captured(1).toInt(), lineCount(text));
        }
        Forget();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const qsizetype block = std::uniform_int_distribution<qsizetype>(1, 16)(random);
        const PriceImportResult read = ImportPriceCsvFile(Db(), path, {}, block);
        ASSERT_EQ(read.Ok, whole.Ok) << block;
        ASSERT_EQ(read.Rows, whole.Rows) << block;
        ASSERT_EQ(
            read.Message,
            QString(whole.Message).replace("The prices could", "The prices of fuzz.csv could"))
            << block;
        ASSERT_EQ(Stored(), stored) << block;
        Forget();
    }
}

} // namespace
} // namespace korvale::testing
