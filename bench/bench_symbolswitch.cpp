// Switching the main window's symbol on a database of 500 followed symbols with 25 years of
// daily bars, with a view of ten series (moving averages, RSI, MACD, Bollinger bands, a
// deviation and a rate of change) and an overlay: loading the prices, re-deriving every
// series and one redraw of the chart page, offscreen.
#include "bench/GeneratedPrices.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/DialogService.h"
#include "platform/TestDialogs.h"
#include "workbench/ProgramTables.h"
#include "workbench/ReruZuvud.h"
#include "workbench/Startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace korvale;

namespace {

constexpr int SymbolCount = 500;
constexpr int Years = 25;
const QDate LastDay(2024, 12, 31);

const char *const Formulas[] = {
    "SMA(?.0,20,0,0)", "SMA(?.0,50,0,0)",           "EMA(?.0,20)",     "RSI(?,14,False)",
    "SMSD(?.0,20)",    "MACD(?.0,12,26,2,False)",   "SMA(?.0,20,2,2)", "SMA(?.0,20,2,-2)",
    "ROC(?.0,10)",     "MACDh(?.0,12,26,9,2,False)"};

ReruZuvud *g_main = nullptr;

void followAll(DBConnection &db)
{
    DBConnection::Transaction transaction(db);
    for (int i = 0; i < SymbolCount; ++i) {
        db.ExecuteSQL(QStringLiteral("INSERT INTO \"Symbol\" (\"Symbol\") VALUES (?)"),
                      {GeneratedTicker(i)});
        db.ExecuteSQL(
            QStringLiteral("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, ?)"),
            {GeneratedTicker(i)});
    }
    transaction.Commit();
}

// A saved view of the ten series on three indicator panes, with one overlay.
std::shared_ptr<View> tenSeriesView()
{
    auto view = std::make_shared<View>();
    view->SetName(QStringLiteral("Ten"));
    G().Views->Add(view);
    int i = 0;
    for (const char *formula : Formulas) {
        auto series = std::make_shared<DataSeries>();
        series->Formula = QString::fromLatin1(formula);
        series->SetName(QStringLiteral("S%1").arg(++i));
        series->SetChartName(QStringLiteral("IndicatorChart"));
        series->SetChartIndex(i % 3 + 1);
        series->Keep = true;
        view->DSCollection->Add(series);
    }
    view->Save();
    G().MainConnection->ExecuteSQL(
        QStringLiteral("INSERT INTO \"Overlay\" (\"ViewId\", \"Symbol\", \"Visible\", \"Color\") "
                       "VALUES (?, ?, ?, ?)"),
        {view->RecId, GeneratedTicker(SymbolCount - 1), true, 255});
    return view;
}

void BM_SwitchSymbol(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state)
        g_main->SetSymbol(GeneratedTicker(i++ % SymbolCount));
    state.counters["series"] = double(G().CurrentView->DSCollection->Count());
}

} // namespace

BENCHMARK(BM_SwitchSymbol)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVALE_HOME", home.path().toUtf8());
    TestDialogs dialogs;
    {
        Globals generator;
        generator.Tables = ProgramTables();
        if (!OpenDatabase()) {
            std::fprintf(stderr, "the benchmark database could not be opened\n");
            return 1;
        }
        GeneratePriceTable(*generator.MainConnection, SymbolCount, Years, LastDay);
        followAll(*generator.MainConnection);
    }
    Globals globals;
    globals.Tables = ProgramTables();
    g_main = RunStartup();
    if (!g_main) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    g_main->SetView(tenSeriesView());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_main->close();
    return 0;
}
