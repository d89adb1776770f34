#include "indicators/kernels/RegressionKernels.h"

#include <algorithm>

namespace korvale::kernels {

Points LinearRegression(PointSpan source, int periods, Fit fit)
{
    const int n = int(source.size());
    Points out = ExcludedPoints(n);
    const int first = FirstIncluded(source);
    if (first == 0 || periods < 1)
        return out;
    auto y = [source](int i) { return double(source[std::size_t(i - 1)].Value); };
    double sx = 0, sxx = 0, sy = 0, sxy = 0, syy = 0;
    int equalRun = 0;
    for (int i = first; i <= std::min(first + periods - 1, n); ++i) {
        sx += i;
        sxx += double(i) * i;
        sy += y(i);
        sxy += i * y(i);
        syy += y(i) * y(i);
        equalRun = (i > first && y(i) == y(i - 1)) ? equalRun + 1 : 1;
    }
    const double p = periods;
    for (int i = first + periods; i <= n; ++i) {
        const int old = i - periods;
        sx += double(i) - old;
        sxx += double(i) * i - double(old) * old;
        sy += y(i) - y(old);
        sxy += i * y(i) - old * y(old);
        syy += y(i) * y(i) - y(old) * y(old);
        equalRun = y(i) == y(i - 1) ? equalRun + 1 : 1;
        const double covariance = sxy - sx * sy / p;
        const double slope = covariance / (sxx - sx * sx / p);
        switch (fit) {
        case Fit::Slope:
            out[i - 1] = Checked(slope);
            break;
        case Fit::Error:
            out[i - 1] = Checked(y(i) - (slope * i + (sy / p - slope * sx / p)));
            break;
        case Fit::Determination:
            if (equalRun < periods)
                out[i - 1] = Checked(covariance * slope / (syy - sy * sy / p));
            break;
        }
    }
    return out;
}

} // namespace korvale::kernels
