// Exporting and importing a view of 10 strategies, each with a net of 50 nodes (25 places and
// 25 transitions, 50 arcs of 2 segments, 2 notes), 20 data series and 5 fuzzy sets of 4
// functions, beside the floor of each: reading the same rows with one query per table and
// no XML, and inserting the same rows with one prepared statement per table in one
// transaction. The target is at most 200 ms for the export and for the import.
#include "bench/BenchHome.h"
#include "bench/BenchMain.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "exchange/XMLExchange.h"
#include "platform/TestDialogs.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace korvale;

namespace {

constexpr int Strategies = 10;
constexpr int Places = 25;
constexpr int Transitions = 25;
constexpr int SeriesCount = 20;
constexpr int Sets = 5;
constexpr qint32 ViewId = 1;

// The tables of the view's rows, each read by its owner column, in the order of the file.
const char *const ReadQueries[] = {
    R"(SELECT * FROM "Workflow" WHERE "Id" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1) ORDER BY "Id")",
    R"(SELECT * FROM "Transition" WHERE "WorkflowId" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1) ORDER BY "Id")",
    R"(SELECT * FROM "Place" WHERE "WorkflowId" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1) ORDER BY "Id")",
    R"(SELECT * FROM "Arc" WHERE "WorkflowId" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1) ORDER BY "Id")",
    R"(SELECT * FROM "Vector" WHERE "ArcId" IN (SELECT "Id" FROM "Arc" WHERE "WorkflowId" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1)) ORDER BY "Id")",
    R"(SELECT * FROM "Notation" WHERE "WorkflowId" IN (SELECT "WorkflowId" FROM "Strategy" WHERE "ViewId" = 1) ORDER BY "Id")",
    R"(SELECT * FROM "Strategy" WHERE "ViewId" = 1 ORDER BY "Id")",
    R"(SELECT * FROM "DataSeries" WHERE "ViewId" = 1 ORDER BY "Id")",
    R"(SELECT * FROM "FuzzySet" WHERE "ViewId" = 1 ORDER BY "Id")",
    R"(SELECT * FROM "FuzzyFunction" WHERE "FuzzySetId" IN (SELECT "Id" FROM "FuzzySet" WHERE "ViewId" = 1))",
};

// The view and its rows, stored with explicit ids.
bool generate(DBConnection &db)
{
    DBConnection::Transaction transaction(db);
    const auto run = [&](const QString &sql, const SqlParams &params) {
        return db.ExecuteSQL(sql, params) == 0;
    };
    bool ok =
        run(R"(INSERT INTO "View" ("Id", "UserId", "Name") VALUES (?, 1, 'Bench'))", {ViewId});
    int arc = 0;
    for (int s = 1; ok && s <= Strategies; ++s) {
        ok =
            run(R"(INSERT INTO "Workflow" ("Id", "StartPlaceName", "EndPlaceName") VALUES (?, 'Start', 'End'))",
                {s}) &&
            run(R"(INSERT INTO "Strategy" ("Id", "ViewId", "Name", "WorkflowId") VALUES (?, ?, ?, ?))",
                {s, ViewId, QStringLiteral("Strategy %1").arg(s), s});
        for (int n = 1; ok && n <= Places; ++n) {
            const int place = s * 100 + n;
            const int transition = s * 100 + n;
            ok =
                run(R"(INSERT INTO "Place" ("Id", "WorkflowId", "Name", "Caption", "CtlTop", "CtlLeft") VALUES (?, ?, ?, ?, ?, ?))",
                    {place, s, QStringLiteral("P%1").arg(n), QStringLiteral("Place %1").arg(n),
                     n * 300.0, 120.5}) &&
                run(R"(INSERT INTO "Transition" ("Id", "WorkflowId", "Name", "Caption", "ObjectClassName", "ObjectName", "SubflowId", "CtlTop", "CtlLeft") VALUES (?, ?, ?, ?, 'FuzzySet', ?, 0, ?, ?))",
                    {transition, s, QStringLiteral("T%1").arg(n),
                     QStringLiteral("Transition %1 & more").arg(n),
                     QStringLiteral("Set%1").arg(n % Sets), n * 300.0, 900.25});
            for (int direction = 0; ok && direction < 2; ++direction) {
                ++arc;
                ok = run(
                    R"(INSERT INTO "Arc" ("Id", "WorkflowId", "PlaceId", "TransitionId", "ArcDirection", "Guard") VALUES (?, ?, ?, ?, ?, 'x<1'))",
                    {arc, s, place, transition, direction});
                for (int v = 0; ok && v < 2; ++v)
                    ok = run(
                        R"(INSERT INTO "Vector" ("ArcId", "X1", "Y1", "X2", "Y2") VALUES (?, ?, ?, ?, ?))",
                        {arc, 10.5 * v, 20.25, 30.0, 40.75});
            }
        }
        for (int note = 0; ok && note < 2; ++note)
            ok = run(
                R"(INSERT INTO "Notation" ("WorkflowId", "Caption", "Top", "Left") VALUES (?, 'A note', 100, 200))",
                {s});
    }
    for (int d = 1; ok && d <= SeriesCount; ++d)
        ok = run(
            R"(INSERT INTO "DataSeries" ("ViewId", "Name", "Formula", "ChartName", "UpperLimit") VALUES (?, ?, ?, 'IndicatorChart', 70.5))",
            {ViewId, QStringLiteral("Series %1").arg(d), QStringLiteral("SMA(Close,%1)").arg(d)});
    for (int f = 1; ok && f <= Sets; ++f) {
        ok = run(R"(INSERT INTO "FuzzySet" ("Id", "ViewId", "Name") VALUES (?, ?, ?))",
                 {f, ViewId, QStringLiteral("Set%1").arg(f)});
        for (int p = 0; ok && p < 4; ++p)
            ok = run(
                R"(INSERT INTO "FuzzyFunction" ("FuzzySetId", "Predicate", "PointA", "PointB", "PointC", "PointD") VALUES (?, ?, ?, ?, ?, ?))",
                {f, QStringLiteral("P%1").arg(p), p - 1.0, p + 0.0, p + 0.5, p + 1.0});
    }
    return ok && transaction.Commit();
}

QByteArray g_file;

void BM_ExportView(benchmark::State &state)
{
    for (auto _ : state) {
        std::optional<QByteArray> text = XMLExchange().ExportText(ViewId);
        if (!text)
            state.SkipWithError("the export failed");
        else
            g_file = std::move(*text);
    }
    state.counters["bytes"] = double(g_file.size());
}

void BM_ReadRowsFloor(benchmark::State &state)
{
    DBConnection &db = *G().MainConnection;
    for (auto _ : state) {
        qint64 values = 0;
        for (const char *sql : ReadQueries) {
            auto rows = db.GetRecordset(QString::fromUtf8(sql));
            const int columns = rows ? rows->record().count() : 0;
            while (rows && rows->next())
                for (int c = 0; c < columns; ++c)
                    values += rows->value(c).isValid();
        }
        benchmark::DoNotOptimize(values);
    }
}

void BM_ImportView(benchmark::State &state)
{
    qint32 id = 0;
    for (auto _ : state)
        id = XMLExchange().ImportView(g_file);
    if (!id)
        state.SkipWithError("the import failed");
}

// The same rows inserted with one prepared statement per table, the values already converted.
void BM_InsertRowsFloor(benchmark::State &state)
{
    DBConnection &db = *G().MainConnection;
    QList<QPair<QString, QList<QVariantList>>> tables;
    for (const char *sql : ReadQueries) {
        auto rows = db.GetRecordset(QString::fromUtf8(sql));
        const QSqlRecord record = rows->record();
        QStringList names;
        for (int c = 0; c < record.count(); ++c)
            if (record.fieldName(c) != QLatin1String("Id"))
                names << QLatin1Char('"') + record.fieldName(c) + QLatin1Char('"');
        const QString table = QString::fromUtf8(sql).section(QLatin1Char('"'), 1, 1);
        QList<QVariantList> values;
        while (rows->next()) {
            QVariantList row;
            for (int c = 0; c < record.count(); ++c)
                if (record.fieldName(c) != QLatin1String("Id"))
                    row << rows->value(c);
            values << row;
        }
        tables.append(
            {QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                 .arg(table, names.join(QLatin1Char(',')),
                      QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
             values});
    }
    for (auto _ : state) {
        DBConnection::Transaction transaction(db);
        for (const auto &[sql, rows] : tables) {
            QSqlQuery query(db.Connection());
            query.prepare(sql);
            for (const QVariantList &row : rows) {
                for (int c = 0; c < row.size(); ++c)
                    query.bindValue(c, row[c]);
                query.exec();
            }
        }
        transaction.Commit();
    }
}

} // namespace

BENCHMARK(BM_ExportView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRowsFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchHome home;
    TestDialogs dialogs;
    Globals globals;
    if (!home.OpenDatabase(globals))
        return 1;
    if (!generate(*globals.MainConnection)) {
        std::fprintf(stderr, "the benchmark database could not be made\n");
        return 1;
    }
    return RunBenchmarks(argc, argv);
}
