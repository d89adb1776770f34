#include "indicators/kernels/MomentumKernels.h"

#include <algorithm>
#include <cmath>

namespace korvale::kernels {

Points OnBalanceVolume(Floats close, Doubles volume, int periods)
{
    const int n = int(close.size());
    Points out = ExcludedPoints(n);
    // Bar k traded up when its close did not fall; bar 1 has no direction.
    auto signedVolume = [&](int k) {
        if (k < 2)
            return 0.0;
        return close[k - 1] - close[k - 2] >= 0 ? volume[k - 1] : -volume[k - 1];
    };
    float signedSum = 0;
    double volumeSum = 0;
    for (int x = 1; x <= n; ++x) {
        signedSum = float(signedSum + signedVolume(x));
        volumeSum += volume[x - 1];
        const int leaving = x - periods;
        if (x > periods && leaving >= 1 && leaving <= n) {
            signedSum = float(signedSum - signedVolume(leaving));
            volumeSum -= volume[leaving - 1];
        }
        if (x >= periods && volumeSum != 0)
            out[x - 1] = Checked(signedSum / volumeSum);
    }
    return out;
}

Points PeriodRateOfChange(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out;
    for (int k = first + periods; k <= n; ++k) {
        const float base = source[k - periods - 1].Value;
        if (base == 0)
            continue;
        const float change = (source[k - 1].Value - base) / base;
        out[k - 1] = Checked(double(change) / periods);
    }
    return out;
}

namespace {

// One step of Wilder's smoothing over `periods`, worked in Double and kept in Single.
float wilder(float average, float value, int periods)
{
    return float((double(average) * (periods - 1) + value) / periods);
}

// 100 - 100 / (1 + up / down), or 100 when nothing went down; Single.
float strengthIndex(float up, float down)
{
    return down == 0 ? 100.0f : 100 - 100 / (1 + up / down);
}

} // namespace

Points RelativeStrength(Floats close, int periods)
{
    const int n = int(close.size());
    Points out = ExcludedPoints(n);
    float gains = 0, losses = 0, up = 0, down = 0, gain = 0, loss = 0;
    for (int i = 1; i <= n; ++i) {
        if (i >= 2) {
            const float change = close[i - 1] - close[i - 2];
            if (change > 0) {
                gain = change;
                loss = 0;
                gains += change;
            } else {
                gain = 0;
                loss = -change;
                losses -= change;
            }
        }
        if (i < periods) {
            up = float(double(gains) / i);
            down = float(double(losses) / i);
            continue;
        }
        up = wilder(up, gain, periods);
        down = wilder(down, loss, periods);
        out[i - 1] = Checked(strengthIndex(up, down));
    }
    return out;
}

namespace {

// The sample deviation of the last `periods` values of bars 2 on (bar 1 never counts), from
// running Double sums; before the window is full the sums hold the i - 1 values of bars 2
// to i and the formula still takes i. A window of equal values gives 0, and a variance
// that rounding made negative counts as 0.
void movingDeviation(Floats values, int periods, std::vector<float> &deviation)
{
    const int n = int(values.size());
    double sum = 0, squares = 0;
    int equalRun = 0;
    for (int i = 2; i <= n; ++i) {
        const double v = values[i - 1];
        sum += v;
        squares += v * v;
        equalRun = (i > 2 && values[i - 1] == values[i - 2]) ? equalRun + 1 : 1;
        double variance;
        if (i - 1 > periods) {
            const double old = values[i - periods - 1];
            sum -= old;
            squares -= old * old;
            variance = equalRun >= periods
                           ? 0.0
                           : (squares * periods - sum * sum) / (double(periods) * (periods - 1));
        } else {
            variance = (squares * i - sum * sum) / (double(i) * (i - 1));
        }
        deviation[std::size_t(i)] = float(std::sqrt(std::max(variance, 0.0)));
    }
}

// The strength index of the deviations, counted as up where the value rose and as down
// where it did not.
void volatilityIndex(Floats values, int periods, const std::vector<float> &deviation,
                     std::vector<float> &index)
{
    const int n = int(values.size());
    float up = 0, down = 0;
    for (int i = 2; i <= n; ++i) {
        const bool rose = values[i - 1] > values[i - 2];
        const float sd = deviation[std::size_t(i)];
        up = wilder(up, rose ? sd : 0.0f, periods);
        down = wilder(down, rose ? 0.0f : sd, periods);
        index[std::size_t(i)] = strengthIndex(up, down);
    }
}

} // namespace

Points RelativeVolatility(Floats high, Floats low, int periods)
{
    const int n = int(high.size());
    std::vector<float> deviation(std::size_t(n) + 1), highIndex(std::size_t(n) + 1),
        lowIndex(std::size_t(n) + 1);
    movingDeviation(high, periods, deviation);
    volatilityIndex(high, periods, deviation, highIndex);
    movingDeviation(low, periods, deviation);
    volatilityIndex(low, periods, deviation, lowIndex);
    Points out = ExcludedPoints(n);
    for (int i = std::max(periods, 1); i <= n; ++i)
        out[i - 1] = Checked((highIndex[std::size_t(i)] + lowIndex[std::size_t(i)]) / 2);
    return out;
}

} // namespace korvale::kernels
