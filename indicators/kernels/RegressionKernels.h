#pragma once

#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

enum class Fit
{
    Slope,
    Error,
    Determination
};

// One property of the least-squares line through the last `periods` points, x being the
// point's position in the whole series: its slope, the distance of the newest value from
// it, or the coefficient of determination. Window sums in Double, moved by one entering and
// one leaving term; the first value stands at the first included point + periods. A fit
// that divides by zero (one period, or equal values for the determination) gives an
// excluded point.
Result LinearRegression(PointSpan source, int periods, Fit fit);

} // namespace korvale::kernels
