#include "indicators/kernels/MomentumKernels.h"

#include "indicators/kernels/Lanes.h"
#include "indicators/kernels/SingleQuotient.h"

#include <algorithm>
#include <cmath>

namespace korvale::kernels {

namespace {

// The on-balance volume over each bar's signed volume (Double, or Single where every volume
// is a Single value).
template <typename Signed>
Result onBalanceVolume(Doubles volume, int periods, std::span<const Signed> signedVolume)
{
    const int n = int(volume.size());
    Points points;
    ResultWriter out(points, n);
    float signedSum = 0;
    double volumeSum = 0;
    for (int x = 1; x <= n; ++x) {
        signedSum = float(signedSum + signedVolume[x]);
        volumeSum += volume[x - 1];
        const int leaving = x - periods;
        if (x > periods && leaving >= 1 && leaving <= n) {
            signedSum = float(signedSum - signedVolume[leaving]);
            volumeSum -= volume[leaving - 1];
        }
        if (x >= periods && volumeSum != 0)
            out.Value(signedSum / volumeSum);
        else
            out.Exclude();
    }
    return out.Finish();
}

} // namespace

Result OnBalanceVolume(Floats close, Doubles volume, int periods)
{
    const int n = int(close.size());
    ClearUpperVectorState();
    // Each bar's volume, signed by the direction of its close (up when it did not fall); bar
    // 1 has no direction. Computed once: a bar's volume enters the window and leaves it.
    const std::span<double> signedVolume = Scratch<double, Buffer::SignedVolumes>(n + 1);
    if (n >= 1)
        signedVolume[1] = 0;
    for (int k = 2; k <= n; ++k)
        signedVolume[k] = NegatedIf(!(close[k - 1] - close[k - 2] >= 0), volume[k - 1]);
    // The signed sum is a Single: each step rounds the Double sum of it and a volume. Where
    // every volume is a Single value (whole numbers below 2^24 are), that Double sum of two
    // Singles rounded to Single is exactly their Single sum (rounding first to 53 bits and
    // then to 24 never differs from rounding to 24 at once), one instruction instead of
    // three on the sum's chain.
    const bool singles =
        std::all_of(volume.begin(), volume.end(), [](double v) { return double(float(v)) == v; });
    if (!singles)
        return onBalanceVolume<double>(volume, periods, signedVolume);
    const std::span<float> signedSingles = Scratch<float, Buffer::SignedSingles>(n + 1);
    std::transform(signedVolume.begin(), signedVolume.end(), signedSingles.begin(),
                   [](double v) { return float(v); });
    return onBalanceVolume<float>(volume, periods, signedSingles);
}

Result PeriodRateOfChange(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    out.ExcludeUpTo(first + periods - 1);
    auto v = [points = source.data()](int k) { return points[k - 1].Value; };
    // Four bars at a time: one instruction makes the four relative changes in Single, two
    // divide them by the periods in Double; a base of 0 is divided by 1 and left out.
    const Single4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    const Double2 by = {double(periods), double(periods)};
    int k = first + periods;
    for (; k + 3 <= n; k += 4) {
        const Single4 base = {v(k - periods), v(k + 1 - periods), v(k + 2 - periods),
                              v(k + 3 - periods)};
        const Single4 now = {v(k), v(k + 1), v(k + 2), v(k + 3)};
        const Int4 noBase = base == zero;
        const Single4 change = (now - base) / (noBase ? one : base);
        const Double2 low = Double2{change[0], change[1]} / by;
        const Double2 high = Double2{change[2], change[3]} / by;
        const double rates[4] = {low[0], low[1], high[0], high[1]};
        for (int lane = 0; lane < 4; ++lane) {
            if (noBase[lane])
                out.Exclude();
            else
                out.Value(rates[lane]);
        }
    }
    for (; k <= n; ++k) {
        const float base = v(k - periods);
        if (base == 0) {
            out.Exclude();
            continue;
        }
        const float change = (v(k) - base) / base;
        out.Value(double(change) / periods);
    }
    return out.Finish();
}

namespace {

// Division by the periods rounded to Single, by a division: where other work sets a loop's
// pace, the division's wait costs less than SingleQuotient's extra steps.
class DividedQuotient
{
public:
    explicit DividedQuotient(int divisor) : m_divisor(divisor) {}
    [[gnu::always_inline]] float operator()(double numerator) const
    {
        return float(numerator / m_divisor);
    }

private:
    double m_divisor;
};

// A step of Wilder's smoothing over `periods`: (average x (periods - 1) + value) / periods,
// worked in Double and kept in Single; the division rounded to Single by a Quotient
// (SingleQuotient or DividedQuotient, the same values).
template <typename Quotient> class WilderStep
{
public:
    explicit WilderStep(int periods) : m_kept(periods - 1), m_byPeriods(periods) {}

    [[gnu::always_inline]] float operator()(float average, float value) const
    {
        return m_byPeriods(double(average) * m_kept + value);
    }

private:
    double m_kept;
    Quotient m_byPeriods;
};

// 100 - 100 / (1 + up / down), or 100 when nothing went down; Single.
float strengthIndex(float up, float down)
{
    return down == 0 ? 100.0f : 100 - 100 / (1 + up / down);
}

} // namespace

Result RelativeStrength(Floats close, int periods)
{
    const int n = int(close.size());
    Points points;
    ResultWriter out(points, n);
    // The two smoothings set the pace: each step waits on the one before.
    const WilderStep<SingleQuotient> wilder(periods);
    float gains = 0, losses = 0, up = 0, down = 0, gain = 0, loss = 0;
    for (int i = 1; i <= n; ++i) {
        if (i >= 2) {
            // An unchanged close is a loss of -0, as a negated change.
            const float change = close[i - 1] - close[i - 2];
            const bool rose = change > 0;
            gain = KeepIf(rose, change);
            loss = KeepIf(!rose, -change);
            gains += gain;
            losses += loss;
        }
        if (i < periods) {
            up = float(double(gains) / i);
            down = float(double(losses) / i);
            out.Exclude();
            continue;
        }
        up = wilder(up, gain);
        down = wilder(down, loss);
        out.Value(strengthIndex(up, down));
    }
    return out.Finish();
}

namespace {

// The relative strength index of the moving sample deviation of one column: the deviation
// of the last `periods` values of bars 2 on (bar 1 never counts), from running Double sums
// (before the window is full the sums hold the i - 1 values of bars 2 to i and the formula
// still takes i; a window of equal values gives 0, a variance that rounding made negative
// counts as 0), counted as up where the value rose and as down where it did not.
class VolatilityIndex
{
public:
    VolatilityIndex(Floats values, int periods)
        : m_values(values.data()), m_periods(periods), m_wilder(periods)
    {
    }

