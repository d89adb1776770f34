#include "indicators/kernels/RateOfChangeKernels.h"

#include "indicators/kernels/Lanes.h"

#include <algorithm>
#include <cmath>

namespace korvale::kernels {

Result RateOfChange(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    out.ExcludeUpTo(first + periods - 1);
    for (int i = first + periods; i <= n; ++i) {
        const double change = double(source[i - 1].Value) - double(source[i - periods - 1].Value);
        out.Value(change / periods);
    }
    return out.Finish();
}

namespace {

// The deviation sums of the CCI windows that end at bars i0 .. i0 + 2 x Pairs - 1: for each,
// the Single sum of |price - that window's mean| over its periods + 1 prices, added oldest
// first. The windows are summed side by side in vector lanes, each lane doing exactly the
// steps of one window's sum; written to deviations[i - 1].
template <int Pairs>
void deviationSums(const double *prices, const double *means, int i0, int periods,
                   float *deviations)
{
    Double2 mean[Pairs], sum[Pairs];
#pragma GCC unroll 8
    for (int r = 0; r < Pairs; ++r) {
        mean[r] = LoadDouble2(means + (i0 - 1) + 2 * r);
        sum[r] = Double2{0, 0};
    }
    const double *window = prices + (i0 - 1 - periods);
    for (int k = 0; k <= periods; ++k, ++window)
#pragma GCC unroll 8
        for (int r = 0; r < Pairs; ++r)
            sum[r] = RoundToSingle(sum[r] + Magnitude(LoadDouble2(window + 2 * r) - mean[r]));
#pragma GCC unroll 8
    for (int r = 0; r < Pairs; ++r) {
        deviations[i0 - 1 + 2 * r] = float(sum[r][0]);
        deviations[i0 + 2 * r] = float(sum[r][1]);
    }
}

} // namespace

Result CommodityChannel(PointSpan prices, int periods)
{
    const int n = int(prices.size());
    ClearUpperVectorState();
    auto tp = [points = prices.data()](int i) { return points[i - 1].Value; };
    // The prices in Double and each window's mean, from the running Single sum; a bar whose
    // window holds only equal prices deviates by nothing, whatever rounding the running sum
    // carries, and is left out (NaN) with the bars before the first full window.
    const std::span<double> price = Scratch<double, Buffer::Prices>(n);
    const std::span<double> means = Scratch<double, Buffer::Means>(n);
    const std::span<float> deviations = Scratch<float, Buffer::Deviations>(n);
    float sum = 0;
    int equalRun = 0;
    for (int i = 1; i <= n; ++i) {
        price[i - 1] = tp(i);
        sum += tp(i);
        equalRun = (i > 1 && tp(i) == tp(i - 1)) ? equalRun + 1 : 1;
        if (i <= periods) {
            means[i - 1] = LeftOut;
            continue;
        }
        sum -= tp(i - periods);
        means[i - 1] = equalRun > periods ? LeftOut : double(sum);
    }
    DivideInPlace(means, double(periods));
    // Each window's sum of deviations from its mean, in Single, sixteen windows at a time.
    constexpr int Pairs = 8;
    int i = periods + 1;
    if (periods >= 1)
        for (; i + 2 * Pairs - 1 <= n; i += 2 * Pairs)
            deviationSums<Pairs>(price.data(), means.data(), i, periods, deviations.data());
    for (; i <= n; ++i) {
        float d = 0;
        for (int j = i - periods; j <= i; ++j)
            d = float(d + std::fabs(tp(j) - means[i - 1]));
        deviations[i - 1] = d;
    }
    // (price - mean) / (0.015 x mean deviation), two bars at a time, over the means; a mean
    // deviation of 0 gives no finite value, and so an excluded point.
    const Double2 divisor = {double(periods), double(periods)}, scale = {0.015, 0.015};
    std::size_t k = 0;
    for (; k + 2 <= std::size_t(n); k += 2) {
        const Double2 meanDeviation = Double2{deviations[k], deviations[k + 1]} / divisor;
        StoreDouble2(&means[k],
                     (LoadDouble2(&price[k]) - LoadDouble2(&means[k])) / (scale * meanDeviation));
    }
    for (; k < std::size_t(n); ++k)
        means[k] = (price[k] - means[k]) / (0.015 * (double(deviations[k]) / periods));
    return PointsOf(means);
}

namespace {

// The simple money flow when every volume is a Single value: each window's flow and volume
// summed in Single, four windows side by side (lanes doing exactly the steps of each
// window's sums). A bar whose high is not above its low adds a flow and a volume of 0, which
// leave the sums as they are; a Double sum of a Single and a volume that is a Single value,
// rounded to Single, is their Single sum.
Result summedMoneyFlow(const PriceColumns &bars, int periods, int first,
                       std::span<const float> flow)
{
    const int n = bars.Count();
    const std::span<float> volume = Scratch<float, Buffer::CountedVolumes>(n);
    for (int j = 0; j < n; ++j)
        volume[j] = bars.high[j] > bars.low[j] ? float(bars.volume[j]) : 0.0f;
    const std::span<double> values = Scratch<double, Buffer::Values>(n);
    const int start = std::clamp(first + periods, 1, n + 1);
    std::fill_n(values.begin(), start - 1, LeftOut);
    const Single4 zero = {0, 0, 0, 0};
    constexpr int Quads = 4; // sixteen windows at a time: the sums' steps overlap
    int i = start;
    for (; i + 4 * Quads - 1 <= n; i += 4 * Quads) {
        Single4 flowSum[Quads], volumeSum[Quads];
#pragma GCC unroll 4
        for (int q = 0; q < Quads; ++q)
            flowSum[q] = volumeSum[q] = zero;
        for (int j = i - periods; j < i; ++j)
#pragma GCC unroll 4
            for (int q = 0; q < Quads; ++q) {
                flowSum[q] += LoadSingle4(&flow[std::size_t(j + 4 * q)]);
                volumeSum[q] += LoadSingle4(&volume[std::size_t(j + 4 * q)]);
            }
#pragma GCC unroll 4
        for (int q = 0; q < Quads; ++q) {
            const Single4 quotient = volumeSum[q] == zero ? zero : flowSum[q] / volumeSum[q];
            for (int lane = 0; lane < 4; ++lane)
                values[std::size_t(i - 1 + 4 * q + lane)] = quotient[lane];
        }
    }
    for (; i <= n; ++i) {
        float flowSum = 0, volumeSum = 0;
        for (int j = i - periods; j < i; ++j) {
            flowSum += flow[std::size_t(j)];
            volumeSum += volume[std::size_t(j)];
        }
        values[std::size_t(i - 1)] = volumeSum == 0 ? 0.0f : flowSum / volumeSum;
    }
    return PointsOf(values.first(std::size_t(n)));
}

// The exponential money flow of the window that ends at bar i: its flow and its volume
// smoothed from 0 over its bars alone, the flow in Single, the volume in Double rounded to
// Single at each step; a bar whose high is not above its low leaves both as they are. 0
// when the window has no volume.
float smoothedWindow(const PriceColumns &bars, std::span<const float> flow, int i, int periods,
                     float alpha)
{
    float flowSum = 0, volumeSum = 0;
    for (int j = i - periods + 1; j <= i; ++j) {
        if (!(bars.high[j - 1] > bars.low[j - 1]))
            continue;
        flowSum = (1 - alpha) * flowSum + alpha * flow[j - 1];
        volumeSum = float((1 - alpha) * volumeSum + alpha * bars.volume[j - 1]);
    }
    return volumeSum == 0 ? 0.0f : flowSum / volumeSum;
}

// The exponential money flow of every window, eight windows side by side: lanes doing
// exactly the steps of smoothedWindow (a Single product of two Singles is the Double one
// rounded to Single, as that one is exact), a bar that does not count leaving its lanes as
// they are.
Result smoothedMoneyFlow(const PriceColumns &bars, int periods, int first,
                         std::span<const float> flow)
{
    const int n = bars.Count();
    const std::span<float> counted = Scratch<float, Buffer::CountedVolumes>(n);
    for (int j = 0; j < n; ++j)
        counted[j] = bars.high[j] > bars.low[j] ? 1.0f : 0.0f;
    const std::span<double> values = Scratch<double, Buffer::Values>(n);
    const int start = std::clamp(first + periods, 1, n + 1);
    std::fill_n(values.begin(), start - 1, LeftOut);
    const float alpha = float(SmoothingFactor(periods)), keep = 1 - alpha;
    const Single4 alpha4 = {alpha, alpha, alpha, alpha}, keep4 = {keep, keep, keep, keep};
    const Single4 zero4 = {0, 0, 0, 0};
    const Double2 alpha2 = {alpha, alpha}, keep2 = {keep, keep}, zero2 = {0, 0};
    int i = start;
    for (; i + 7 <= n; i += 8) {
        Single4 flowSum[2] = {zero4, zero4};
        Double2 volumeSum[4] = {zero2, zero2, zero2, zero2};
        for (int b = i - periods; b < i; ++b) {
#pragma GCC unroll 2
            for (int q = 0; q < 2; ++q) {
                const std::size_t at = std::size_t(b + 4 * q);
                const Single4 next = keep4 * flowSum[q] + alpha4 * LoadSingle4(&flow[at]);
                flowSum[q] = LoadSingle4(&counted[at]) != zero4 ? next : flowSum[q];
            }
#pragma GCC unroll 4
            for (int r = 0; r < 4; ++r) {
                const std::size_t at = std::size_t(b + 2 * r);
                const Double2 next = RoundToSingle(RoundToSingle(keep2 * volumeSum[r]) +
                                                   alpha2 * LoadDouble2(&bars.volume[at]));
                const Double2 counts = {counted[at], counted[at + 1]};
                volumeSum[r] = counts != zero2 ? next : volumeSum[r];
            }
        }
        for (int lane = 0; lane < 8; ++lane) {
            const float volume = float(volumeSum[lane / 2][lane % 2]);
            values[std::size_t(i - 1 + lane)] =
                volume == 0 ? 0.0f : flowSum[lane / 4][lane % 4] / volume;
        }
    }
    for (; i <= n; ++i)
        values[std::size_t(i - 1)] = smoothedWindow(bars, flow, i, periods, alpha);
    return PointsOf(values.first(std::size_t(n)));
}

} // namespace

Result MoneyFlow(const PriceColumns &bars, int periods, bool exponential)
{
    const int n = bars.Count();
    ClearUpperVectorState();
    // The flow of each bar is the same in every window that holds it.
    const std::span<float> flow = Scratch<float, Buffer::Flows>(n);
    for (int j = 0; j < n; ++j) {
        const float h = bars.high[j], l = bars.low[j], c = bars.close[j];
        flow[j] = h > l ? float(((c - l) - (h - c)) / (h - l) * bars.volume[j]) : 0.0f;
    }
    int first = 1;
    while (first <= n && bars.excluded[first - 1])
        ++first;
    if (first > n)
        first = n;
    if (exponential)
        return smoothedMoneyFlow(bars, periods, first, flow);
    if (std::all_of(bars.volume.begin(), bars.volume.end(),
                    [](double v) { return double(float(v)) == v; }))
        return summedMoneyFlow(bars, periods, first, flow);
    Points points;
    ResultWriter out(points, n);
    out.ExcludeUpTo(first + periods - 1);
    for (int i = first + periods; i <= n; ++i) {
        float flowSum = 0, volumeSum = 0;
        for (int j = i - periods + 1; j <= i; ++j) {
            if (!(bars.high[j - 1] > bars.low[j - 1]))
                continue;
            flowSum = flowSum + flow[j - 1];
            volumeSum = float(volumeSum + bars.volume[j - 1]);
        }
        if (volumeSum == 0)
            out.Include(0);
        else
            out.Value(flowSum / volumeSum);
    }
    return out.Finish();
}

} // namespace korvale::kernels
