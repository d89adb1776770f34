/*
 * Changes stored prices in bulk through SQL statements, so that no price row is loaded into the
 * program. The last-price refresh and the split adjustment take the main connection from the
 * globals and open a transaction of their own, while the deletion works on the connection it is
 * given and leaves the transaction to its caller. Success is read from ExecuteSQL returning 0.
 */
#include "market/PriceMaintenance.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "market/PriceSplitDependant.h"

namespace korvale {

bool RefreshSymbolLastPrices()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // The latest row of each symbol (a symbol has one row a date).
    const QString latest = QStringLiteral(
        "(SELECT P.\"%1\" FROM \"Price\" AS P WHERE P.\"Symbol\" = \"Symbol\".\"Symbol\" "
        "ORDER BY P.\"Date\" DESC LIMIT 1)");
    // Each entry pairs a column of Symbol with the column of Price it is copied from.
    const QStringList columns{QStringLiteral("LastPeriodDate=Date"),
                              QStringLiteral("LastVolume=Volume"),
                              QStringLiteral("LastOpen=OpenPrice"),
                              QStringLiteral("LastHigh=HighPrice"),
                              QStringLiteral("LastLow=LowPrice"),
                              QStringLiteral("LastClose=ClosePrice"),
                              QStringLiteral("LastAdjustedClose=AdjustedClose")};
    QStringList assignments;
    for (const QString &pair : columns) {
        const QStringList parts = pair.split(QLatin1Char('='));
        // The first pair gives "LastPeriodDate" = (SELECT P."Date" ...). Each %1 is filled before
        // the two parts are joined.
        assignments << QStringLiteral("\"%1\" = ").arg(parts[0]) + latest.arg(parts[1]);
    }
    DBConnection::Transaction transaction(*db);
    // Commit is reached only when the update returned 0. Without the EXISTS condition a symbol
    // that has no price rows would have its last-bar columns overwritten with NULL.
    return transaction.Active() &&
           db->ExecuteSQL(
               QStringLiteral("UPDATE \"Symbol\" SET ") + assignments.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE EXISTS (SELECT 1 FROM \"Price\" AS P WHERE P.\"Symbol\" = "
                              "\"Symbol\".\"Symbol\")")) == 0 &&
           transaction.Commit();
}

bool ApplySplitAdjustment(const QString &symbol, float factor, const QDate &date)
{
    Globals &g = G();
    DBConnection *db = g.MainConnection.get();
    if (!db)
        return false;
    DBConnection::Transaction transaction(*db);
    bool ok = transaction.Active() &&
              db->ExecuteSQL(
                  QStringLiteral("UPDATE \"Price\" SET \"AdjustedClose\" = \"AdjustedClose\" * ? "
                                 "WHERE \"Symbol\" = ? AND \"Date\" <= ?"),
                  {double(factor), symbol, StoredDate(date)}) == 0;
    // The dependants write on the same connection, inside the transaction opened above. After the
    // first failure the && keeps the remaining ones from being called, and Commit is not reached.
    for (const auto &dependant : g.PriceSplitDependants)
        ok = ok && dependant->AdjustForSplit(symbol, factor, *db);
    return ok && transaction.Commit();
}

bool DeletePriceHistory(DBConnection &connection, const QString &ticker, const QDate &after,
                        const QDate &before)
{
    // Each condition is added together with its parameter, so that the bound values stay in the
    // order of the placeholders. With 3/1/2024 and 3/5/2024 as bounds, the rows of 3/2 to 3/4 go.
    QString sql = QStringLiteral("DELETE FROM \"Price\" WHERE \"Symbol\" = ?");
    SqlParams params{ticker};
    if (after.isValid()) {
        sql += QStringLiteral(" AND \"Date\" > ?");
        params << StoredDate(after);
    }
    if (before.isValid()) {
        sql += QStringLiteral(" AND \"Date\" < ?");
        params << StoredDate(before);
    }
    return connection.ExecuteSQL(sql, params) == 0;
}

} // namespace korvale
