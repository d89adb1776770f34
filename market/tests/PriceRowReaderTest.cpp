#include "market/PriceRowReader.h"
#include "market/tests/MarketFixture.h"

using namespace korvale;
using korvale::testing::D;

namespace {

const QString DailyRows = QStringLiteral(
    "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", \"Volume\", "
    "\"AdjustedClose\", \"Attributes\" FROM \"Price\" WHERE \"Symbol\" = ? ORDER BY \"Date\"");

class RowReading : public korvale::testing::MarketTest
{
protected:
    // Stores a row of SQL literals, so that each value keeps the storage class the literal
    // gives it (text, integer, real, blob or null).
    void insertLiterals(const QString &values)
    {
        ASSERT_EQ(Db().ExecuteSQL(QStringLiteral("INSERT INTO \"Price\" (\"Symbol\", \"Date\", "
                                                 "\"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                                                 "\"ClosePrice\", \"Volume\", \"AdjustedClose\", "
                                                 "\"Attributes\") VALUES ('IBM', ") +
                                  values + QLatin1Char(')')),
                  0)
            << Db().LastError().toStdString();
    }

    // The rows and the message of a load through Qt's SQL layer, row by row.
    std::pair<std::vector<PriceRow>, QStringList> throughQt(const QString &sql = DailyRows)
    {
        Dialogs.Prompts.clear();
        PriceRowReader reader(QStringLiteral("IBM"), true);
        std::vector<PriceRow> rows;
        auto query = Db().GetRecordset(sql, {QStringLiteral("IBM")});
        EXPECT_TRUE(query);
        for (PriceRow row; query && query->next();)
            if (reader.Read(*query, row))
                rows.push_back(row);
        reader.ReportSkipped();
        return {rows, Dialogs.Messages()};
    }

    std::pair<std::vector<PriceRow>, QStringList> throughReadAll(const QString &sql = DailyRows)
    {
        Dialogs.Prompts.clear();
        PriceRowReader reader(QStringLiteral("IBM"), true);
        std::vector<PriceRow> rows;
        EXPECT_TRUE(reader.ReadAll(Db(), sql, {QStringLiteral("IBM")}, rows));
        reader.ReportSkipped();
        return {rows, Dialogs.Messages()};
    }
};

void expectSameRows(const std::vector<PriceRow> &actual, const std::vector<PriceRow> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const PriceRow &a = actual[i], &e = expected[i];
        EXPECT_EQ(a.Date, e.Date) << i;
        EXPECT_EQ(a.HasOpen, e.HasOpen) << i;
        EXPECT_EQ(a.HasClose, e.HasClose) << i;
        EXPECT_EQ(a.OpenPrice, e.OpenPrice) << i;
        EXPECT_EQ(a.HighPrice, e.HighPrice) << i;
        EXPECT_EQ(a.LowPrice, e.LowPrice) << i;
        EXPECT_EQ(a.ClosePrice, e.ClosePrice) << i;
        EXPECT_EQ(a.AdjustedClose, e.AdjustedClose) << i;
        EXPECT_EQ(a.Volume, e.Volume) << i;
        EXPECT_EQ(a.Attributes, e.Attributes) << i;
    }
}

} // namespace

