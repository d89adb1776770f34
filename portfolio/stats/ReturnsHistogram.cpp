/*
 * Turns the positions' returns into a caption and a set of counted bins. A first pass finds the
 * extremes and sums, from which the axis and bin width follow; a second pass counts each return
 * into its bin. Counts starts at LowestBin, so readers go through Count, which translates a bar
 * index.
 */
#include "portfolio/stats/ReturnsHistogram.h"

#include "platform/VB.h"
#include "portfolio/model/Position.h"

#include <cmath>

namespace korvale {

namespace {

float returnOf(const Position &p)
{
    return p.Cost != 0 ? p.Profit / p.Cost * 100 : 0.0f;
}

int binOf(float value, float width)
{
    // Rounds down and not towards zero: with width 1.6 a return of -1 falls in bin -1, where a
    // plain cast would put it in bin 0 with the small gains.
    return int(std::floor(value / width));
}

} // namespace

int ReturnsHistogram::Count(int bar) const
{
    const int i = bar - LowestBin;
    // A bar outside the stored bins counts 0, which also covers a histogram returned before Counts
    // was filled.
    return i >= 0 && i < int(Counts.size()) ? Counts[std::size_t(i)] : 0;
}

int ReturnsHistogram::Label(int bar) const
{
    return int(std::nearbyint(double(bar) * BinWidth));
}

ReturnsHistogram HistogramOfReturns(const std::vector<std::shared_ptr<Position>> &positions)
{
    ReturnsHistogram h;
    float lowest = 0;
    float highest = 0;
    float sum = 0;
    float squares = 0;
    for (const auto &position : positions) {
        const float r = returnOf(*position);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        sum += r;
        squares += r * r;
    }
    const int n = int(positions.size());
    h.Positions = n;
    if (n == 0)
        return h;
    // Twice the larger distance from 0, so the axis is symmetric: returns of -10 and 20 give 40,
    // an axis from -20 to 20 and a width of 1.6.
    const float range = std::fabs(lowest) > highest ? 2 * std::fabs(lowest) : 2 * highest;
    const float mean = sum / float(n);
    QString deviation = QStringLiteral("N/A");
    // The divisor n * (n - 1) would be 0 for one position. Rounding can push the difference
    // slightly below 0 when returns are nearly equal, so it is held at 0 before the root.
    if (n > 1)
        deviation = vb::CStr(float(std::sqrt(
            std::max(0.0, (double(n) * squares - double(sum) * sum) / (double(n) * (n - 1))))));
    h.Caption =
        QStringLiteral("Mean = ") + vb::CStr(mean) + QStringLiteral("\r\nStdDev = ") + deviation;

    float axisStart = -range / 2;
    float axisEnd = range / 2;
    h.BinWidth = range / 25;
    if (n == 1) {
        axisStart = ReturnsHistogram::FirstBar * range / 2;
        axisEnd = ReturnsHistogram::LastBar * range / 2;
        h.BinWidth = range / 2;
    }
    // Every return 0: no bins can be formed.
    if (h.BinWidth == 0)
        return h;
    h.LowestBin = binOf(axisStart, h.BinWidth);
    // For the axis -20 to 20 the bins run from -13 to 12, and the extra one makes 27, up to bar
    // 13.
    h.Counts.assign(std::size_t(binOf(axisEnd, h.BinWidth) + 1 - h.LowestBin + 1), 0);
    for (const auto &position : positions) {
        const int i = binOf(returnOf(*position), h.BinWidth) - h.LowestBin;
        if (i >= 0 && i < int(h.Counts.size()))
            ++h.Counts[std::size_t(i)];
    }
    for (int count : h.Counts)
        h.Tallest = std::max(h.Tallest, count);
    return h;
}

} // namespace korvale
