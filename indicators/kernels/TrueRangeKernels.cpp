#include "indicators/kernels/TrueRangeKernels.h"

#include "indicators/kernels/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvale::kernels {

namespace {

// The range of bar i against bar r: the higher high less the lower low.
float barRange(float high, float low, float referenceHigh, float referenceLow)
{
    const float top = high >= referenceHigh ? high : referenceHigh;
    const float bottom = low <= referenceLow ? low : referenceLow;
    return top - bottom;
}

struct Movement
{
    float plus = 0, minus = 0;
};

// Only the larger of the upward and the downward extension counts; both negative or equal
// counts neither.
Movement movement(float up, float down)
{
    const bool neither = ((up < 0) & (down < 0)) | (up == down);
    const bool upward = up > down;
    return {KeepIf(!neither & upward, up), KeepIf(!neither & !upward, down)};
}

} // namespace

namespace {

// The true range of each bar in turn (Next, from bar 1 on).
class TrueRangeSteps
{
public:
    TrueRangeSteps(Floats high, Floats low, Flags excluded)
        : m_high(high.data()), m_low(low.data()), m_excluded(excluded.data())
    {
    }

    [[gnu::always_inline]] DataPoint Next()
    {
        const float h = m_high[m_bar], l = m_low[m_bar];
        const bool barExcluded = m_excluded[m_bar];
        DataPoint point = DataPoint::ExcludedPoint();
        if (m_bar > 0 && !barExcluded) {
            const float top =
                (m_rememberedHigh == 0 || h >= m_rememberedHigh) ? h : m_rememberedHigh;
            const float bottom =
                (m_rememberedLow == 0 || l <= m_rememberedLow) ? l : m_rememberedLow;
            const float range = top - bottom;
            if (std::fabs(range) <= FLT_MAX)
                point = DataPoint::Included(range);
        }
        if (!barExcluded) {
            m_rememberedHigh = h;
            m_rememberedLow = l;
        }
        ++m_bar;
        return point;
    }

private:
    const float *m_high, *m_low;
    const std::uint8_t *m_excluded;
    float m_rememberedHigh = 0, m_rememberedLow = 0;
    int m_bar = 0;
};

} // namespace

PointSpan TrueRanges(Floats high, Floats low, Flags excluded)
{
    const int n = int(high.size());
    ClearUpperVectorState();
    const std::span<DataPoint> out = Scratch<DataPoint, Buffer::Ranges>(n);
    TrueRangeSteps ranges(high, low, excluded);
    for (DataPoint &point : out)
        point = ranges.Next();
    return out;
}

Result AverageTrueRange(Floats high, Floats low, Flags excluded, int periods)
{
    TrueRangeSteps ranges(high, low, excluded);
    return ExponentialAverageOf(int(high.size()), periods, [&ranges]() { return ranges.Next(); });
}

namespace {

// The movements and the range of each bar smoothed in turn, from bar 2 on (only those of the
// `Wanted` direction): Run calls `bars.Bar(i, smoothedPlus, smoothedMinus, smoothedRange)`
// for each bar i whose bar and previous bar are included, or `bars.Skip(i)` for the other
// bars, and a later Run goes on where the last one stopped.
template <Direction Wanted> class SmoothedMovements
{
public:
    SmoothedMovements(Floats high, Floats low, Flags excluded, int periods)
        : m_high(high.data()), m_low(low.data()), m_excluded(excluded.data()),
          m_alpha(float(SmoothingFactor(periods))), m_keep(1 - m_alpha)
    {
    }

    // Bars `from` to `to` (1-based; `from` at least 2).
    template <typename Bars> [[gnu::always_inline]] void Run(int from, int to, Bars &bars)
    {
        float smoothedPlus = m_plus, smoothedMinus = m_minus, smoothedRange = m_range;
        for (int i = from; i <= to; ++i) {
            if (m_excluded[i - 1] || m_excluded[i - 2]) {
                bars.Skip(i);
                continue;
            }
            const float h = m_high[i - 1], l = m_low[i - 1], ph = m_high[i - 2], pl = m_low[i - 2];
            const Movement m = movement(h - ph, pl - l);
            if (Wanted != Direction::Negative)
                smoothedPlus = m_keep * smoothedPlus + m_alpha * m.plus;
            if (Wanted != Direction::Positive)
                smoothedMinus = m_keep * smoothedMinus + m_alpha * m.minus;
            smoothedRange = m_keep * smoothedRange + m_alpha * barRange(h, l, ph, pl);
            bars.Bar(i, smoothedPlus, smoothedMinus, smoothedRange);
        }
        m_plus = smoothedPlus;
        m_minus = smoothedMinus;
        m_range = smoothedRange;
    }

private:
    const float *m_high, *m_low;
    const std::uint8_t *m_excluded;
    float m_alpha, m_keep;
    float m_plus = 0, m_minus = 0, m_range = 0;
};

// The points of one directional indicator: 100 x the smoothed movement of the direction over
// the smoothed range; excluded where that range is 0.
template <Direction Wanted> struct IndicatorPoints
{
    ResultWriter &out;

    [[gnu::always_inline]] void Bar(int, float plus, float minus, float range)
    {
        if (range == 0)
            out.Exclude();
        else
            out.Value(100 * (Wanted == Direction::Positive ? plus : minus) / range);
    }
    [[gnu::always_inline]] void Skip(int) { out.Exclude(); }
};

template <Direction Wanted>
Result directionalIndicator(Floats high, Floats low, Flags excluded, int periods)
{
    const int n = int(high.size());
    Points points;
    ResultWriter out(points, n);
    out.ExcludeUpTo(1);
    IndicatorPoints<Wanted> indicator{out};
    SmoothedMovements<Wanted>(high, low, excluded, periods).Run(2, n, indicator);
    return out.Finish();
}

// The smoothed movements and range of the bars from `first` on, kept by position; the range
// is NaN where the point is excluded and the index's smoothing starts again from 0, which a
// NaN index gives too (also where the range is 0).
struct SmoothedValues
{
    std::span<float> plus, minus, range;
    int first;

