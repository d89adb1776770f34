#include "indicators/kernels/MovingAverageKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvale::kernels {

namespace {

// Running sums of a window, in Double, with the length of the run of equal values that
// ends at the newest one, so that a window of equal values gives a deviation of exactly 0.
class WindowSums
{
public:
    void Enter(float value)
    {
        m_equalRun = (m_equalRun > 0 && value == m_last) ? m_equalRun + 1 : 1;
        m_last = value;
        m_sum += value;
        m_squares += double(value) * value;
    }
    void Leave(float value)
    {
        m_sum -= value;
        m_squares -= double(value) * value;
    }
    // Sample variance of the last `periods` values; a negative rounding residue counts as 0.
    double Variance(int periods) const
    {
        if (m_equalRun >= periods)
            return 0;
        const double variance =
            (double(periods) * m_squares - m_sum * m_sum) / (double(periods) * (periods - 1));
        return std::max(variance, 0.0);
    }

private:
    double m_sum = 0, m_squares = 0;
    float m_last = 0;
    int m_equalRun = 0;
};

// The simple average from the first included point on, its running sum in Single: `band`
// turns each window's mean into the point, `enter` and `leave` see each value come into and
// go out of the window.
template <typename Band, typename Enter, typename Leave>
Result simpleAverage(PointSpan source, int periods, Band band, Enter enter, Leave leave)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    auto v = [points = source.data()](int i) { return points[i - 1].Value; };
    const int full = first + periods - 1;
    float sum = 0;
    for (int i = first; i <= std::min(full, n); ++i) {
        sum += v(i);
        enter(v(i));
    }
    out.ExcludeUpTo(full - 1);
    if (full <= n)
        band(out, double(sum) / periods);
    for (int i = full + 1; i <= n; ++i) {
        const float entering = v(i), leaving = v(i - periods);
        sum = (entering + sum) - leaving;
        enter(entering);
        leave(leaving);
        band(out, double(sum) / periods);
    }
    return out.Finish();
}

} // namespace

Result SimpleAverage(PointSpan source, int periods, int offsetType, float amount)
{
    auto none = [](float) {};
    switch (offsetType) {
    case int(choices::Offset::None):
        return simpleAverage(
            source, periods,
            [](ResultWriter & out, double mean) __attribute__((always_inline)) { out.Value(mean); },
            none, none);
    case int(choices::Offset::Percent): {
        const float factor = 1 + amount / 100;
        return simpleAverage(
            source, periods,
            [factor](ResultWriter & out, double mean)
                __attribute__((always_inline)) { out.Value(factor * mean); },
            none, none);
    }
    case int(choices::Offset::StdDev): {
        WindowSums window;
        return simpleAverage(
            source, periods,
            [&](ResultWriter & out, double mean) __attribute__((always_inline)) {
                out.Value(mean + amount * std::sqrt(window.Variance(periods)));
            },
            [&](float value) __attribute__((always_inline)) { window.Enter(value); },
            [&](float value) __attribute__((always_inline)) { window.Leave(value); });
    }
    default:
        return simpleAverage(
            source, periods,
            [](ResultWriter & out, double) __attribute__((always_inline)) { out.Include(0); }, none,
            none);
    }
}

Result MovingDeviation(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    if (periods < 2)
        return out.Finish();
    WindowSums window;
    for (int i = 1; i <= n; ++i) {
        window.Enter(source[i - 1].Value);
        if (i <= periods) {
            out.Exclude();
            continue;
        }
        window.Leave(source[i - periods - 1].Value);
        out.Value(std::sqrt(window.Variance(periods)));
    }
    return out.Finish();
}

Result ExponentialAverage(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    const double alpha = SmoothingFactor(periods);
    const double keep = 1 - alpha;
    double average = source[first - 1].Value;
    out.ExcludeUpTo(first - 1);
    for (int i = first; i <= n; ++i) {
        const DataPoint &p = source[i - 1];
        if (!p.Excluded())
            average = keep * average + alpha * p.Value;
        out.Value(average);
    }
    return out.Finish();
}

Result TripleExponential(Floats close, int periods)
{
    const int n = int(close.size());
    Points points;
    ResultWriter out(points, n);
    const float alpha = float(SmoothingFactor(periods));
    float e1 = 0, e2 = 0, e3 = 0;
    for (int i = 1; i <= n; ++i) {
        const float previous = e3;
        e1 = (1 - alpha) * e1 + alpha * close[i - 1];
        e2 = (1 - alpha) * e2 + alpha * e1;
        e3 = (1 - alpha) * e3 + alpha * e2;
        if (i >= 3 * std::int64_t(periods) && previous != 0)
            out.Value(100 * (e3 - previous) / previous);
        else
            out.Exclude();
    }
    return out.Finish();
}

} // namespace korvale::kernels
