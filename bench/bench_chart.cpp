// Full redraws of the chart page drawn offscreen: candles with Bollinger bands on the price
// pane, the volume pane, and three indicator panes (RSI, MACD, MACD histogram), in panes of
// a common size. "Redraw/<bars>/<shown>" draws the last <shown> periods of a <bars>-bar
// history; the "per_period" counter is the time per shown period (a figure like 350n is
// 350 ns), which stays flat when the cost is linear in the periods shown, and a window of
// the same length costs the same on a long history as on a short one.
//
// "Floor" draws the same 5,000 bars with QPainter alone into images of the panes' sizes, and
// "RedrawAgainstFloor" alternates a redraw and the floor, each timed, and gives the ratio of
// their times (wall clock and the thread's processor time): on a loaded machine both meet
// the same load, so the ratio holds where the single figures swing.
#include "bench/GeneratedHistory.h"
#include "chart/Chart.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sys/resource.h>

using namespace korvale;

namespace {

// Pane sizes in pixels at 96 dpi: a chart page of a 1920 x 1080 screen.
constexpr int PaneWidth = 1200;
constexpr int PriceHeight = 400;
constexpr int VolumeHeight = 100;
constexpr int IndicatorHeight = 120;

// The chart over the current sample view; made again when another history length is asked.
struct Scene
{
    int Bars = 0;
    std::unique_ptr<Globals> globals;
    std::unique_ptr<Chart> chart;
};

Scene &scene(int bars)
{
    static Scene current;
    if (current.Bars == bars)
        return current;
    current.chart.reset();
    current.globals.reset();
    current.globals = std::make_unique<Globals>();
    current.globals->CurrentView = std::make_shared<View>();
    const int panes = OpenSampleView(*current.globals, bars);
    current.chart = std::make_unique<Chart>();
    Chart &chart = *current.chart;
    while (chart.IndicatorChartCount() < panes)
        chart.LoadIndicatorChart();
    chart.PriceChart()->Resize(QSize(PaneWidth, PriceHeight));
    chart.VolumeChart()->Resize(QSize(PaneWidth, VolumeHeight));
    for (int i = 1; i <= chart.IndicatorChartCount(); ++i)
        chart.IndicatorChart(i)->Resize(QSize(PaneWidth, IndicatorHeight));
    current.Bars = bars;
    return current;
}

// The page as a plain QPainter program draws it from the bars and the computed series, in
// batches of one colour into buffers kept between pages: each pane filled white with its
// month lines; candles (wick lines and body rectangles) and the two bands on the price pane
// with its price labels; volume bars; the RSI and MACD lines and the histogram's bars over
// their zero lines.
class FloorPage
{
public:
    FloorPage()
    {
        m_panes.emplace_back(PaneWidth, PriceHeight, QImage::Format_ARGB32_Premultiplied);
        m_panes.emplace_back(PaneWidth, VolumeHeight, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 3; ++i)
            m_panes.emplace_back(PaneWidth, IndicatorHeight, QImage::Format_ARGB32_Premultiplied);
    }

    void Draw(const PriceSeries &main, const View &view, int first, int last)
    {
        const std::vector<Price> &bars = main.Prices->Bars();
        m_first = first;
        m_xStep = double(PaneWidth) / (last - first + 1);
        m_half = std::max(0, int(m_xStep * 0.4));
        const DataSeries *price[2] = {};
        const DataSeries *indicator[3] = {};
        for (const auto &entry : *view.DSCollection) {
            const DataSeries &ds = *entry.value;
            if (ds.Visible && ds.ChartName() == QLatin1String("PriceChart"))
                price[price[0] ? 1 : 0] = &ds;
            else if (ds.Visible && ds.ChartName() == QLatin1String("IndicatorChart"))
                indicator[ds.ChartIndex() - 1] = &ds;
        }
        m_months.clear();
        for (int i = first + 1; i <= last; ++i)
            if (bars[std::size_t(i) - 1].PeriodDate.month() !=
                bars[std::size_t(i) - 2].PeriodDate.month())
                m_months.push_back(x(i));
        for (QImage &image : m_panes) {
            QPainter p(&image);
            p.fillRect(image.rect(), Qt::white);
            m_lines.clear();
            for (const int month : m_months)
                m_lines.emplace_back(month, 0, month, image.height() - 1);
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLines(m_lines.data(), int(m_lines.size()));
        }
        drawPrices(bars, price, first, last);
        drawVolumes(bars, first, last);
        for (int pane = 0; pane < 3; ++pane)
            drawIndicator(m_panes[std::size_t(pane) + 2], *indicator[pane], first, last);
    }

