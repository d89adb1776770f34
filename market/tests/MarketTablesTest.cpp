/*
 * Pins down the layout of the market tables: column order, defaults, letter case in the keys, and
 * the index that serves a date range. The tests speak plain SQL, writing through ExecuteSQL, where
 * 0 means success, and comparing what Rows reads back as text.
 */
#include "market/MarketTables.h"
#include "core/Schema.h"
#include "testing/TestApp.h"

using namespace korvale;

class MarketTables : public korvale::testing::TestApp
{
protected:
    // Sorting by cid gives the names in the order the table declares them, so a moved column fails
    // as surely as a missing one. For an unknown table SQLite returns no rows and the list is
    // empty.
    QStringList columns(const QString &table)
    {
        QStringList names;
        for (const QStringList &row :
             Rows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
            names << row.first();
        return names;
    }
};

TEST_F(MarketTables, AreCreatedWithEveryColumn)
{
    EXPECT_EQ(columns("Price"),
              (QStringList{"Symbol", "Date", "OpenPrice", "HighPrice", "LowPrice", "ClosePrice",
                           "Volume", "AdjustedClose", "Attributes"}));
    EXPECT_EQ(columns("IntradayPrice"),
              (QStringList{"Symbol", "Date", "Time", "OpenPrice", "HighPrice", "LowPrice",
                           "ClosePrice", "Volume", "Change", "ChangePercent", "PreviousClose"}));
    EXPECT_EQ(columns("Date"), (QStringList{"id", "Date", "Day", "Month", "Year", "Weekday"}));
    EXPECT_EQ(columns("Symbol"),
              (QStringList{"Id", "Symbol", "SecurityName", "EarningsDate", "LastPriceUpdate",
                           "LastPeriodDate", "LastVolume", "LastOpen", "LastHigh", "LastLow",
                           "LastClose", "LastAdjustedClose"}));
}

TEST_F(MarketTables, PriceRowsInsertedWithoutAttributesReadBackAsZero)
{
    // Neither insert names every column, so the values read back below come from the tables'
    // defaults; without one a column would hold NULL, not 0.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
                              "('IBM', '2024-03-05', 10)"),
              0);
    ASSERT_EQ(
        Db().ExecuteSQL(
            "INSERT INTO \"IntradayPrice\" (\"Symbol\", \"Date\") VALUES ('IBM', '2024-03-06')"),
        0);
    EXPECT_EQ(Rows("SELECT \"Attributes\" FROM \"Price\""), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(Rows("SELECT \"PreviousClose\" FROM \"IntradayPrice\""), (QList<QStringList>{{"0"}}));
}

TEST_F(MarketTables, APriceDateIsStoredOncePerSymbolWhateverTheLetterCase)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
                              "('IBM', '2024-03-05', 10)"),
              0);
    // Differs from the first row's key by letter case only, so it is refused. The next two inserts
    // each change one half of the key and are accepted.
    EXPECT_NE(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
                              "('ibm', '2024-03-05', 11)"),
              0);
    EXPECT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
                              "('IBM', '2024-03-06', 11)"),
              0);
    EXPECT_EQ(Db().ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\") VALUES "
                              "('MSFT', '2024-03-05', 11)"),
              0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), (QList<QStringList>{{"3"}}));
}

TEST_F(MarketTables, ATickerIsStoredOnceWhateverTheLetterCase)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM')"), 0);
    EXPECT_NE(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('Ibm')"), 0);
    // The comparison ignores case as well, and the stored spelling stays that of the first insert.
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Symbol\" WHERE \"Symbol\" = 'ibm'"),
              (QList<QStringList>{{"IBM"}}));
}

TEST_F(MarketTables, OneSymbolsDateRangeIsReadThroughTheSymbolAndDateKey)
{
    const auto plan = Rows(
        "EXPLAIN QUERY PLAN SELECT \"Date\", \"ClosePrice\" FROM \"Price\" WHERE \"Symbol\" = ? "
        "AND \"Date\" >= ? ORDER BY \"Date\" DESC LIMIT 250",
        {"IBM", "2020-01-01"});
    // SQLite lists one row per plan step. A single row means the index also supplies the
    // descending order, since a sort would add a row.
    ASSERT_EQ(plan.size(), 1);
    // SQLite's plan text shows >= as >.
    EXPECT_TRUE(plan[0].last().startsWith(
        "SEARCH Price USING INDEX sqlite_autoindex_Price_1 (Symbol=? AND Date>?)"))
        << plan[0].last().toStdString();
}
