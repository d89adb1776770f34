#include "indicators/kernels/RegressionKernels.h"

#include <algorithm>

namespace korvale::kernels {

namespace {

// The sums of a window of points (x the position, y the value) and the run of equal values
// that ends at its newest point.
struct Sums
{
    double sx = 0, sxx = 0, sy = 0, sxy = 0, syy = 0;
    int equalRun = 0;
};

// Writes `point(out, i, y, slope, covariance, sums)` for each point i from the first included
// one + periods on, the window's sums moved along by one entering and one leaving term.
template <typename Point> Result fitEach(PointSpan source, int periods, Point point)
{
    const int n = int(source.size());
    Points points;
    ResultWriter out(points, n);
    const int first = FirstIncluded(source);
    if (first == 0 || periods < 1)
        return out.Finish();
    auto y = [points = source.data()](int i) { return double(points[i - 1].Value); };
    Sums s;
    for (int i = first; i <= std::min(first + periods - 1, n); ++i) {
        s.sx += i;
        s.sxx += double(i) * i;
        s.sy += y(i);
        s.sxy += i * y(i);
        s.syy += y(i) * y(i);
        s.equalRun = (i > first && y(i) == y(i - 1)) ? s.equalRun + 1 : 1;
    }
    out.ExcludeUpTo(first + periods - 1);
    const double p = periods;
    for (int i = first + periods; i <= n; ++i) {
        const int old = i - periods;
        s.sx += double(i) - old;
        s.sxx += double(i) * i - double(old) * old;
        s.sy += y(i) - y(old);
        s.sxy += i * y(i) - old * y(old);
        s.syy += y(i) * y(i) - y(old) * y(old);
        s.equalRun = y(i) == y(i - 1) ? s.equalRun + 1 : 1;
        const double covariance = s.sxy - s.sx * s.sy / p;
        const double slope = covariance / (s.sxx - s.sx * s.sx / p);
        point(out, i, y(i), slope, covariance, s);
    }
    return out.Finish();
}

// The point of one fit of the window ending at point i (value y).
struct SlopePoint
{
    [[gnu::always_inline]] void operator()(ResultWriter &out, int, double, double slope, double,
                                           const Sums &) const
    {
        out.Value(slope);
    }
};

struct ErrorPoint
{
    double p;

    [[gnu::always_inline]] void operator()(ResultWriter &out, int i, double y, double slope, double,
                                           const Sums &s) const
    {
        out.Value(y - (slope * i + (s.sy / p - slope * s.sx / p)));
    }
};

struct DeterminationPoint
{
    int periods;

    [[gnu::always_inline]] void operator()(ResultWriter &out, int, double, double slope,
                                           double covariance, const Sums &s) const
    {
        const double p = periods;
        if (s.equalRun < periods)
            out.Value(covariance * slope / (s.syy - s.sy * s.sy / p));
        else
            out.Exclude();
    }
};

} // namespace

Result LinearRegression(PointSpan source, int periods, Fit fit)
{
    switch (fit) {
    case Fit::Slope:
        return fitEach(source, periods, SlopePoint());
    case Fit::Error:
        return fitEach(source, periods, ErrorPoint{double(periods)});
    case Fit::Determination:
        break;
    }
    return fitEach(source, periods, DeterminationPoint{periods});
}

} // namespace korvale::kernels
