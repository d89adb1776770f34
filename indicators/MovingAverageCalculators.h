#pragma once

#include "indicators/IndicatorFunctions.h"
#include "indicators/kernels/KernelSupport.h"

#include <optional>

namespace korvale {

// The points of the simple average of a series' points (offset by the choices::Offset code),
// as CalcSMA computes them; the calculators that smooth an intermediate series (true range,
// MACD) use it directly. Nothing for a source shorter than `periods`; where the average
// can't be formed the run-time error is shown and the result is nothing.
std::optional<kernels::Result> SimpleAveragePoints(kernels::PointSpan source, int periods,
                                                   int offsetType, float offsetAmount);

} // namespace korvale
