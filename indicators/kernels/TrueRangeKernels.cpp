#include "indicators/kernels/TrueRangeKernels.h"

#include "indicators/kernels/Lanes.h"

#include <cmath>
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

// Calls `bars.Bar(i, smoothedPlus, smoothedMinus, smoothedRange)` for each bar i from 2 on
// whose bar and previous bar are included, with the movements smoothed up to it (only those
// of the `Wanted` direction), or `bars.Skip(i)` for the other bars.
template <Direction Wanted, typename Bars>
void forEachSmoothed(Floats high, Floats low, Flags excluded, int periods, Bars &bars)
{
    const int n = int(high.size());
    const float alpha = float(SmoothingFactor(periods));
    const float keep = 1 - alpha;
    float smoothedPlus = 0, smoothedMinus = 0, smoothedRange = 0;
    for (int i = 2; i <= n; ++i) {
        if (excluded[i - 1] || excluded[i - 2]) {
            bars.Skip(i);
            continue;
        }
        const float h = high[i - 1], l = low[i - 1], ph = high[i - 2], pl = low[i - 2];
        const Movement m = movement(h - ph, pl - l);
        if (Wanted != Direction::Negative)
            smoothedPlus = keep * smoothedPlus + alpha * m.plus;
        if (Wanted != Direction::Positive)
            smoothedMinus = keep * smoothedMinus + alpha * m.minus;
        smoothedRange = keep * smoothedRange + alpha * barRange(h, l, ph, pl);
        bars.Bar(i, smoothedPlus, smoothedMinus, smoothedRange);
    }
}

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
    forEachSmoothed<Wanted>(high, low, excluded, periods, indicator);
    return out.Finish();
}

// The smoothed movements and range of each bar, kept by position; the range is NaN where
// the point is excluded and the index's smoothing starts again from 0, which a NaN index
// gives too (also where the range is 0).
struct SmoothedValues
{
    std::span<float> plus, minus, range;

    [[gnu::always_inline]] void Bar(int i, float p, float m, float r)
    {
        plus[std::size_t(i)] = p;
        minus[std::size_t(i)] = m;
        range[std::size_t(i)] = r == 0 ? std::numeric_limits<float>::quiet_NaN() : r;
    }
    [[gnu::always_inline]] void Skip(int i) { Bar(i, 0, 0, 0); }
};

// The directional index 100 x |plus - minus| / (plus + minus) of the directional indicators
// 100 x movement / range, or 0 where their total is 0; four bars at a time, into `plus`.
void directionalIndexes(const SmoothedValues &values, std::size_t from)
{
    auto index = [](auto plus, auto minus, auto range, auto hundred) {
        const auto plusIndex = hundred * plus / range;
        const auto minusIndex = hundred * minus / range;
        const auto total = plusIndex + minusIndex;
        return std::pair(total, hundred * Magnitude(plusIndex - minusIndex) / total);
    };
    const Single4 hundred = {100, 100, 100, 100}, zero = {0, 0, 0, 0};
    std::size_t i = from;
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
// smoothing of the index run in passes of their own, so that none waits on another.
Result directionalIndex(Floats high, Floats low, Flags excluded, int periods)
{
    const int n = int(high.size());
    ClearUpperVectorState();
    SmoothedValues values{Scratch<float, Buffer::Pluses>(n + 1),
                          Scratch<float, Buffer::Minuses>(n + 1),
                          Scratch<float, Buffer::Indexes>(n + 1)};
    forEachSmoothed<Direction::Index>(high, low, excluded, periods, values);
    directionalIndexes(values, 2);
    const std::span<float> index = values.plus;
    Points points;
    ResultWriter out(points, n);
    out.ExcludeUpTo(1);
    const float alpha = float(SmoothingFactor(periods));
    const float keep = 1 - alpha;
    // The value of the point before, 0 when it is excluded.
    float previous = 0;
    for (int i = 2; i <= n; ++i) {
        const float value = keep * previous + alpha * index[std::size_t(i)];
        if (std::fabs(value) <= FLT_MAX) {
            out.Include(value);
            previous = value;
        } else {
            out.Exclude();
            previous = 0;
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
