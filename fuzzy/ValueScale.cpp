/*
 * Computes the tick positions and number labels of a value axis without drawing them. Ticks are
 * stepped from the left end, labels outward from the middle of the range.
 */
#include "fuzzy/ValueScale.h"

#include "platform/VB.h"
#include "platform/VBConvert.h"

namespace korvale {

namespace {

// A bound as a number; Empty counts as 0, and so does a stored bound that is no number.
double number(const QVariant &value)
{
    return vb::ToDouble(value).value_or(0.0);
}

} // namespace

ValueScale ComputeValueScale(const QVariant &min, const QVariant &max, int intervals)
{
    ValueScale scale;
    const float left = float(number(min));
    const float range = float(number(max) - number(min));
    if (intervals < 1 || range == 0)
        return scale;

    const float step = range / float(intervals);
    float x = left;
    for (int i = 1; i <= intervals; ++i) {
        x += step;
        // Tens are tested first because they are multiples of five too.
        const float length = i % 10 == 0 ? 0.3f : i % 5 == 0 ? 0.2f : 0.1f;
        scale.Ticks.push_back({x, length});
    }

    // For -3 to 3 in 60 intervals the range is 6 and j runs from -2 to 2. Each label is j * 6 / 60
    // * 10 + 0, so the labels are -2 to 2.
    const float middle = float((number(min) + number(max)) / 2);
    const int first = vb::CInt(1 - double(range) / 2);
    const int last = vb::CInt(double(range) / 2 - 1);
    for (int j = first; j <= last; ++j) {
        const float value = float(double(j) * range / intervals * 10 + middle);
        scale.Labels.push_back({value, vb::CStr(value)});
    }
    return scale;
}

} // namespace korvale
