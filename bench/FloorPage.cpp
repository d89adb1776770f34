#include "bench/FloorPage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvale {

namespace {

const QColor Rising(0, 0x80, 0);
const QColor Falling(0xC0, 0, 0);
const QColor SeriesColour(0, 0, 0xFF);

} // namespace

void FloorBars::Clear()
{
    Month.clear();
    Open.clear();
    High.clear();
    Low.clear();
    Close.clear();
    Volume.clear();
}

FloorPage::FloorPage(const std::vector<QSize> &panes)
{
    for (const QSize &size : panes)
        m_panes.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
}

void FloorPage::Draw(const FloorBars &bars, int first, int last, const FloorBars *overlay,
                     const std::vector<FloorSeries> &pricePane,
                     const std::vector<std::vector<FloorSeries>> &indicatorPanes)
{
    m_first = first;
    m_xStep = double(m_panes.front().width()) / (last - first + 1);
    m_half = std::max(0, int(m_xStep * 0.4));
    m_months.clear();
    for (int i = std::max(first, 2); i <= last; ++i)
        if (bars.Month[std::size_t(i) - 1] != bars.Month[std::size_t(i) - 2])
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
    drawPrices(bars, first, last, overlay, pricePane);
    drawVolumes(bars, first, last);
    for (std::size_t pane = 0; pane < indicatorPanes.size() && pane + 2 < m_panes.size(); ++pane)
        drawIndicators(m_panes[pane + 2], indicatorPanes[pane], first, last);
}

QRect FloorPage::bar(int period, int top, int bottom) const
{
    return QRect(x(period) - m_half, std::min(top, bottom), 2 * m_half + 1,
                 std::abs(bottom - top) + 1);
}

void FloorPage::fillBars(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Rising);
    p.drawRects(m_rising.data(), int(m_rising.size()));
    p.setBrush(Falling);
    p.drawRects(m_falling.data(), int(m_falling.size()));
    m_rising.clear();
    m_falling.clear();
}

void FloorPage::drawSeries(QPainter &p, const FloorSeries &series, int first, int last, double low,
                           double high)
{
    const double scale = (p.device()->height() - 1) / (high - low);
    const int to = std::min(last, int(series.Values.size()));
    if (series.Bars) {
        const int zero = int(high * scale);
        for (int i = first; i <= to; ++i)
            if (const float value = series.Values[std::size_t(i) - 1]; !std::isnan(value))
                m_rising.push_back(bar(i, int((high - value) * scale), zero));
        fillBars(p);
        return;
    }
    m_points.clear();
    for (int i = first; i <= to; ++i)
        if (const float value = series.Values[std::size_t(i) - 1]; !std::isnan(value))
            m_points.emplace_back(x(i), int((high - value) * scale));
    p.setPen(SeriesColour);
    p.drawPolyline(m_points.data(), int(m_points.size()));
}

void FloorPage::drawCandles(QPainter &p, const FloorBars &bars, int first, int last, float high,
                            double scale)
{
    auto y = [&](float value) { return int((high - value) * scale); };
    m_lines.clear();
    for (int i = first; i <= std::min(last, bars.Count()); ++i) {
        const std::size_t at = std::size_t(i) - 1;
        m_lines.emplace_back(x(i), y(bars.High[at]), x(i), y(bars.Low[at]));
        (bars.Close[at] > bars.Open[at] ? m_rising : m_falling)
            .push_back(bar(i, y(bars.Open[at]), y(bars.Close[at])));
    }
    p.setPen(Qt::black);
    p.drawLines(m_lines.data(), int(m_lines.size()));
    fillBars(p);
}

void FloorPage::drawPrices(const FloorBars &bars, int first, int last, const FloorBars *overlay,
                           const std::vector<FloorSeries> &series)
{
    QImage &image = m_panes[0];
    float high = 0;
    float low = bars.Low[std::size_t(first) - 1];
    for (int i = first; i <= last; ++i) {
        high = std::max(high, bars.High[std::size_t(i) - 1]);
        low = std::min(low, bars.Low[std::size_t(i) - 1]);
    }
    const double scale = (image.height() - 1) / double(high - low);
    QPainter p(&image);
    p.setPen(Qt::black);
    const double labelStep = (high - low) / 10;
    for (int label = 0; label <= 10; ++label) {
        const double value = low + label * labelStep;
        p.drawText(2, int((high - value) * scale) - 2, QString::number(value, 'f', 2));
    }
    if (overlay && overlay->Count() > 0) {
        // On the level of the main bars: scaled by the ratio of the first lows.
        const float ratio = bars.Low[std::size_t(first) - 1] /
                            overlay->Low[std::size_t(std::min(first, overlay->Count())) - 1];
        drawCandles(p, *overlay, first, last, high / ratio, scale * ratio);
    }
    drawCandles(p, bars, first, last, high, scale);
    for (const FloorSeries &line : series)
        drawSeries(p, line, first, last, low, high);
}

void FloorPage::drawVolumes(const FloorBars &bars, int first, int last)
{
    QImage &image = m_panes[1];
    double greatest = 0;
    for (int i = first; i <= last; ++i)
        greatest = std::max(greatest, bars.Volume[std::size_t(i) - 1]);
    const int bottom = image.height() - 1;
    for (int i = first; i <= last; ++i) {
        const std::size_t at = std::size_t(i) - 1;
        (bars.Close[at] > bars.Open[at] ? m_rising : m_falling)
            .push_back(bar(i, bottom - int(bars.Volume[at] / greatest * bottom), bottom));
    }
    QPainter p(&image);
    fillBars(p);
}

void FloorPage::drawIndicators(QImage &image, const std::vector<FloorSeries> &series, int first,
                               int last)
{
    QPainter p(&image);
    for (const FloorSeries &one : series) {
        double low = 0;
        double high = 0;
        const int to = std::min(last, int(one.Values.size()));
        for (int i = first; i <= to; ++i)
            if (const float value = one.Values[std::size_t(i) - 1]; !std::isnan(value)) {
                low = std::min(low, double(value));
                high = std::max(high, double(value));
            }
        if (high == low)
            high = low + 1;
        const int zero = int(high * (image.height() - 1) / (high - low));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(0, zero, image.width() - 1, zero);
        drawSeries(p, one, first, last, low, high);
    }
}

} // namespace korvale
