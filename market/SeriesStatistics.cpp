#include "market/SeriesStatistics.h"

#include "market/DataSeries.h"

#include <cmath>

namespace korvale {

double DSAvg(const DataSeries &series)
{
    double sum = 0;
    long count = 0;
    for (const DataPoint &p : series.DataPoints) {
        if (p.Excluded())
            continue;
        sum += double(p.Value);
        ++count;
    }
    return count == 0 ? 0 : sum / double(count);
}

double DSStdDev(const DataSeries &series)
{
    double n = 0, s = 0, q = 0;
    for (const DataPoint &p : series.DataPoints) {
        if (p.Excluded())
            continue;
        const double v = double(p.Value);
        n += 1;
        s += v;
        q += v * v;
    }
    if (n < 2)
        return 0;
    const double radicand = (n * q - s * s) / (n * (n - 1));
    return radicand < 0 ? 0 : std::sqrt(radicand);
}

} // namespace korvale
