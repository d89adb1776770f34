#pragma once

#include "indicators/IndicatorChoices.h"
#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// The simple moving average of `periods` values from the series' first included point on,
// its running sum in Single, optionally shifted by the choices::Offset code: by `amount`
// percent, or by `amount` sample deviations of the window (sums in Double; a window of equal
// values has deviation 0). Any other code gives included points of value 0. Needs
// 1 <= periods <= the count.
Result SimpleAverage(PointSpan source, int periods, int offsetType, float amount);

// The sample deviation of the last `periods` values (the leading points count whatever
// their flag), from running Double sums; the first value stands at point periods + 1. Below
// two periods the deviation is undefined and every point is excluded.
Result MovingDeviation(PointSpan source, int periods);

// The exponential average in Double, seeded with the first included value; an excluded
// point repeats the average before it.
Result ExponentialAverage(PointSpan source, int periods);

// The percentage change of a triple exponential average of the closes in Single, from bar
// 3 x periods on; a previous average of 0 gives an excluded point.
Result TripleExponential(Floats close, int periods);

} // namespace korvale::kernels
