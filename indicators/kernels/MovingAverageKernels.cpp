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

} // namespace

Points SimpleAverage(PointSpan source, int periods, int offsetType, float amount)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out;
    auto v = [source](int i) { return source[std::size_t(i - 1)].Value; };
    const float percentFactor = 1 + amount / 100;
    float sum = 0;
    WindowSums window;
    auto point = [&](int i) {
        const double mean = double(sum) / periods;
        switch (offsetType) {
        case int(choices::Offset::None):
            out[i - 1] = Checked(mean);
            break;
        case int(choices::Offset::Percent):
            out[i - 1] = Checked(percentFactor * mean);
            break;
        case int(choices::Offset::StdDev):
            out[i - 1] = Checked(mean + amount * std::sqrt(window.Variance(periods)));
            break;
        default:
            out[i - 1] = DataPoint::Included(0);
            break;
        }
    };
    const int full = first + periods - 1;
    for (int i = first; i <= std::min(full, n); ++i) {
        sum += v(i);
        window.Enter(v(i));
        if (i == full)
            point(i);
    }
    for (int i = full + 1; i <= n; ++i) {
        sum = (v(i) + sum) - v(i - periods);
        window.Enter(v(i));
        window.Leave(v(i - periods));
        point(i);
    }
    return out;
}

Points MovingDeviation(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    if (periods < 2)
        return out;
    WindowSums window;
    for (int i = 1; i <= n; ++i) {
        window.Enter(source[i - 1].Value);
        if (i <= periods)
            continue;
        window.Leave(source[i - periods - 1].Value);
        out[i - 1] = Checked(std::sqrt(window.Variance(periods)));
    }
    return out;
}

Points ExponentialAverage(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out;
    const double alpha = SmoothingFactor(periods);
    double average = source[first - 1].Value;
    for (int i = first; i <= n; ++i) {
        const DataPoint &p = source[i - 1];
        if (!p.Excluded())
            average = (1 - alpha) * average + alpha * p.Value;
        out[i - 1] = Checked(average);
    }
    return out;
}

Points TripleExponential(Floats close, int periods)
{
    const int n = int(close.size());
    Points out = ExcludedPoints(n);
    const float alpha = float(SmoothingFactor(periods));
    float e1 = 0, e2 = 0, e3 = 0;
    for (int i = 1; i <= n; ++i) {
        const float previous = e3;
        e1 = (1 - alpha) * e1 + alpha * close[i - 1];
        e2 = (1 - alpha) * e2 + alpha * e1;
        e3 = (1 - alpha) * e3 + alpha * e2;
        if (i >= 3 * std::int64_t(periods) && previous != 0)
            out[i - 1] = Checked(100 * (e3 - previous) / previous);
    }
    return out;
}

} // namespace korvale::kernels