    // The index at bar i; called for i = 2, 3, ... in turn.
    [[gnu::always_inline]] float Next(int i)
    {
        const double v = m_values[i - 1];
        m_sum += v;
        m_squares += v * v;
        m_equalRun = (i > 2 && m_values[i - 1] == m_values[i - 2]) ? m_equalRun + 1 : 1;
        double variance;
        if (i - 1 > m_periods) {
            const double old = m_values[i - m_periods - 1];
            m_sum -= old;
            m_squares -= old * old;
            variance = m_equalRun >= m_periods ? 0.0
                                               : (m_squares * m_periods - m_sum * m_sum) /
                                                     (double(m_periods) * (m_periods - 1));
        } else {
            variance = (m_squares * i - m_sum * m_sum) / (double(i) * (i - 1));
        }
        const float sd = float(std::sqrt(std::max(variance, 0.0)));
        const bool rose = m_values[i - 1] > m_values[i - 2];
        m_up = m_wilder(m_up, KeepIf(rose, sd));
        m_down = m_wilder(m_down, KeepIf(!rose, sd));
        return strengthIndex(m_up, m_down);
    }

private:
    const float *m_values;
    int m_periods;
    WilderStep<DividedQuotient> m_wilder;
    double m_sum = 0, m_squares = 0;
    int m_equalRun = 0;
    float m_up = 0, m_down = 0;
};

} // namespace

Result RelativeVolatility(Floats high, Floats low, int periods)
{
    const int n = int(high.size());
    Points points;
    ResultWriter out(points, n);
    // Both columns in one pass: their smoothing chains run side by side.
    VolatilityIndex highs(high, periods), lows(low, periods);
    const int first = std::max(periods, 1);
    for (int i = 1; i <= n; ++i) {
        // Bar 1 has no index of its own: 0.
        const float highIndex = i >= 2 ? highs.Next(i) : 0.0f;
        const float lowIndex = i >= 2 ? lows.Next(i) : 0.0f;
        if (i >= first)
            out.Value((highIndex + lowIndex) / 2);
        else
            out.Exclude();
    }
    return out.Finish();
}

} // namespace korvale::kernels
