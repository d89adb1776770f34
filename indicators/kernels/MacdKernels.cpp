#include "indicators/kernels/MacdKernels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace korvale::kernels {

namespace {

// One point of the MACD line from the two averages' values.
struct LinePoint
{
    bool asFraction;

    [[gnu::always_inline]] void operator()(ResultWriter &out, float s, float l) const
    {
        if (!asFraction)
            out.Value(s - l);
        else if (l == 0)
            out.Include(0);
        else if (s == 0)
            out.Exclude();
        else
            out.Value((s - l) / s);
    }
};

// One point of the histogram from the line's and the signal's values.
struct HistogramPoint
{
    [[gnu::always_inline]] void operator()(ResultWriter &out, float m, float s) const
    {
        out.Value(m - s);
    }
};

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

// Whether an average's series holds its value: a finite Single.
bool held(double average)
{
    return std::fabs(average) <= double(FLT_MAX);
}

} // namespace

Result MacdLine(PointSpan shortAverage, PointSpan longAverage, bool asFraction, int count)
{
    return combine(shortAverage, longAverage, longAverage, count, LinePoint{asFraction});
}

Result MacdOfExponentials(PointSpan source, int shortPeriods, int longPeriods, bool asFraction,
                          int count)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, count);
    const int first = FirstIncluded(source);
    if (first == 0)
        return out.Finish();
    out.ExcludeUpTo(first - 1);
    const float seed = source[first - 1].Value;
    ExponentialSmoother shortAverage(shortPeriods, seed), longAverage(longPeriods, seed);
    const LinePoint point{asFraction};
    // The line starts at the long average's first held point.
    bool started = false;
    for (int i = first; i <= std::min(count, n); ++i) {
        const double s = shortAverage.Next(source[i - 1]), l = longAverage.Next(source[i - 1]);
        started = started || held(l);
        if (started && held(s) && held(l))
            point(out, float(s), float(l));
        else
            out.Exclude();
    }
    return out.Finish();
}

Result MacdHistogram(PointSpan macd, PointSpan signal, int count)
{
    return combine(macd, signal, signal, count, HistogramPoint());
}

} // namespace korvale::kernels
