#include "core/HScrollGeometry.h"

#include "platform/VB.h"

#include <algorithm>
#include <cmath>

namespace korvale {

qint64 HScrollGeometry::TrackLength() const
{
    return qint64(vb::Round(double(ControlWidth) - LeftButtonWidth - RightButtonWidth));
}

float HScrollGeometry::ThumbWidth(int min, int max, int page) const
{
    const double track = double(TrackLength());
    if (min == max)
        return float(track);
    const double width = double(page) / (double(max) - min + page) * track;
    if (!(width > 0)) // also NaN
        return 0;
    return float(std::min(width, std::max(track, 0.0)));
}

std::optional<float> HScrollGeometry::ThumbLeft(float thumbWidth, int min, int max,
                                                qint64 value) const
{
    const qint64 track = TrackLength();
    if (thumbWidth == float(track))
        return TrackStart();
    if (max == min)
        return std::nullopt;
    return float(double(TrackStart()) +
                 (double(track) - thumbWidth) * (double(value) - min) / (double(max) - min));
}

qint64 HScrollGeometry::ValueAt(float thumbWidth, int min, int max, float thumbLeft) const
{
    const double x = vb::Round(thumbLeft);
    const double span = double(ControlWidth) - LeftButtonWidth - RightButtonWidth - thumbWidth;
    if (span == 0)
        return min;
    return qint64(
        vb::Round((x - LeftButtonLeft - LeftButtonWidth) / span * (double(max) - min) + min));
}

float HScrollGeometry::DragLeft(float thumbWidth, float thumbLeft, float x, float dragStart) const
{
    const float newLeft = thumbLeft + x - dragStart;
    if (TrackStart() > newLeft)
        return TrackStart();
    if (newLeft + thumbWidth > RightButtonLeft())
        return RightButtonLeft() - thumbWidth;
    return newLeft;
}

qint64 HScrollGeometry::DropValue(float thumbWidth, int min, int max, float thumbLeft, float x,
                                  float dragStart) const
{
    const float newLeft = thumbLeft + x - dragStart;
    if (TrackStart() > newLeft)
        return min;
    if (newLeft + thumbWidth > RightButtonLeft())
        return max;
    return ValueAt(thumbWidth, min, max, thumbLeft);
}

std::optional<qint64> HScrollKeyStep(int keyCode, int smallChange, int largeChange)
{
    switch (keyCode) {
    case 33:
        return -(qint64(largeChange) + 1);
    case 34:
        return qint64(largeChange) + 1;
    case 37:
    case 40:
        return -qint64(smallChange);
    case 38:
    case 39:
        return qint64(smallChange);
    default:
        return std::nullopt;
    }
}

std::optional<qint64> HScrollTrackStep(float thumbLeft, float thumbWidth, float x, int largeChange)
{
    if (x < thumbLeft)
        return -(qint64(largeChange) + 1);
    if (x > thumbLeft + thumbWidth)
        return qint64(largeChange) + 1;
    return std::nullopt;
}

qint64 HScrollWheel::Step(int angleDelta, int smallChange, int largeChange, int lines)
{
    constexpr double Notch = 120;
    const double steps = m_rest - angleDelta / Notch * lines * smallChange;
    const double page = std::max(1, largeChange);
    const double bounded = std::clamp(steps, -page, page);
    const auto whole = qint64(bounded);
    m_rest = bounded - double(whole);
    return whole;
}

} // namespace korvale
