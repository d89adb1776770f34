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
    [[gnu::always_inline]] void Enter(float value)
    {
        m_equalRun = (m_equalRun > 0 && value == m_last) ? m_equalRun + 1 : 1;
        m_last = value;
        m_sum += value;
        m_squares += double(value) * value;
    }
    [[gnu::always_inline]] void Leave(float value)
    {
        m_sum -= value;
        m_squares -= double(value) * value;
    }
    // Sample variance of the last `periods` values; a negative rounding residue counts as 0.
    [[gnu::always_inline]] double Variance(int periods) const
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

// How the windows of a simple average become its points. A band sees each value come into
// and go out of the window, and writes the point of each window's mean.
struct MeanBand
{
    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double mean) { out.Value(mean); }
};

struct PercentBand
{
    float factor;

    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double mean) { out.Value(factor * mean); }
};

struct DeviationBand
{
    int periods;
    float amount;
    WindowSums window;

    [[gnu::always_inline]] void Enter(float value) { window.Enter(value); }
    [[gnu::always_inline]] void Leave(float value) { window.Leave(value); }
    [[gnu::always_inline]] void Write(ResultWriter &out, double mean)
    {
        out.Value(mean + amount * std::sqrt(window.Variance(periods)));
    }
};

// Any other offset code: included points of value 0.
struct ZeroBand
{
    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double) { out.Include(0); }
};

// The simple average from the first included point on, its running sum in Single.
template <typename Band> Result simpleAverage(PointSpan source, int periods, Band band)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    auto v = [points = source.data()](int i) { return points[i - 1].Value; };
    const int full = first + periods - 1;
    out.ExcludeUpTo(full - 1);
    float sum = 0;
    for (int i = first; i <= std::min(full, n); ++i) {
        sum += v(i);
        band.Enter(v(i));
    }
    if (full <= n)
        band.Write(out, double(sum) / periods);
    for (int i = full + 1; i <= n; ++i) {
        const float entering = v(i), leaving = v(i - periods);
        sum = (entering + sum) - leaving;
        band.Enter(entering);
        band.Leave(leaving);
        band.Write(out, double(sum) / periods);
    }
    return out.Finish();
}

} // namespace

Result SimpleAverage(PointSpan source, int periods, int offsetType, float amount)
{
    switch (offsetType) {
    case int(choices::Offset::None):
        return simpleAverage(source, periods, MeanBand());
    case int(choices::Offset::Percent):
        return simpleAverage(source, periods, PercentBand{1 + amount / 100});
    case int(choices::Offset::StdDev):
        return simpleAverage(source, periods, DeviationBand{periods, amount, {}});
    default:
        return simpleAverage(source, periods, ZeroBand());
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
    out.ExcludeUpTo(first - 1);
    ExponentialSmoother average(periods, source[first - 1].Value);
    for (int i = first; i <= n; ++i)
        out.Value(average.Next(source[i - 1]));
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
