#include "indicators/kernels/StochasticKernels.h"

#include <functional>

namespace korvale::kernels {

namespace {

// Sliding highest and lowest of a column, positions 1-based.
auto highestOf(Floats values)
{
    return SlidingExtreme([values](int i) { return values[std::size_t(i - 1)]; },
                          std::greater<float>(), int(values.size()));
}

auto lowestOf(Floats values)
{
    return SlidingExtreme([values](int i) { return values[std::size_t(i - 1)]; },
                          std::less<float>(), int(values.size()));
}

// Calls `point(i, highest, lowest)` for each bar i from periods + 1 on, with the extremes of
// the highs and lows of bars i - periods to i.
template <typename Point> void forEachSpan(Floats high, Floats low, int periods, Point point)
{
    const int n = int(high.size());
    auto highest = highestOf(high);
    auto lowest = lowestOf(low);
    for (int i = 1; i <= n; ++i) {
        highest.Enter(i);
        lowest.Enter(i);
        highest.LeaveBefore(i - periods);
        lowest.LeaveBefore(i - periods);
        if (i > periods)
            point(i, highest.Value(), lowest.Value());
    }
}

} // namespace

Points StochasticK(Floats high, Floats low, Floats close, int periods)
{
    Points out = ExcludedPoints(int(close.size()));
    forEachSpan(high, low, periods, [&](int i, float highest, float lowest) {
        const double hh = highest, ll = lowest;
        if (ll > 0 && hh != ll)
            out[i - 1] = Checked(100 * (double(close[i - 1]) - ll) / (hh - ll));
    });
    return out;
}

Points StochasticRange(Floats high, Floats low, Floats close, int periods, bool asFraction)
{
    Points out = ExcludedPoints(int(close.size()));
    forEachSpan(high, low, periods, [&](int i, float highest, float lowest) {
        const float c = close[i - 1];
        if (c == 0)
            return;
        const float span = highest - lowest;
        out[i - 1] = Checked(asFraction ? span / c : span);
    });
    return out;
}

Points DataStochastic(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out;
    auto valueAt = [source](int k) { return source[std::size_t(k - 1)].Value; };
    SlidingExtreme highest(valueAt, std::greater<float>(), n);
    SlidingExtreme lowest(valueAt, std::less<float>(), n);
    for (int k = first; k <= n; ++k) {
        highest.Enter(k);
        lowest.Enter(k);
        highest.LeaveBefore(k - periods);
        lowest.LeaveBefore(k - periods);
        if (k < first + periods)
            continue;
        const float hh = highest.Value(), ll = lowest.Value();
        out[k - 1] =
            hh == ll ? DataPoint::Included(0) : Checked(100 * (valueAt(k) - ll) / (hh - ll));
    }
    return out;
}

Points DonchianChannel(Floats high, Floats low, Flags excluded, int periods, int option)
{
    const int n = int(high.size());
    Points out = ExcludedPoints(n);
    int start = periods;
    while (excluded[start - 1] && start < n)
        ++start;
    auto highest = highestOf(high);
    // A low of 0 never becomes the lowest low, so only the other lows enter the window.
    auto lowest = lowestOf(low);
    for (int i = 1; i <= n; ++i) {
        highest.Enter(i);
        if (low[i - 1] != 0)
            lowest.Enter(i);
        highest.LeaveBefore(i - periods + 1);
        lowest.LeaveBefore(i - periods + 1);
        if (i < start)
            continue;
        const float hi = highest.Value();
        float lo = low[i - 1];
        if (!lowest.Empty() && lowest.Value() < lo)
            lo = lowest.Value();
        switch (option) {
        case int(choices::Range::HighestHigh):
            out[i - 1] = Checked(hi);
            break;
        case int(choices::Range::LowestLow):
            out[i - 1] = Checked(lo);
            break;
        case int(choices::Range::Average):
            out[i - 1] = Checked((lo + hi) / 2);
            break;
        default:
            out[i - 1] = DataPoint::Included(0);
            break;
        }
    }
    return out;
}

} // namespace korvale::kernels
