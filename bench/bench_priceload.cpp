// Loading one symbol's prices from a database of 500 symbols with 25 years of daily bars:
// the daily series as the chart loads it, its weekly and monthly bars, and, for scale, the
// bare reading of the same rows, through Qt's SQL layer and through SQLite's own interface
// on a connection of its own. PriceSeries::Read of the daily series should stay within 1.3
// times the bare SQLite read.
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "workbench/Application.h"
#include "workbench/ProgramTables.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sqlite3.h>

using namespace korvale;

namespace {

constexpr int SymbolCount = 500;
constexpr int Years = 25;
const QDate LastDay(2024, 12, 31);

QString ticker(int i)
{
    return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The chart shows the first symbol with today's quote, on the last generated day.
class BenchHost final : public HeadlessHost
{
public:
    bool UseIntraday() const override { return true; }
    QString ChartSymbol() const override { return ticker(0); }
    QDate Today() const override { return LastDay; }
};

BenchHost host;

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

// Every weekday of the 25 years, for every symbol: a walk with a fixed pseudo-random step and
// a 2:1 split halfway. One transaction; one prepared insert, run once per symbol, lets SQLite
// make the symbol's rows itself.
void generatePrices(DBConnection &db)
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
    for (QDate d = LastDay.addYears(-Years).addDays(1); d <= LastDay; d = d.addDays(1))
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
    for (int s = 0; s < SymbolCount; ++s) {
        query.bindValue(QStringLiteral(":symbol"), ticker(s));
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
    std::printf("Generated %d symbols x %d days\n", SymbolCount, days);
}

const char DailyRows[] =
    "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", \"Volume\", "
    "\"AdjustedClose\", \"Attributes\" FROM \"Price\" WHERE \"Symbol\" = ? ORDER BY \"Date\"";

// Reads one symbol's rows through Qt's SQL layer and nothing more.
void BM_ReadRows(benchmark::State &state)
{
    DBConnection &db = *G().MainConnection;
    int i = 0;
    for (auto _ : state) {
        auto query = db.GetRecordset(QString::fromLatin1(DailyRows), {ticker(i++ % SymbolCount)});
        double sum = 0;
        while (query->next()) {
            sum += query->value(0).toString().size();
            for (int c = 1; c < 8; ++c)
                sum += query->value(c).toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Reads the same rows through SQLite's own interface, on a connection of its own to the same
// file: the floor of what a daily load can cost.
void BM_ReadRowsSqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    const QByteArray file = G().MainConnection->CurrentCatalog().toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, DailyRows, -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QByteArray symbol = ticker(i++ % SymbolCount).toUtf8();
        sqlite3_bind_text(statement, 1, symbol.constData(), int(symbol.size()), SQLITE_STATIC);
        double sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sum += sqlite3_column_bytes(statement, 0);
            for (int c = 1; c < 8; ++c)
                sum += sqlite3_column_double(statement, c);
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void load(benchmark::State &state, qint32 interval, qint32 viewPeriods, qint32 studyPeriods)
{
    G().CurrentView->BarInterval = interval;
    G().CurrentView->StudyPeriods = viewPeriods;
    int i = 0;
    std::int64_t bars = 0;
    for (auto _ : state) {
        PriceSeries series;
        series.Key = QStringLiteral("?");
        series.SetSymbol(ticker(i++ % SymbolCount));
        series.StudyPeriods = studyPeriods;
        series.Read();
        bars = series.Prices ? series.Prices->Count() : 0;
        benchmark::DoNotOptimize(series.Prices);
    }
    state.counters["bars"] = double(bars);
}

void BM_LoadDaily(benchmark::State &state)
{
    load(state, 0, 0, 0);
}

void BM_LoadDaily250(benchmark::State &state)
{
    load(state, 0, 0, 250);
}

void BM_LoadWeekly(benchmark::State &state)
{
    load(state, 1, Years * 53, 0);
}

void BM_LoadMonthly(benchmark::State &state)
{
    load(state, 2, Years * 12, 0);
}

} // namespace

BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowsSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDaily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDaily250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWeekly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMonthly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVALE_HOME", home.path().toUtf8());
    Globals globals;
    globals.Tables = ProgramTables();
    globals.MarketHost = &host;
    globals.CurrentView = std::make_shared<View>();
    if (!OpenDatabase()) {
        std::fprintf(stderr, "the benchmark database could not be opened\n");
        return 1;
    }
    generatePrices(*globals.MainConnection);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutdownApplication(nullptr);
    return 0;
}