    const QImage &Image() const { return m_panes.front(); }

private:
    int x(int period) const { return int((period - m_first + 0.5) * m_xStep); }

    // The bar from period's x at the top to the bottom, as wide as a candle's body.
    QRect bar(int period, int top, int bottom) const
    {
        return QRect(x(period) - m_half, std::min(top, bottom), 2 * m_half + 1,
                     std::abs(bottom - top) + 1);
    }

    // Fills the rising and the falling rectangles, each in its colour.
    void fillBars(QPainter &p)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0x80, 0));
        p.drawRects(m_rising.data(), int(m_rising.size()));
        p.setBrush(QColor(0xC0, 0, 0));
        p.drawRects(m_falling.data(), int(m_falling.size()));
    }

    // A line through a series' values over the periods on a pane between low and high.
    void drawLine(QPainter &p, const DataSeries &series, int first, int last, double low,
                  double high)
    {
        const double scale = (p.device()->height() - 1) / (high - low);
        m_points.clear();
        for (int i = first; i <= last; ++i)
            m_points.emplace_back(x(i), int((high - series.Item(i).Value) * scale));
        p.setPen(QColor(0, 0, 0xFF));
        p.drawPolyline(m_points.data(), int(m_points.size()));
    }

    void drawPrices(const std::vector<Price> &bars, const DataSeries *const (&bands)[2], int first,
                    int last)
    {
        QImage &image = m_panes[0];
        float high = 0;
        float low = bars[std::size_t(first) - 1].LowPrice;
        for (int i = first; i <= last; ++i) {
            high = std::max(high, bars[std::size_t(i) - 1].HighPrice);
            low = std::min(low, bars[std::size_t(i) - 1].LowPrice);
        }
        const double scale = (image.height() - 1) / double(high - low);
        auto y = [&](float value) { return int((high - value) * scale); };
        QPainter p(&image);
        p.setPen(Qt::black);
        const double labelStep = (high - low) / 10;
        for (int label = 0; label <= 10; ++label) {
            const double value = low + label * labelStep;
            p.drawText(2, y(float(value)) - 2, QString::number(value, 'f', 2));
        }
        m_lines.clear();
        m_rising.clear();
        m_falling.clear();
        for (int i = first; i <= last; ++i) {
            const Price &bar = bars[std::size_t(i) - 1];
            m_lines.emplace_back(x(i), y(bar.HighPrice), x(i), y(bar.LowPrice));
            (bar.ClosePrice > bar.OpenPrice ? m_rising : m_falling)
                .push_back(this->bar(i, y(bar.OpenPrice), y(bar.ClosePrice)));
        }
        p.drawLines(m_lines.data(), int(m_lines.size()));
        fillBars(p);
        for (const DataSeries *band : bands)
            drawLine(p, *band, std::max(first, 20), last, low, high);
    }

    void drawVolumes(const std::vector<Price> &bars, int first, int last)
    {
        QImage &image = m_panes[1];
        double greatest = 0;
        for (int i = first; i <= last; ++i)
            greatest = std::max(greatest, bars[std::size_t(i) - 1].Volume);
        const int bottom = image.height() - 1;
        m_rising.clear();
        m_falling.clear();
        for (int i = first; i <= last; ++i) {
            const Price &bar = bars[std::size_t(i) - 1];
            (bar.ClosePrice > bar.OpenPrice ? m_rising : m_falling)
                .push_back(this->bar(i, bottom - int(bar.Volume / greatest * bottom), bottom));
        }
        QPainter p(&image);
        fillBars(p);
    }

    // A line, or bars when the series is drawn as bars, between the series' extremes.
    void drawIndicator(QImage &image, const DataSeries &series, int first, int last)
    {
        double low = 0;
        double high = 0;
        for (int i = first; i <= last; ++i) {
            low = std::min(low, double(series.Item(i).Value));
            high = std::max(high, double(series.Item(i).Value));
        }
        QPainter p(&image);
        const double scale = (image.height() - 1) / (high - low);
        const int zero = int(high * scale);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(0, zero, image.width() - 1, zero);
        if (series.GraphStyle != 1) {
            drawLine(p, series, first, last, low, high);
            return;
        }
        m_rising.clear();
        for (int i = first; i <= last; ++i)
            m_rising.push_back(bar(i, int((high - series.Item(i).Value) * scale), zero));
        m_falling.clear();
        fillBars(p);
    }

    std::vector<QImage> m_panes;
    int m_first = 1;
    double m_xStep = 1;
    int m_half = 0;
    std::vector<int> m_months;
    std::vector<QLine> m_lines;
    std::vector<QRect> m_rising;
    std::vector<QRect> m_falling;
    std::vector<QPoint> m_points;
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The redraw of the whole 5,000-bar history's page.
Chart &wholeHistoryChart()
{
    const int bars = 5000;
    Chart &chart = *scene(bars).chart;
    chart.State.DisplayPeriods = bars;
    chart.State.FirstDisplayPeriod = 1;
    return chart;
}

