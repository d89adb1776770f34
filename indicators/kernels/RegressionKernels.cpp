#include "indicators/kernels/RegressionKernels.h"

#include "indicators/kernels/Lanes.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace korvale::kernels {

namespace {

// The sums of a window of points (x the position, y the value), for one window (Double) or
// two side by side (Double2).
template <typename T> struct Window
{
    T sx, sxx, sy, sxy, syy;
};

template <typename T> T splat(double value)
{
    if constexpr (std::is_same_v<T, double>)
        return value;
    else
        return T{value, value};
}

// The covariance and the slope of the least-squares line of a window of `p` points.
template <typename T> std::pair<T, T> fitOf(const Window<T> &w, T p)
{
    const T covariance = w.sxy - w.sx * w.sy / p;
    return {covariance, covariance / (w.sxx - w.sx * w.sx / p)};
}

// The points of one fit of each window of `periods` points, ending at each point i from the
// first included one + periods on. The window's sums move along by one entering and one
// leaving term; the fits are worked out two windows at a time (their divisions in pairs)
// and the points written afterwards.
template <typename Value> Result fitEach(PointSpan source, int periods, Value value)
{
    const int n = int(source.size());
    ClearUpperVectorState();
    const std::span<double> values = Scratch<double, Buffer::Values>(n);
    std::fill(values.begin(), values.end(), LeftOut);
    const int first = FirstIncluded(source);
    if (first == 0 || periods < 1)
        return PointsOf(values);
    auto y = [points = source.data()](int i) { return double(points[i - 1].Value); };
    Window<double> s = {0, 0, 0, 0, 0};
    int equalRun = 0;
    for (int i = first; i <= std::min(first + periods - 1, n); ++i) {
        s.sx += i;
        s.sxx += double(i) * i;
        s.sy += y(i);
        s.sxy += i * y(i);
        s.syy += y(i) * y(i);
        equalRun = (i > first && y(i) == y(i - 1)) ? equalRun + 1 : 1;
    }
    auto move = [&](int i) {
        const int old = i - periods;
        s.sx += double(i) - old;
        s.sxx += double(i) * i - double(old) * old;
        s.sy += y(i) - y(old);
        s.sxy += i * y(i) - old * y(old);
        s.syy += y(i) * y(i) - y(old) * y(old);
        equalRun = y(i) == y(i - 1) ? equalRun + 1 : 1;
    };
    auto write = [&](int i, double fitted, int run) {
        values[std::size_t(i - 1)] = value.Defined(run) ? fitted : LeftOut;
    };
    const double p = periods;
    int i = first + periods;
    for (; i + 1 <= n; i += 2) {
        move(i);
        const Window<double> a = s;
        const int runA = equalRun;
        move(i + 1);
        const Window<Double2> both = {
            {a.sx, s.sx}, {a.sxx, s.sxx}, {a.sy, s.sy}, {a.sxy, s.sxy}, {a.syy, s.syy}};
        const auto [covariance, slope] = fitOf(both, splat<Double2>(p));
        const Double2 fitted = value(Double2{double(i), double(i + 1)}, Double2{y(i), y(i + 1)},
                                     slope, covariance, both, p);
        write(i, fitted[0], runA);
        write(i + 1, fitted[1], equalRun);
    }
    if (i <= n) {
        move(i);
        const auto [covariance, slope] = fitOf(s, p);
        write(i, value(double(i), y(i), slope, covariance, s, p), equalRun);
    }
    return PointsOf(values);
}

// One fit of the window ending at point i (value y), for one window or two; Defined tells
// whether a window has it, by the run of equal values that ends at its newest point.
struct SlopeValue
{
    template <typename T>
    [[gnu::always_inline]] T operator()(T, T, T slope, T, const Window<T> &, double) const
    {
        return slope;
    }
    bool Defined(int) const { return true; }
};

struct ErrorValue
{
    template <typename T>
    [[gnu::always_inline]] T operator()(T i, T y, T slope, T, const Window<T> &w, double p) const
    {
        const T pp = splat<T>(p);
        return y - (slope * i + (w.sy / pp - slope * w.sx / pp));
    }
    bool Defined(int) const { return true; }
};

// Equal values have no determination (it divides by zero).
struct DeterminationValue
{
    int periods;

    template <typename T>
    [[gnu::always_inline]] T operator()(T, T, T slope, T covariance, const Window<T> &w,
                                        double p) const
    {
        const T pp = splat<T>(p);
        return covariance * slope / (w.syy - w.sy * w.sy / pp);
    }
    bool Defined(int equalRun) const { return equalRun < periods; }
};

} // namespace

Result LinearRegression(PointSpan source, int periods, Fit fit)
{
    switch (fit) {
    case Fit::Slope:
        return fitEach(source, periods, SlopeValue());
    case Fit::Error:
        return fitEach(source, periods, ErrorValue());
    case Fit::Determination:
        break;
    }
    return fitEach(source, periods, DeterminationValue{periods});
}

} // namespace korvale::kernels
