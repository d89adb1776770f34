#pragma once

#include "market/DataPoint.h"

#include <span>

namespace korvale {

class DataSeries;

// The sums that a series' mean and sample deviation come from: the number of included
// values, their sum and the sum of their squares, in Double and in point order. A
// calculator gathers them while it writes its points, so that its statistics need no pass
// of their own; the results are those of DSAvg and DSStdDev to the last bit.
struct SeriesMoments
{
    double Count = 0, Sum = 0, Squares = 0;

    void Add(float value)
    {
        const double v = value;
        Count += 1;
        Sum += v;
        Squares += v * v;
    }
    // Mean of the values; 0 when there are none.
    double Mean() const { return Count == 0 ? 0 : Sum / Count; }
    // Sample standard deviation, sqrt((nQ - S^2) / (n(n - 1))); 0 when it can't be computed
    // (fewer than two values, or a radicand that rounding made negative).
    double Deviation() const;
};

// The moments of the included points.
SeriesMoments MomentsOf(std::span<const DataPoint> points);

// Mean of the included values; 0 when there are none.
double DSAvg(const DataSeries &series);
// Sample standard deviation of the included values, sqrt((nQ - S^2) / (n(n - 1))); 0 when it
// can't be computed (fewer than two values, or a radicand that rounding made negative).
double DSStdDev(const DataSeries &series);

} // namespace korvale
