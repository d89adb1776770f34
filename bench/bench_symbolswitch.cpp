// Switching the main window's symbol on a database of 500 followed symbols with 25 years of
// daily bars, with a view of ten series (moving averages, RSI, MACD, Bollinger bands, a
// deviation and a rate of change) and an overlay: loading the prices, re-deriving every
// series and one redraw of the chart page, offscreen.
//
// "SwitchAgainstFloor" alternates a switch with its floor (SideBySide): the same number of
// the symbol's newest rows and the overlay's rows of those days read through SQLite's own
// interface, the ten series computed by plain loops, and the page drawn by QPainter alone
// at the window's pane sizes (FloorPage).
#include "bench/BenchMain.h"
#include "bench/BenchProgram.h"
#include "bench/FloorPage.h"
#include "bench/GeneratedPrices.h"
#include "bench/SideBySide.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/DialogService.h"

#include "chart/Chart.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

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

// ---- The floor ----

using Values = std::vector<float>;

// The mean of the last `periods` values, from the first full window on.
void simpleAverage(const Values &source, int periods, Values &out)
{
    out.assign(source.size(), NAN);
    double sum = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        sum += source[i];
        if (i >= std::size_t(periods))
            sum -= source[i - std::size_t(periods)];
        if (i + 1 >= std::size_t(periods))
            out[i] = float(sum / periods);
    }
}

// The standard deviation of the last `periods` values about their mean.
void movingDeviation(const Values &source, int periods, Values &out)
{
    out.assign(source.size(), NAN);
    double sum = 0;
    double squares = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        sum += source[i];
        squares += double(source[i]) * source[i];
        if (i >= std::size_t(periods)) {
            const double gone = source[i - std::size_t(periods)];
            sum -= gone;
            squares -= gone * gone;
        }
        if (i + 1 >= std::size_t(periods)) {
            const double mean = sum / periods;
            out[i] = float(std::sqrt(std::max(0.0, squares / periods - mean * mean)));
        }
    }
}

// An exponential average seeded with the mean of the first `periods` values that are there.
void exponentialAverage(const Values &source, int periods, Values &out)
{
    out.assign(source.size(), NAN);
    const double factor = 2.0 / (periods + 1);
    std::size_t i = 0;
    while (i < source.size() && std::isnan(source[i]))
        ++i;
    double average = 0;
    for (int n = 0; n < periods && i < source.size(); ++n, ++i)
        average += source[i] / double(periods);
    if (i > 0 && i <= source.size())
        out[i - 1] = float(average);
    for (; i < source.size(); ++i) {
        average += factor * (source[i] - average);
        out[i] = float(average);
    }
}

// Wilder's relative strength index.
void relativeStrength(const Values &close, int periods, Values &out)
{
    out.assign(close.size(), NAN);
    double gain = 0;
    double loss = 0;
    for (std::size_t i = 1; i < close.size(); ++i) {
        const double change = double(close[i]) - close[i - 1];
        const double up = std::max(change, 0.0);
        const double down = std::max(-change, 0.0);
        if (i <= std::size_t(periods)) {
            gain += up / periods;
            loss += down / periods;
        } else {
            gain = (gain * (periods - 1) + up) / periods;
            loss = (loss * (periods - 1) + down) / periods;
        }
        if (i >= std::size_t(periods))
            out[i] = float(loss == 0 ? 100 : 100 - 100 / (1 + gain / loss));
    }
}

void rateOfChange(const Values &source, int periods, Values &out)
{
    out.assign(source.size(), NAN);
    for (std::size_t i = std::size_t(periods); i < source.size(); ++i)
        out[i] = float((double(source[i]) / source[i - std::size_t(periods)] - 1) * 100);
}

