#pragma once

#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// The average change per point over the last `periods` points, (v(i) - v(i - periods)) /
// periods in Double, from the series' first included point on. `periods` is at least 0.
Result RateOfChange(PointSpan source, int periods);

// The commodity channel index of one representative price per bar: (price - mean) over
// 0.015 x the mean deviation, the mean over the last `periods` prices (running sum in
// Single) and the deviation over the last periods + 1 (summed in Single). A window without
// deviation (all its prices equal) gives an excluded point. `periods` is at least 0.
Result CommodityChannel(PointSpan prices, int periods);

// Chaikin money flow: the money-flow volume of the last `periods` bars over their volume,
// summed, or (with `exponential`) smoothed from 0 over those bars alone, all in Single.
// Bars whose high is not above their low count for nothing; a window without volume gives
// 0. Starts from the first included bar (the last bar when none is). `periods` is at
// least 0.
Result MoneyFlow(const PriceColumns &bars, int periods, bool exponential);

} // namespace korvale::kernels
