#pragma once

#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// The difference of a short and a long average (Single), or that difference as a fraction
// of the short average, over `count` points, from the long average's first included point
// on. Where the long average is 0 the fraction is 0; where either average is excluded, or
// the short average is 0, the point is excluded.
Result MacdLine(PointSpan shortAverage, PointSpan longAverage, bool asFraction, int count);

// The MACD line of two exponential averages of the series (as ExponentialAverage makes
// them), worked in one pass: the same points as MacdLine of those averages.
Result MacdOfExponentials(PointSpan source, int shortPeriods, int longPeriods, bool asFraction,
                          int count);

// The MACD line less its signal line over `count` points, from the signal line's first
// included point on; where either line is excluded the point is excluded.
Result MacdHistogram(PointSpan macd, PointSpan signal, int count);

} // namespace korvale::kernels
