#include "fuzzy/FuzzyHistogram.h"

#include "market/DataSeries.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace korvale {

FuzzyHistogramBins CountHistogramBins(const DataSeries &series)
{
    FuzzyHistogramBins bins{};
    for (int i = 1; i <= series.Count(); ++i) {
        if (series.Item(i).Excluded())
            continue;
        const double value = series.NormValue(i);
        const double k = std::floor(value / 0.5);
        if (k < -6 || k > 6)
            continue;
        bins[std::size_t(std::min(k, 5.0) + 6)] += 1;
    }
    return bins;
}

void DrawHistogramBins(Canvas &canvas, const FuzzyHistogramBins &bins, quint32 color)
{
    const int top = *std::max_element(bins.begin(), bins.end());
    canvas.Cls();
    canvas.SetScaleLeft(-6);
    canvas.SetScaleWidth(12);
    // Without counts the scale still needs a height; the boxes then lie on the bottom edge,
    // outside the picture.
    canvas.SetScaleTop(float(std::max(top, 1)));
    canvas.SetScaleHeight(-float(std::max(top, 1)));
    for (int k = -6; k <= 6; ++k) {
        const float count = float(bins[std::size_t(k + 6)]);
        canvas.FilledBox(float(k), count, float(k + 1), 0, color);
        canvas.Box(float(k), count, float(k + 1), 0, canvas.ForeColor);
    }
}

} // namespace korvale
