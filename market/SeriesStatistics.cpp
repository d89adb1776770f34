/*
 * Gathers the sums of a series in one pass over its included points and works out the mean and
 * sample deviation from them.
 */
#include "market/SeriesStatistics.h"

#include "market/DataSeries.h"
#include "market/VectorState.h"

#include <cmath>

namespace korvale {

double SeriesMoments::Deviation() const
{
    if (Count < 2)
        return 0;
    // For the values 1, 2 and 3, Sum is 6 and Squares 14: (42 - 36) / (3 * 2) = 1.
    const double radicand = (Count * Squares - Sum * Sum) / (Count * (Count - 1));
    return radicand < 0 ? 0 : std::sqrt(radicand);
}

SeriesMoments MomentsOf(std::span<const DataPoint> points)
{
    ClearUpperVectorState();
    SeriesMoments moments;
    for (const DataPoint &p : points)
        if (!p.Excluded())
            moments.Add(p.Value);
    return moments;
}

double DSAvg(const DataSeries &series)
{
    return MomentsOf(series.DataPoints).Mean();
}

double DSStdDev(const DataSeries &series)
{
    return MomentsOf(series.DataPoints).Deviation();
}

} // namespace korvale
