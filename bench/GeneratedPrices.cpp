#include "bench/GeneratedPrices.h"

#include "core/DBConnection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace korvale {

namespace {

void fail(const QSqlQuery &query)
{
    std::fprintf(stderr, "generating prices failed: %s\n%s\n", qPrintable(query.lastError().text()),
                 qPrintable(query.lastQuery()));
    std::exit(1);
}

void prepare(QSqlQuery &query, const QString &sql)
{
    if (!query.prepare(sql))
        fail(query);
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        fail(query);
}

} // namespace

QString GeneratedTicker(int i)
{
    return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
}

int GeneratePriceTable(DBConnection &db, int symbols, int years, const QDate &lastDay)
{
    db.ExecuteSQL(QStringLiteral("PRAGMA synchronous = OFF"));
    DBConnection::Transaction transaction(db);
    QSqlQuery query(db.Connection());
    prepare(query,
            QStringLiteral(
                "CREATE TEMP TABLE \"BenchDay\" (\"n\" INTEGER PRIMARY KEY, \"Date\" TEXT)"));
    run(query);
    prepare(query, QStringLiteral("INSERT INTO \"BenchDay\" (\"n\", \"Date\") VALUES (?, ?)"));
    int days = 0;
    for (QDate d = lastDay.addYears(-years).addDays(1); d <= lastDay; d = d.addDays(1))
        if (d.dayOfWeek() < Qt::Saturday) {
            query.addBindValue(++days);
            query.addBindValue(d.toString(Qt::ISODate));
            run(query);
        }

    prepare(query, QStringLiteral(
                       "INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"OpenPrice\", \"HighPrice\", "
                       "\"LowPrice\", "
                       "\"ClosePrice\", \"Volume\", \"AdjustedClose\") "
                       "WITH RECURSIVE p(symbol, first, seed, days, split) AS (SELECT :symbol, "
                       ":first, :seed, :days, :split), "
                       "walk(n, open, close) AS (SELECT 1, first, first FROM p UNION ALL "
                       "SELECT n + 1, close, max(1.0, close * (1.0 + ((n * 7919 + p.seed) % 2001 - "
                       "1000) / 100000.0)) "
                       "FROM walk, p WHERE n < p.days) "
                       "SELECT p.symbol, d.\"Date\", open, max(open, close) * 1.01, min(open, "
                       "close) * 0.99, close, "
                       "100000 + (walk.n * 104729 + p.seed) % 50000, CASE WHEN walk.n <= p.split "
                       "THEN close * 0.5 ELSE close END "
                       "FROM walk JOIN \"BenchDay\" AS d ON d.\"n\" = walk.n, p ORDER BY walk.n"));
    for (int s = 0; s < symbols; ++s) {
        query.bindValue(QStringLiteral(":symbol"), GeneratedTicker(s));
        query.bindValue(QStringLiteral(":first"), 20.0 + s % 80);
        query.bindValue(QStringLiteral(":seed"), s * 31);
        query.bindValue(QStringLiteral(":days"), days);
        query.bindValue(QStringLiteral(":split"), days / 2);
        run(query);
    }
    query.finish();
    if (!transaction.Commit()) {
        std::fprintf(stderr, "commit failed\n");
        std::exit(1);
    }
    std::printf("Generated %d symbols x %d days\n", symbols, days);
    return days;
}

void FollowGenerated(DBConnection &db, int symbols)
{
    DBConnection::Transaction transaction(db);
    for (int i = 0; i < symbols; ++i) {
        db.ExecuteSQL(QStringLiteral("INSERT INTO \"Symbol\" (\"Symbol\") VALUES (?)"),
                      {GeneratedTicker(i)});
        db.ExecuteSQL(
            QStringLiteral("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, ?)"),
            {GeneratedTicker(i)});
    }
    transaction.Commit();
}

} // namespace korvale
