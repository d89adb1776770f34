#include "indicators/kernels/RateOfChangeKernels.h"

#include <cmath>

namespace korvale::kernels {

Points RateOfChange(PointSpan source, int periods)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out;
    for (int i = first + periods; i <= n; ++i) {
        const double change = double(source[i - 1].Value) - double(source[i - periods - 1].Value);
        out[i - 1] = Checked(change / periods);
    }
    return out;
}

Points CommodityChannel(PointSpan prices, int periods)
{
    const int n = int(prices.size());
    Points out = ExcludedPoints(n);
    auto tp = [prices](int i) { return prices[std::size_t(i - 1)].Value; };
    float sum = 0;
    int equalRun = 0;
    for (int i = 1; i <= n; ++i) {
        sum += tp(i);
        equalRun = (i > 1 && tp(i) == tp(i - 1)) ? equalRun + 1 : 1;
        if (i <= periods)
            continue;
        sum -= tp(i - periods);
        // Equal prices deviate by nothing, whatever rounding the running sum carries.
        if (equalRun > periods)
            continue;
        const double mean = double(sum) / periods;
        float deviations = 0;
        for (int j = i - periods; j <= i; ++j)
            deviations = float(deviations + std::fabs(tp(j) - mean));
        const double meanDeviation = double(deviations) / periods;
        if (meanDeviation != 0)
            out[i - 1] = Checked((tp(i) - mean) / (0.015 * meanDeviation));
    }
    return out;
}

Points MoneyFlow(const PriceColumns &bars, int periods, bool exponential)
{
    const int n = bars.Count();
    Points out = ExcludedPoints(n);
    // The flow of each bar is the same in every window that holds it.
    std::vector<float> flow(std::size_t(n), 0.0f);
    for (int j = 0; j < n; ++j) {
        const float h = bars.high[j], l = bars.low[j], c = bars.close[j];
        if (h > l)
            flow[j] = float(((c - l) - (h - c)) / (h - l) * bars.volume[j]);
    }
    int first = 1;
    while (first <= n && bars.excluded[first - 1])
        ++first;
    if (first > n)
        first = n;
    const float alpha = float(SmoothingFactor(periods));
    for (int i = first + periods; i <= n; ++i) {
        float flowSum = 0, volumeSum = 0;
        for (int j = i - periods + 1; j <= i; ++j) {
            if (!(bars.high[j - 1] > bars.low[j - 1]))
                continue;
            const double volume = bars.volume[j - 1];
            if (exponential) {
                flowSum = (1 - alpha) * flowSum + alpha * flow[j - 1];
                volumeSum = float((1 - alpha) * volumeSum + alpha * volume);
            } else {
                flowSum = flowSum + flow[j - 1];
                volumeSum = float(volumeSum + volume);
            }
        }
        out[i - 1] = volumeSum == 0 ? DataPoint::Included(0) : Checked(flowSum / volumeSum);
    }
    return out;
}

} // namespace korvale::kernels
