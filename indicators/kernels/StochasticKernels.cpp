#include "indicators/kernels/StochasticKernels.h"

#include "indicators/kernels/Lanes.h"

#include <algorithm>
#include <limits>

namespace korvale::kernels {

namespace {

// Of an earlier and a later value, the larger or the smaller; the later on a tie, so that
// the value that stands for a window is always the newest of its equal best values.
struct Larger
{
    float operator()(float earlier, float later) const { return std::max(later, earlier); }
};
struct Smaller
{
    float operator()(float earlier, float later) const { return std::min(later, earlier); }
};

// The best value of each window of `window` consecutive values (positions 0-based, the
// value of position i given by valueAt(i)). The positions are cut into blocks of `window`:
// a backward sweep keeps each block's suffix bests, and the forward sweep (Next, called for
// every position in turn) its running prefix best. A window spans at most two blocks, so its
// best is the better of the suffix best where it starts and the prefix best where it ends: a
// few steps per value whatever the window's length, and exactly the value a rescan of the
// window would give. Each block's suffixes are made as the forward sweep enters it, while its
// values are still in the cache: a long history is read from memory once.
template <typename ValueAt, typename Pick> class SlidingBest
{
public:
    [[gnu::always_inline]] SlidingBest(int count, int window, ValueAt valueAt,
                                       std::span<float> suffix)
        : m_count(count), m_window(std::max(window, 1)), m_valueAt(valueAt), m_suffix(suffix)
    {
    }

    // The best of the window that ends at `position` (of the positions from 0 when fewer
    // than `window` precede it).
    [[gnu::always_inline]] float Next(int position)
    {
        const float value = m_valueAt(position);
        if (m_inBlock == 0) {
            fillSuffixes(position);
            m_prefix = value;
            m_inBlock = m_window;
        } else {
            m_prefix = Pick()(m_prefix, value);
        }
        --m_inBlock;
        if (position < m_window - 1)
            return m_prefix;
        return Pick()(m_suffix[std::size_t(position - m_window + 1)], m_prefix);
    }

private:
    // The suffix bests of the block that begins at `start`.
    void fillSuffixes(int start) const
    {
        int i = std::min(start + m_window, m_count) - 1;
        float best = m_valueAt(i);
        m_suffix[std::size_t(i)] = best;
        while (--i >= start) {
            best = Pick()(m_valueAt(i), best);
            m_suffix[std::size_t(i)] = best;
        }
    }

    int m_count;
    int m_window;
    ValueAt m_valueAt;
    std::span<float> m_suffix;
    float m_prefix = 0;
    int m_inBlock = 0;
};

template <typename ValueAt>
[[gnu::always_inline]] inline auto highestOf(int count, int window, ValueAt valueAt)
{
    return SlidingBest<ValueAt, Larger>(count, window, valueAt,
                                        Scratch<float, Buffer::HighSuffixes>(count));
}

template <typename ValueAt>
[[gnu::always_inline]] inline auto lowestOf(int count, int window, ValueAt valueAt)
{
    return SlidingBest<ValueAt, Smaller>(count, window, valueAt,
                                         Scratch<float, Buffer::LowSuffixes>(count));
}

auto column(Floats values)
{
    return [data = values.data()](int i) { return data[i]; };
}

// Calls `point(i, highest, lowest)` for each bar i (1-based) from periods + 1 on, with the
// extremes of the highs and lows of bars i - periods to i.
template <typename Point> void forEachSpan(Floats high, Floats low, int periods, Point point)
{
    const int n = int(high.size());
    auto highest = highestOf(n, periods + 1, column(high));
    auto lowest = lowestOf(n, periods + 1, column(low));
    for (int i = 1; i <= n; ++i) {
        const float hh = highest.Next(i - 1), ll = lowest.Next(i - 1);
        if (i > periods)
            point(i, hh, ll);
    }
}

// The leading bars of a span kernel (bars 1 to periods, at most n), left out.
std::span<double> spanValues(int n, int periods)
{
    const std::span<double> values = Scratch<double, Buffer::Values>(n);
    std::fill_n(values.begin(), std::clamp(periods, 0, n), LeftOut);
    return values;
}

// %K of bar i: 100 x (close - lowest low) over the span, in Double; excluded where the lowest
// low is 0 or below or the span is empty. The divisions are made afterwards, two at a time.
struct StochasticParts
{
    const float *close;
    std::span<double> numerators, denominators;