class SwitchFloor
{
public:
    // Reads `rows` rows a symbol from the database file and draws `shown` periods on panes of
    // these sizes; the overlay is the symbol `overlay`.
    SwitchFloor(const QByteArray &file, int rows, int shown, const std::vector<QSize> &panes,
                const QString &overlay)
        : m_rows(rows), m_shown(shown), m_overlaySymbol(overlay.toUtf8()), m_page(panes),
          m_values(16)
    {
        sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_db,
                           "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                           "\"ClosePrice\", \"Volume\" FROM \"Price\" WHERE \"Symbol\" = ? "
                           "ORDER BY \"Date\" DESC LIMIT ?",
                           -1, &m_newest, nullptr);
        sqlite3_prepare_v2(m_db,
                           "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                           "\"ClosePrice\", \"Volume\" FROM \"Price\" WHERE \"Symbol\" = ? "
                           "AND \"Date\" >= ? ORDER BY \"Date\"",
                           -1, &m_from, nullptr);
    }
    ~SwitchFloor()
    {
        sqlite3_finalize(m_newest);
        sqlite3_finalize(m_from);
        sqlite3_close(m_db);
    }
    SwitchFloor(const SwitchFloor &) = delete;
    SwitchFloor &operator=(const SwitchFloor &) = delete;

    bool Ready() const { return m_newest && m_from; }

    void Switch(const QString &ticker)
    {
        const QByteArray symbol = ticker.toUtf8();
        sqlite3_bind_text(m_newest, 1, symbol.constData(), int(symbol.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_newest, 2, m_rows);
        read(m_newest, m_bars);
        reverse(m_bars);
        sqlite3_bind_text(m_from, 1, m_overlaySymbol.constData(), int(m_overlaySymbol.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(m_from, 2, m_oldestDate.constData(), int(m_oldestDate.size()),
                          SQLITE_TRANSIENT);
        read(m_from, m_overlay);
        compute();
        const int last = m_bars.Count();
        m_page.Draw(m_bars, std::max(1, last - m_shown + 1), last, &m_overlay, {}, m_panes);
        benchmark::DoNotOptimize(m_page.Image().constBits());
    }

private:
    // The statement's rows into the columns; the oldest date read is kept for the overlay.
    void read(sqlite3_stmt *statement, FloorBars &bars)
    {
        bars.Clear();
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *date = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            m_oldestDate = date;
            bars.Month.push_back((date[5] - '0') * 10 + (date[6] - '0'));
            bars.Open.push_back(float(sqlite3_column_double(statement, 1)));
            bars.High.push_back(float(sqlite3_column_double(statement, 2)));
            bars.Low.push_back(float(sqlite3_column_double(statement, 3)));
            bars.Close.push_back(float(sqlite3_column_double(statement, 4)));
            bars.Volume.push_back(sqlite3_column_double(statement, 5));
        }
        sqlite3_reset(statement);
    }

    static void reverse(FloorBars &bars)
    {
        std::reverse(bars.Month.begin(), bars.Month.end());
        std::reverse(bars.Open.begin(), bars.Open.end());
        std::reverse(bars.High.begin(), bars.High.end());
        std::reverse(bars.Low.begin(), bars.Low.end());
        std::reverse(bars.Close.begin(), bars.Close.end());
        std::reverse(bars.Volume.begin(), bars.Volume.end());
    }

    // The ten series of the view, in its order, spread over the three panes as the view
    // spreads them (series i on pane i % 3 + 1).
    void compute()
    {
        const Values &close = m_bars.Close;
        std::vector<Values> &v = m_values;
        simpleAverage(close, 20, v[0]);
        simpleAverage(close, 50, v[1]);
        exponentialAverage(close, 20, v[2]);
        relativeStrength(close, 14, v[3]);
        movingDeviation(close, 20, v[4]);
        exponentialAverage(close, 12, v[10]);
        exponentialAverage(close, 26, v[11]);
        v[5].resize(close.size());
        for (std::size_t i = 0; i < close.size(); ++i)
            v[5][i] = v[10][i] - v[11][i];
        v[6].resize(close.size());
        v[7].resize(close.size());
        for (std::size_t i = 0; i < close.size(); ++i) {
            v[6][i] = v[0][i] + 2 * v[4][i];
            v[7][i] = v[0][i] - 2 * v[4][i];
        }
        rateOfChange(close, 10, v[8]);
        exponentialAverage(v[5], 9, v[12]);
        v[9].resize(close.size());
        for (std::size_t i = 0; i < close.size(); ++i)
            v[9][i] = v[5][i] - v[12][i];
        m_panes.assign(3, {});
        for (std::size_t i = 0; i < 10; ++i)
            m_panes[(i + 1) % 3].push_back({v[i], false});
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_newest = nullptr;
    sqlite3_stmt *m_from = nullptr;
    int m_rows;
    int m_shown;
    QByteArray m_overlaySymbol;
    QByteArray m_oldestDate;
    FloorPage m_page;
    FloorBars m_bars;
    FloorBars m_overlay;
    std::vector<Values> m_values;
    std::vector<std::vector<FloorSeries>> m_panes;
};

void BM_SwitchAgainstFloor(benchmark::State &state)
{
    g_main->SetSymbol(GeneratedTicker(0));
    Chart &chart = g_main->chart();
    std::vector<QSize> panes = {chart.PriceChart()->PixelSize(), chart.VolumeChart()->PixelSize()};
    for (int i = 1; i <= chart.IndicatorChartCount(); ++i)
        panes.push_back(chart.IndicatorChart(i)->PixelSize());
    SwitchFloor floor(G().MainConnection->CurrentCatalog().toUtf8(),
                      Current().PriceSeries()->Prices->Count(), chart.State.DisplayPeriods, panes,
                      GeneratedTicker(SymbolCount - 1));
    if (!floor.Ready()) {
        state.SkipWithError("the floor's statements could not be prepared");
        return;
    }
    int i = 0;
    SideBySide(
        state, [&] { g_main->SetSymbol(GeneratedTicker(i % SymbolCount)); },
        [&] { floor.Switch(GeneratedTicker((i++ + SymbolCount / 2) % SymbolCount)); });
    state.counters["bars"] = double(Current().PriceSeries()->Prices->Count());
    state.counters["shown"] = double(chart.State.DisplayPeriods);
}

void BM_SwitchSymbol(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state)
        g_main->SetSymbol(GeneratedTicker(i++ % SymbolCount));
    state.counters["series"] = double(Current().View()->DSCollection->Count());
}

} // namespace

BENCHMARK(BM_SwitchSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchAgainstFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, SymbolCount, Years, LastDay, [](ReruZuvud &main) {
        g_main = &main;
        g_main->SetView(tenSeriesView());
    });
}