void Floor(benchmark::State &state)
{
    wholeHistoryChart();
    FloorPage floor;
    for (auto _ : state) {
        floor.Draw(*G().CurrentPriceSeries, *G().CurrentView, 1, 5000);
        benchmark::DoNotOptimize(floor.Image().constBits());
    }
}

void RedrawAgainstFloor(benchmark::State &state)
{
    Chart &chart = wholeHistoryChart();
    FloorPage floor;
    double redrawWall = 0;
    double redrawCpu = 0;
    double floorWall = 0;
    double floorCpu = 0;
    long faults = 0;
    for (auto _ : state) {
        double wall = wallSeconds();
        double cpu = threadSeconds();
        const long faultsBefore = minorFaults();
        chart.Redraw();
        benchmark::DoNotOptimize(chart.PriceChart()->Image().constBits());
        faults += minorFaults() - faultsBefore;
        redrawWall += wallSeconds() - wall;
        redrawCpu += threadSeconds() - cpu;
        wall = wallSeconds();
        cpu = threadSeconds();
        floor.Draw(*G().CurrentPriceSeries, *G().CurrentView, 1, 5000);
        benchmark::DoNotOptimize(floor.Image().constBits());
        floorWall += wallSeconds() - wall;
        floorCpu += threadSeconds() - cpu;
    }
    state.counters["ratio_wall"] = redrawWall / floorWall;
    state.counters["ratio_cpu"] = redrawCpu / floorCpu;
    state.counters["redraw_faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

void Redraw(benchmark::State &state)
{
    const int bars = int(state.range(0));
    const int shown = int(state.range(1));
    Chart &chart = *scene(bars).chart;
    chart.State.DisplayPeriods = shown;
    chart.State.FirstDisplayPeriod = bars - shown + 1;
    for (auto _ : state) {
        chart.Redraw();
        // Drawing is only finished when the panes' images are read.
        benchmark::DoNotOptimize(chart.PriceChart()->Image().constBits());
    }
    state.counters["per_period"] = benchmark::Counter(
        double(shown), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One pane of the 5,000-bar redraw: 0 price, 1 volume, 2 to 4 the indicator panes.
void Pane(benchmark::State &state)
{
    const int bars = 5000;
    Chart &chart = *scene(bars).chart;
    chart.State.DisplayPeriods = bars;
    chart.State.FirstDisplayPeriod = 1;
    chart.Redraw();
    const int pane = int(state.range(0));
    for (auto _ : state) {
        if (pane == 0)
            chart.DrawPriceChart();
        else if (pane == 1)
            chart.DrawVolumeChart();
        else
            chart.DrawIndicatorChart(pane - 1);
        benchmark::DoNotOptimize(chart.PriceChart()->Image().constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("Redraw", Redraw)
        ->Args({5000, 5000})
        ->Args({100000, 1000})
        ->Args({100000, 5000})
        ->Args({100000, 20000})
        ->Args({100000, 100000})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RedrawAgainstFloor", RedrawAgainstFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pane", Pane)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