    [[gnu::always_inline]] void Bar(int i, float p, float m, float r)
    {
        const auto at = std::size_t(i - first);
        plus[at] = p;
        minus[at] = m;
        range[at] = r == 0 ? std::numeric_limits<float>::quiet_NaN() : r;
    }
    [[gnu::always_inline]] void Skip(int i) { Bar(i, 0, 0, 0); }
};

// The directional index 100 x |plus - minus| / (plus + minus) of the directional indicators
// 100 x movement / range, or 0 where their total is 0; four bars at a time, into `plus`.
void directionalIndexes(const SmoothedValues &values)
{
    auto index = [](auto plus, auto minus, auto range, auto hundred) {
        const auto plusIndex = hundred * plus / range;
        const auto minusIndex = hundred * minus / range;
        const auto total = plusIndex + minusIndex;
        return std::pair(total, hundred * Magnitude(plusIndex - minusIndex) / total);
    };
    const Single4 hundred = {100, 100, 100, 100}, zero = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= values.plus.size(); i += 4) {
        const auto [total, dx] = index(LoadSingle4(&values.plus[i]), LoadSingle4(&values.minus[i]),
                                       LoadSingle4(&values.range[i]), hundred);
        StoreSingle4(&values.plus[i], total == zero ? zero : dx);
    }
    for (; i < values.plus.size(); ++i) {
        const auto [total, dx] = index(values.plus[i], values.minus[i], values.range[i], 100.0f);
        values.plus[i] = total == 0 ? 0.0f : dx;
    }
}

// The smoothed directional index. The smoothings of the movements, the divisions and the
// smoothing of the index run in passes of their own, so that none waits on another, over
// blocks of bars small enough that what one pass writes is still in the cache when the
// next one reads it, however long the history.
Result directionalIndex(Floats high, Floats low, Flags excluded, int periods)
{
    constexpr int Block = 2048;
    const int n = int(high.size());
    ClearUpperVectorState();
    const std::span<float> pluses = Scratch<float, Buffer::Pluses>(Block),
                           minuses = Scratch<float, Buffer::Minuses>(Block),
                           ranges = Scratch<float, Buffer::Indexes>(Block);
    SmoothedMovements<Direction::Index> movements(high, low, excluded, periods);
    Points points;
    ResultWriter out(points, n);
    out.ExcludeUpTo(1);
    const float alpha = float(SmoothingFactor(periods));
    const float keep = 1 - alpha;
    // The value of the point before, 0 when it is excluded.
    float previous = 0;
    for (int from = 2; from <= n; from += Block) {
        const int to = std::min(n, from + Block - 1);
        const auto count = std::size_t(to - from + 1);
        SmoothedValues values{pluses.first(count), minuses.first(count), ranges.first(count), from};
        movements.Run(from, to, values);
        directionalIndexes(values);
        for (const float index : values.plus) {
            const float value = keep * previous + alpha * index;
            if (std::fabs(value) <= FLT_MAX) {
                out.Include(value);
                previous = value;
            } else {
                out.Exclude();
                previous = 0;
            }
        }
    }
    return out.Finish();
}

} // namespace

Result DirectionalMovement(Floats high, Floats low, Flags excluded, int periods,
                           Direction direction)
{
    switch (direction) {
    case Direction::Positive:
        return directionalIndicator<Direction::Positive>(high, low, excluded, periods);
    case Direction::Negative:
        return directionalIndicator<Direction::Negative>(high, low, excluded, periods);
    case Direction::Index:
        break;
    }
    return directionalIndex(high, low, excluded, periods);
}

} // namespace korvale::kernels