// SQLite's own interface reads every kind of stored value as Qt's driver gives it: the same
// rows, the same values, the same rows left out with the same message.
TEST_F(RowReading, SqlitesOwnInterfaceReadsWhatQtsDriverReads)
{
    insertLiterals("'2024-03-04', 20.25, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-05', '21.5', ' 23 ', 19, 21, 1e3, 21, '3'");
    insertLiterals("'2024-03-06', NULL, 'n/a', NULL, 22, NULL, 22, 9");
    insertLiterals("'2024-03-07', x'3130', 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-08', 20, 22, 18, 0, 100, 20, 0");
    insertLiterals("'2024-3-11', 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-12', 20, 22, 18, 20, 9007199254740993, 20, 5000000000");
    insertLiterals("'2024-03-13', 20, 22, 18, 20, 100, 20, 2.75");
    insertLiterals("'2024-03-14', 20, 22, 18, 20, 100, 20, NULL");
    insertLiterals("'２０２４-03-15', 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("20240318, 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("x'323032342D30332D3139', 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-20', 24, 26, 22, 24, 100, 12, 1");

    const auto [qtRows, qtMessages] = throughQt();
    const auto [rows, messages] = throughReadAll();
    expectSameRows(rows, qtRows);
    EXPECT_EQ(messages, qtMessages);

    // What both read, spelled out: numeric text and blobs are numbers, an integer past 32
    // bits and a real attribute word convert as QVariant converts them, a blob date is read
    // (and sorts after the text dates).
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].OpenPrice, 20.25f);
    EXPECT_EQ(rows[1].OpenPrice, 21.5f);
    EXPECT_EQ(rows[1].HighPrice, 23.0f);
    EXPECT_EQ(rows[1].Volume, 1000.0);
    EXPECT_EQ(rows[1].Attributes, 3);
    EXPECT_FALSE(rows[2].HasOpen);
    EXPECT_EQ(rows[2].LowPrice, 0.0f);
    EXPECT_EQ(rows[3].OpenPrice, 10.0f);
    EXPECT_EQ(rows[4].Volume, 9007199254740992.0);
    EXPECT_EQ(rows[4].Attributes, QVariant(qlonglong(5000000000)).toInt());
    EXPECT_EQ(rows[5].Attributes, 3);
    EXPECT_EQ(rows[6].Attributes, 0);
    EXPECT_EQ(rows[7].Date, D("2024-03-20"));
    EXPECT_EQ(rows[8].Date, D("2024-03-19"));
    EXPECT_EQ(messages, QStringList{"Some price rows of IBM could not be read and were left "
                                    "out:\n3/8/2024: the close is 0.\n'2024-3-11': the date can "
                                    "not be read.\n'20240318': the date can not be read.\n"
                                    "'２０２４-03-15': the date can not be read."});
}

// Each value is read from the column of its name, wherever the query places it.
TEST_F(RowReading, ColumnsAreReadByTheirNamesInAnyOrder)
{
    insertLiterals("'2024-03-04', 20.25, 22, 18, 20.5, 100, 19.5, 7");
    const QString shuffled = QStringLiteral(
        "SELECT \"Attributes\", \"Volume\", \"AdjustedClose\", \"ClosePrice\", \"LowPrice\", "
        "\"HighPrice\", \"OpenPrice\", \"Date\" FROM \"Price\" WHERE \"Symbol\" = ?");
    for (const auto &[rows, messages] : {throughQt(shuffled), throughReadAll(shuffled)}) {
        EXPECT_EQ(messages, QStringList());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Date, D("2024-03-04"));
        EXPECT_EQ(rows[0].OpenPrice, 20.25f);
        EXPECT_EQ(rows[0].HighPrice, 22.0f);
        EXPECT_EQ(rows[0].LowPrice, 18.0f);
        EXPECT_EQ(rows[0].ClosePrice, 20.5f);
        EXPECT_EQ(rows[0].AdjustedClose, 19.5f);
        EXPECT_EQ(rows[0].Volume, 100.0);
        EXPECT_EQ(rows[0].Attributes, 7);
    }
}

// A stored date that holds control characters is named in a visible form on both roads, so
// that the list of left-out rows keeps one row to a line and reads to its end. (A zero byte
// sorts first.)
TEST_F(RowReading, ADateWithControlCharactersIsNamedVisibly)
{
    insertLiterals("'2024-03-04' || char(9), 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024' || char(0) || '-03-05', 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-06' || char(13, 10) || 'x', 20, 22, 18, 20, 100, 20, 0");
    insertLiterals("'2024-03-07', 20, 22, 18, 20, 100, 20, 0");
    const QStringList expected{"Some price rows of IBM could not be read and were left out:\n"
                               "'2024\\x00-03-05': the date can not be read.\n"
                               "'2024-03-04\\t': the date can not be read.\n"
                               "'2024-03-06\\r\\nx': the date can not be read."};
    const auto [qtRows, qtMessages] = throughQt();
    const auto [rows, messages] = throughReadAll();
    EXPECT_EQ(qtMessages, expected);
    EXPECT_EQ(messages, expected);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Date, D("2024-03-07"));
}

// A statement SQLite refuses runs on Qt's road, which reports the error as it always has.
TEST_F(RowReading, AStatementThatFailsIsReportedAsQtReportsIt)
{
    Dialogs.Prompts.clear();
    PriceRowReader reader(QStringLiteral("IBM"), true);
    std::vector<PriceRow> rows;
    const QString bad = QStringLiteral("SELECT * FROM \"NoSuchTable\" WHERE \"Symbol\" = ?");
    EXPECT_FALSE(reader.ReadAll(Db(), bad, {QStringLiteral("IBM")}, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    const QString shown = Dialogs.Messages()[0];
    Dialogs.Prompts.clear();
    EXPECT_FALSE(Db().GetRecordset(bad, {QStringLiteral("IBM")}));
    EXPECT_EQ(Dialogs.Messages(), QStringList{shown});
}
