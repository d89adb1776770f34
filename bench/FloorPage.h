#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>
#include <vector>

namespace korvale {

// Bars as plain columns, oldest first: what a plain program keeps of its rows. Month is the
// calendar month of the bar's date, for the month lines.
struct FloorBars
{
    std::vector<int> Month;
    std::vector<float> Open;
    std::vector<float> High;
    std::vector<float> Low;
    std::vector<float> Close;
    std::vector<double> Volume;

    int Count() const { return int(Close.size()); }
    void Clear();
};

// A series' values, one per bar; a value that is not a number is left out. Bars draws it as
// bars from the zero line, else as a line.
struct FloorSeries
{
    std::span<const float> Values;
    bool Bars = false;
};

// The chart page as a plain QPainter program draws it, the floor of what a redraw can cost:
// images of the panes' sizes, drawn in batches of one colour from buffers kept between
// pages. Each pane is filled white with its month lines; the price pane gets its price
// labels, an overlay's candles and the bars' candles (wick lines and body rectangles) and
// its series; the volume pane the volume bars; each indicator pane its zero line and its
// series, each series between its own extremes.
class FloorPage
{
public:
    // The price pane, the volume pane, then the indicator panes.
    explicit FloorPage(const std::vector<QSize> &panes);

    // Periods first to last (1-based) of the bars; indicatorPanes[i] goes on indicator pane i.
    void Draw(const FloorBars &bars, int first, int last, const FloorBars *overlay,
              const std::vector<FloorSeries> &pricePane,
              const std::vector<std::vector<FloorSeries>> &indicatorPanes);

    const QImage &Image() const { return m_panes.front(); }

private:
    int x(int period) const { return int((period - m_first + 0.5) * m_xStep); }
    QRect bar(int period, int top, int bottom) const;
    void fillBars(QPainter &p);
    void drawSeries(QPainter &p, const FloorSeries &series, int first, int last, double low,
                    double high);
    void drawCandles(QPainter &p, const FloorBars &bars, int first, int last, float high,
                     double scale);
    void drawPrices(const FloorBars &bars, int first, int last, const FloorBars *overlay,
                    const std::vector<FloorSeries> &series);
    void drawVolumes(const FloorBars &bars, int first, int last);
    void drawIndicators(QImage &image, const std::vector<FloorSeries> &series, int first, int last);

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

} // namespace korvale
