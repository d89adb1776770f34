#include "indicators/kernels/MacdKernels.h"

#include <algorithm>

namespace korvale::kernels {

namespace {

// Calls `point(a, b)` for the points from the first included one of `from` to `count` at
// which both series hold an included point, storing what it returns.
template <typename Point>
Points combine(PointSpan a, PointSpan b, PointSpan from, int count, Point point)
{
    Points out = ExcludedPoints(count);
    const int first = FirstIncluded(from);
    if (first == 0)
        return out;
    const int last = std::min({count, int(a.size()), int(b.size())});
    for (int i = first; i <= last; ++i) {
        const DataPoint &x = a[std::size_t(i - 1)], &y = b[std::size_t(i - 1)];
        if (!x.Excluded() && !y.Excluded())
            out[std::size_t(i - 1)] = point(x.Value, y.Value);
    }
    return out;
}

} // namespace

Points MacdLine(PointSpan shortAverage, PointSpan longAverage, bool asFraction, int count)
{
    return combine(shortAverage, longAverage, longAverage, count, [asFraction](float s, float l) {
        if (!asFraction)
            return Checked(s - l);
        if (l == 0)
            return DataPoint::Included(0);
        return s == 0 ? DataPoint::ExcludedPoint() : Checked((s - l) / s);
    });
}

Points MacdHistogram(PointSpan macd, PointSpan signal, int count)
{
    return combine(macd, signal, signal, count, [](float m, float s) { return Checked(m - s); });
}

} // namespace korvale::kernels
