#include "indicators/kernels/MacdKernels.h"

#include <algorithm>

namespace korvale::kernels {

namespace {

// Writes `point(out, a, b)` for the points from the first included one of `from` to `count`
// at which both series hold an included point; every other point is excluded.
template <typename Point>
Result combine(PointSpan a, PointSpan b, PointSpan from, int count, Point point)
{
    Points points;
    ResultWriter out(points, count);
    const int first = FirstIncluded(from);
    if (first == 0)
        return out.Finish();
    const int last = std::min({count, int(a.size()), int(b.size())});
    out.ExcludeUpTo(first - 1);
    for (int i = first; i <= last; ++i) {
        const DataPoint &x = a[std::size_t(i - 1)], &y = b[std::size_t(i - 1)];
        if (!x.Excluded() && !y.Excluded())
            point(out, x.Value, y.Value);
        else
            out.Exclude();
    }
    return out.Finish();
}

} // namespace

Result MacdLine(PointSpan shortAverage, PointSpan longAverage, bool asFraction, int count)
{
    return combine(
        shortAverage, longAverage, longAverage,
        count, [asFraction](ResultWriter & out, float s, float l) __attribute__((always_inline)) {
            if (!asFraction)
                out.Value(s - l);
            else if (l == 0)
                out.Include(0);
            else if (s == 0)
                out.Exclude();
            else
                out.Value((s - l) / s);
        });
}

Result MacdHistogram(PointSpan macd, PointSpan signal, int count)
{
    return combine(
        macd, signal, signal, count,
        [](ResultWriter & out, float m, float s)
            __attribute__((always_inline)) { out.Value(m - s); });
}

} // namespace korvale::kernels