    [[gnu::always_inline]] void operator()(int i, float highest, float lowest) const
    {
        const double hh = highest, ll = lowest;
        const bool defined = ll > 0 && hh != ll;
        numerators[std::size_t(i - 1)] = defined ? 100 * (double(close[i - 1]) - ll) : LeftOut;
        denominators[std::size_t(i - 1)] = defined ? hh - ll : 1.0;
    }
};

// The span of bar i, or the span as a fraction of the close; excluded where the close is 0.
struct RangeValue
{
    const float *close;
    bool asFraction;
    std::span<double> values;

    [[gnu::always_inline]] void operator()(int i, float highest, float lowest) const
    {
        const float c = close[i - 1];
        const float span = highest - lowest;
        values[std::size_t(i - 1)] = c == 0 ? LeftOut : asFraction ? span / c : span;
    }
};

} // namespace

Result StochasticK(Floats high, Floats low, Floats close, int periods)
{
    const int n = int(high.size());
    ClearUpperVectorState();
    const std::span<double> values = spanValues(n, periods);
    const std::span<double> denominators = Scratch<double, Buffer::Sums>(n);
    std::fill_n(denominators.begin(), std::clamp(periods, 0, n), 1.0);
    forEachSpan(high, low, periods, StochasticParts{close.data(), values, denominators});
    DivideInPlace(values, denominators);
    return PointsOf(values);
}

Result StochasticRange(Floats high, Floats low, Floats close, int periods, bool asFraction)
{
    const int n = int(high.size());
    ClearUpperVectorState();
    const std::span<double> values = spanValues(n, periods);
    forEachSpan(high, low, periods, RangeValue{close.data(), asFraction, values});
    return PointsOf(values);
}

Result DataStochastic(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    // The windows hold the points from the first included one on, whatever their flags.
    const DataPoint *from = source.data() + (first - 1);
    auto valueAt = [from](int k) { return from[k].Value; };
    const int count = n - first + 1;
    auto highest = highestOf(count, periods + 1, valueAt);
    auto lowest = lowestOf(count, periods + 1, valueAt);
    out.ExcludeUpTo(first - 1);
    for (int k = 0; k < count; ++k) {
        const float hh = highest.Next(k), ll = lowest.Next(k);
        if (k < periods) {
            out.Exclude();
            continue;
        }
        if (hh == ll)
            out.Include(0);
        else
            out.Value(100 * (valueAt(k) - ll) / (hh - ll));
    }
    return out.Finish();
}

Result DonchianChannel(Floats high, Floats low, Flags excluded, int periods, int option)
{
    const int n = int(high.size());
    Points points;
    ResultWriter out(points, n);
    int start = periods;
    while (excluded[start - 1] && start < n)
        ++start;
    auto highest = highestOf(n, periods, column(high));
    // A low of 0 never becomes the lowest low; the bar's own low always counts.
    auto lowest = lowestOf(n, periods, [data = low.data()](int i) {
        return data[i] != 0 ? data[i] : std::numeric_limits<float>::infinity();
    });
    for (int i = 1; i <= n; ++i) {
        const float hi = highest.Next(i - 1), lowestNonZero = lowest.Next(i - 1);
        if (i < start) {
            out.Exclude();
            continue;
        }
        float lo = low[i - 1];
        if (lowestNonZero < lo)
            lo = lowestNonZero;
        switch (option) {
        case int(choices::Range::HighestHigh):
            out.Value(hi);
            break;
        case int(choices::Range::LowestLow):
            out.Value(lo);
            break;
        case int(choices::Range::Average):
            out.Value((lo + hi) / 2);
            break;
        default:
            out.Include(0);
            break;
        }
    }
    return out.Finish();
}

} // namespace korvale::kernels
