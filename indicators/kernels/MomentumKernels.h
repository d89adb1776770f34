#pragma once

#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// The volume of the last `periods` bars that traded on a rising or unchanged close, net of
// the volume on falling closes, over the window's whole volume (-1 to 1). The signed sum is
// Single, the volume sum Double. Points before bar `periods` and windows without volume are
// excluded; bar 1 has no direction.
Result OnBalanceVolume(Floats close, Doubles volume, int periods);

// The relative change of a series over `periods` points divided by `periods`, from its first
// included point on; a base value of 0 gives an excluded point. `periods` is at least 1.
Result PeriodRateOfChange(PointSpan source, int periods);

// The relative strength index of the closes with Wilder's smoothing; the first value stands
// at bar `periods`, from the mean gain and loss of the changes up to it.
Result RelativeStrength(Floats close, int periods);

// The relative volatility index: the mean of a relative strength index of the moving sample
// deviation of the highs (over `periods` highs, bar 1 left out) and one of the lows; points
// before bar `periods` are excluded. `periods` is at least 2.
Result RelativeVolatility(Floats high, Floats low, int periods);

} // namespace korvale::kernels
