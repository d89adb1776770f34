#include "indicators/kernels/TrueRangeKernels.h"

#include <cmath>

namespace korvale::kernels {

namespace {

// The range of bar i against bar r: the higher high less the lower low.
float barRange(float high, float low, float referenceHigh, float referenceLow)
{
    const float top = high >= referenceHigh ? high : referenceHigh;
    const float bottom = low <= referenceLow ? low : referenceLow;
    return top - bottom;
}

struct Movement
{
    float plus = 0, minus = 0;
};

// Only the larger of the upward and the downward extension counts; both negative or equal
// counts neither. Selections rather than branches: the direction changes unpredictably.
Movement movement(float up, float down)
{
    const bool neither = (up < 0 && down < 0) || up == down;
    const bool upward = up > down;
    return {!neither && upward ? up : 0.0f, !neither && !upward ? down : 0.0f};
}

} // namespace

PointSpan TrueRanges(Floats high, Floats low, Flags excluded)
{
    const int n = int(high.size());
    ClearUpperVectorState();
    const std::span<DataPoint> out = Scratch<DataPoint, Buffer::Ranges>(n);
    float rememberedHigh = 0, rememberedLow = 0;
    for (int i = 1; i <= n; ++i) {
        const float h = high[i - 1], l = low[i - 1];
        const bool barExcluded = excluded[i - 1];
        if (i > 1 && !barExcluded) {
            const float top = (rememberedHigh == 0 || h >= rememberedHigh) ? h : rememberedHigh;
            const float bottom = (rememberedLow == 0 || l <= rememberedLow) ? l : rememberedLow;
            const float range = top - bottom;
            out[i - 1] = std::fabs(range) <= FLT_MAX ? DataPoint::Included(range)
                                                     : DataPoint::ExcludedPoint();
        } else {
            out[i - 1] = DataPoint::ExcludedPoint();
        }
        if (!barExcluded) {
            rememberedHigh = h;
            rememberedLow = l;
        }
    }
    return out;
}

Result DirectionalMovement(Floats high, Floats low, Flags excluded, int periods,
                           Direction direction)
{
    const int n = int(high.size());
    ResultWriter out(n);
    const float alpha = float(SmoothingFactor(periods));
    const float keep = 1 - alpha;
    float smoothedPlus = 0, smoothedMinus = 0, smoothedRange = 0;
    // The value of the point before, 0 when it is excluded.
    float previous = 0;
    if (n >= 1)
        out.Exclude();
    for (int i = 2; i <= n; ++i) {
        if (excluded[i - 1] || excluded[i - 2]) {
            out.Exclude();
            previous = 0;
            continue;
        }
        const float h = high[i - 1], l = low[i - 1], ph = high[i - 2], pl = low[i - 2];
        const Movement m = movement(h - ph, pl - l);
        if (direction != Direction::Negative)
            smoothedPlus = keep * smoothedPlus + alpha * m.plus;
        if (direction != Direction::Positive)
            smoothedMinus = keep * smoothedMinus + alpha * m.minus;
        smoothedRange = keep * smoothedRange + alpha * barRange(h, l, ph, pl);
        if (smoothedRange == 0) {
            out.Exclude();
            previous = 0;
            continue;
        }
        const float plusIndex = 100 * smoothedPlus / smoothedRange;
        const float minusIndex = 100 * smoothedMinus / smoothedRange;
        float value = 0;
        switch (direction) {
        case Direction::Positive:
            value = plusIndex;
            break;
        case Direction::Negative:
            value = minusIndex;
            break;
        case Direction::Index: {
            const float total = plusIndex + minusIndex;
            const float dx = total == 0 ? 0.0f : 100 * std::fabs(plusIndex - minusIndex) / total;
            value = keep * previous + alpha * dx;
            break;
        }
        }
        const bool finite = std::fabs(double(value)) <= double(FLT_MAX);
        out.Value(value);
        previous = finite ? value : 0.0f;
    }
    return out.Finish();
}

} // namespace korvale::kernels
