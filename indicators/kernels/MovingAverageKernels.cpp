#include "indicators/kernels/MovingAverageKernels.h"

#include "indicators/kernels/Lanes.h"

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
    // The sample variance of the last `periods` values is their spread over
    // Denominator(periods), a negative rounding residue counting as 0 (deviationsOf).
    [[gnu::always_inline]] double Spread(int periods) const
    {
        if (m_equalRun >= periods)
            return 0;
        return double(periods) * m_squares - m_sum * m_sum;
    }
    static double Denominator(int periods) { return double(periods) * (periods - 1); }

private:
    double m_sum = 0, m_squares = 0;
    float m_last = 0;
    int m_equalRun = 0;
};

// The sample deviations of two windows of `periods` values from their spreads, one
// instruction dividing both and one taking both roots; and that of one window alone.
Double2 deviationsOf(Double2 spreads, int periods)
{
    const double denominator = WindowSums::Denominator(periods);
    return SquareRoot(NotBelowZero(spreads / Double2{denominator, denominator}));
}

double deviationOf(double spread, int periods)
{
    return std::sqrt(std::max(spread / WindowSums::Denominator(periods), 0.0));
}

// How the windows of a simple average become its points. A band sees each value come into
// and go out of the window, and writes the point of each window's mean.
struct MeanBand
{
    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double mean, float) { out.Value(mean); }
    void Done(ResultWriter &) {}
};

struct PercentBand
{
    float factor;

    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double mean, float)
    {
        out.Value(factor * mean);
    }
    void Done(ResultWriter &) {}
};

// The mean shifted by `amount` sample deviations. The divisions and roots are worked two
// windows at a time: the sum and spread of every other window wait for the next one's.
struct DeviationBand
{
    int periods;
    float amount;
    WindowSums window;
    bool waiting = false;
    double waitingSum = 0, waitingSpread = 0;

    [[gnu::always_inline]] void Enter(float value) { window.Enter(value); }
    [[gnu::always_inline]] void Leave(float value) { window.Leave(value); }
    [[gnu::always_inline]] void Write(ResultWriter &out, double, float sum)
    {
        const double spread = window.Spread(periods);
        if (!waiting) {
            waitingSum = sum;
            waitingSpread = spread;
            waiting = true;
            return;
        }
        waiting = false;
        const Double2 bands =
            Double2{waitingSum, double(sum)} / double(periods) +
            double(amount) * deviationsOf(Double2{waitingSpread, spread}, periods);
        out.Value(bands[0]);
        out.Value(bands[1]);
    }
    void Done(ResultWriter &out)
    {
        if (waiting)
            out.Value(waitingSum / periods + amount * deviationOf(waitingSpread, periods));
    }
};

// Any other offset code: included points of value 0.
struct ZeroBand
{
    void Enter(float) {}
    void Leave(float) {}
    [[gnu::always_inline]] void Write(ResultWriter &out, double, float) { out.Include(0); }
    void Done(ResultWriter &) {}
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
        band.Write(out, double(sum) / periods, sum);
    for (int i = full + 1; i <= n; ++i) {
        const float entering = v(i), leaving = v(i - periods);
        sum = (entering + sum) - leaving;
        band.Enter(entering);
        band.Leave(leaving);
        band.Write(out, double(sum) / periods, sum);
    }
    band.Done(out);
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
    if (periods < 2)
        return PointsOf(std::vector<double>(std::size_t(n), LeftOut));
    Points points;
    ResultWriter out(points, n);
    auto v = [data = source.data()](int i) { return data[i - 1].Value; };
    WindowSums window;
    // The spread of the window that ends at bar i, once the window is full.
    auto spread = [&](int i) {
        window.Enter(v(i));
        window.Leave(v(i - periods));
        return window.Spread(periods);
    };
    int i = 1;
    for (; i <= std::min(periods, n); ++i)
        window.Enter(v(i));
    out.ExcludeUpTo(i - 1);
    // Two windows at a time (deviationsOf), while the sums of the windows that follow go on.
    for (; i + 1 <= n; i += 2) {
        const double first = spread(i);
        const Double2 deviations = deviationsOf(Double2{first, spread(i + 1)}, periods);
        out.Value(deviations[0]);
        out.Value(deviations[1]);
    }
    if (i <= n)
        out.Value(deviationOf(spread(i), periods));
    return out.Finish();
}

Result ExponentialAverage(PointSpan source, int periods)
{
    return ExponentialAverageOf(int(source.size()), periods,
                                [point = source.data()]() mutable { return *point++; });
}

Result TripleExponential(Floats close, int periods)
{
    const int n = int(close.size());
    ClearUpperVectorState();
    // The averages first (each step waits on the one before), the percentage changes four
    // bars at a time afterwards; points before bar 3 x periods and after an average of 0
    // are left out.
    const std::span<float> changes = Scratch<float, Buffer::Changes>(n);
    const std::span<float> previousAverages = Scratch<float, Buffer::Previous>(n);
    const float alpha = float(SmoothingFactor(periods));
    float e1 = 0, e2 = 0, e3 = 0;
    for (int i = 1; i <= n; ++i) {
        const float previous = e3;
        e1 = (1 - alpha) * e1 + alpha * close[i - 1];
        e2 = (1 - alpha) * e2 + alpha * e1;
        e3 = (1 - alpha) * e3 + alpha * e2;
        const bool defined = i >= 3 * std::int64_t(periods) && previous != 0;
        changes[std::size_t(i - 1)] = defined ? 100 * (e3 - previous) : float(LeftOut);
        previousAverages[std::size_t(i - 1)] = defined ? previous : 1.0f;
    }
    const std::span<double> values = Scratch<double, Buffer::Values>(n);
    DivideInto(changes, previousAverages, values);
    return PointsOf(values);
}

} // namespace korvale::kernels
