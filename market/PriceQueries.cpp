/*
 * Builds and runs the SQL that reads and replaces stored daily and intraday prices, and supplies
 * the SQL text with which other queries join a day's price. Each function works on the connection
 * passed in and opens no transaction. Reads hand back an optional and writes a bool that is true
 * when ExecuteSQL returned 0. Dates are bound through StoredDate, so that they compare with the
 * stored form.
 */
#include "market/PriceQueries.h"

#include "core/StoredDate.h"
#include "core/StoredRow.h"

namespace korvale {

std::optional<StoredPriceDay> NewestStoredPrice(DBConnection &db, const QString &ticker)
{
    auto query = db.GetRecordset(
        QStringLiteral("SELECT \"Date\", \"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = ? "
                       "ORDER BY \"Date\" DESC LIMIT 1"),
        {ticker});
    if (!query)
        return std::nullopt;
    StoredPriceDay day;
    // Without a row the day keeps its null Date, which tells a ticker with no prices from a failed
    // statement.
    if (query->next()) {
        const StoredRow row(*query);
        day.Date = ReadStoredDate(row["Date"]);
        day.AdjustedClose = row["AdjustedClose"].toFloat();
    }
    return day;
}

std::optional<bool> StoredSymbolExists(DBConnection &db, const QString &ticker)
{
    // NOCASE folds only the ASCII letters A to Z; other letters must match exactly.
    auto query = db.GetRecordset(
        QStringLiteral("SELECT 1 FROM \"Symbol\" WHERE \"Symbol\" = ? COLLATE NOCASE LIMIT 1"),
        {ticker});
    if (!query)
        return std::nullopt;
    return query->next();
}

std::optional<QDate> NewestSymbolPeriod(DBConnection &db)
{
    // MAX over an empty table still returns one row, holding NULL, so the count is asked first to
    // recognise a table without symbols.
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"Symbol\"")).toInt() == 0)
        return std::nullopt;
    return ReadStoredDate(
        db.Scalar(QStringLiteral("SELECT MAX(\"LastPeriodDate\") FROM \"Symbol\"")));
}

bool InsertPricesFrom(DBConnection &db, const QString &select, const SqlParams &params)
{
    // The columns are matched to those of the select by position and not by name, so a select in
    // another order would store values in the wrong columns.
    return db.ExecuteSQL(
               QStringLiteral("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"OpenPrice\", "
                              "\"HighPrice\", \"LowPrice\", \"ClosePrice\", \"Volume\", "
                              "\"AdjustedClose\") ") +
                   select,
               params) == 0;
}

bool DeleteIntradayPrice(DBConnection &db, const QString &ticker, const QDate &day)
{
    return db.ExecuteSQL(QStringLiteral(
                             "DELETE FROM \"IntradayPrice\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                         {ticker, StoredDate(day)}) == 0;
}

bool ReplaceIntradayPrice(DBConnection &db, const IntradayQuote &quote)
{
    const QString day = StoredDate(quote.Date);
    // The delete comes first and the insert runs only if it succeeded. A quote of 3/5 removes
    // those of 3/4 and 3/5 but leaves one of 3/6. An unknown Change is bound as a null of type
    // double, so that the column gets NULL and not 0.
    return db.ExecuteSQL(QStringLiteral("DELETE FROM \"IntradayPrice\" WHERE \"Symbol\" = ? AND "
                                        "\"Date\" <= ?"),
                         {quote.Symbol, day}) == 0 &&
           db.ExecuteSQL(
               QStringLiteral("INSERT INTO \"IntradayPrice\" (\"Symbol\", \"Date\", \"Time\", "
                              "\"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", "
                              "\"Volume\", \"Change\", \"ChangePercent\") VALUES (?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?)"),
               {quote.Symbol, day, quote.Time, quote.Open, quote.High, quote.Low, quote.Close,
                quote.Volume,
                quote.Change ? QVariant(*quote.Change) : QVariant(QMetaType::fromType<double>()),
                quote.ChangePercent}) == 0;
}

QString JoinPriceOfDay(const QString &tickerColumn, const QString &dateColumn)
{
    // Being a left join, it keeps the query's rows that have no price that day, with NULL in the
    // price columns. Both arguments go into the SQL unchanged, so they must already be qualified
    // and quoted as the query needs.
    return QStringLiteral(" LEFT JOIN \"Price\" ON ") + tickerColumn +
           QStringLiteral(" = \"Price\".\"Symbol\" AND ") + dateColumn +
           QStringLiteral(" = \"Price\".\"Date\"");
}

QString JoinedPriceColumns(const QStringList &columns)
{
    QStringList qualified;
    // OpenPrice and Volume give "Price"."OpenPrice", "Price"."Volume"; an empty list gives an
    // empty string.
    for (const QString &column : columns)
        qualified << QStringLiteral("\"Price\".\"%1\"").arg(column);
    return qualified.join(QStringLiteral(", "));
}

std::optional<StoredCloses> ClosesOnOrBefore(DBConnection &db, const QString &ticker,
                                             const QDate &day)
{
    if (!day.isValid())
        return std::nullopt;
    // The newest row not after the day wins: for Sunday 3/10/2024 that is the row of Friday 3/8
    // when the weekend has none.
    auto query = db.GetRecordset(
        QStringLiteral(
            "SELECT \"ClosePrice\", \"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = ? "
            "AND \"Date\" <= ? ORDER BY \"Date\" DESC LIMIT 1"),
        {ticker, StoredDate(day)});
    if (!query || !query->next())
        return std::nullopt;
    const StoredRow row(*query);
    return StoredCloses{row["ClosePrice"].toFloat(), row["AdjustedClose"].toFloat()};
}

} // namespace korvale
