#pragma once

namespace korvale {

class DataSeries;

// Mean of the included values; 0 when there are none.
double DSAvg(const DataSeries &series);
// Sample standard deviation of the included values, sqrt((nQ - S^2) / (n(n - 1))); 0 when it
// can't be computed (fewer than two values, or a radicand that rounding made negative).
double DSStdDev(const DataSeries &series);

} // namespace korvale
