#include "chart/PaneDividers.h"

#include <algorithm>

namespace korvale {

namespace {

// How near a dragged divider comes to its neighbours, and how near a released one stays.
constexpr float DragStop = 60;
constexpr float ReleaseGap = 50;
// A first divider released at or above this top goes to FirstDividerTop.
constexpr float TopEdge = 6;
constexpr float FirstDividerTop = 15;

float bottom(const QRectF &bar)
{
    return float(bar.top() + bar.height());
}

} // namespace

float DraggedDividerTop(const std::vector<QRectF> &dividers, std::size_t index, float top)
{
    const float height = float(dividers[index].height());
    if (index > 0 && bottom(dividers[index - 1]) > top)
        return bottom(dividers[index - 1]) + DragStop;
    if (index + 1 < dividers.size() && float(dividers[index + 1].top()) - height < top)
        return float(dividers[index + 1].top()) - height - DragStop;
    return top;
}

float ReleasedDividerTop(const std::vector<QRectF> &dividers, std::size_t index, float scrollTop)
{
    const float height = float(dividers[index].height());
    float top = float(dividers[index].top());
    const float above = index == 0 ? 0 : bottom(dividers[index - 1]);
    const float below = index + 1 < dividers.size() ? float(dividers[index + 1].top()) : scrollTop;

    const float least = index == 0 ? FirstDividerTop : above + ReleaseGap;
    if (index == 0 ? top <= TopEdge : top < least)
        top = least;
    // The last divider is pulled back only once it reaches into the scroll bar.
    const bool last = index + 1 == dividers.size();
    const bool tooLow = last ? top + height > below : top + height > below - ReleaseGap;
    if (tooLow) {
        top = below - height - ReleaseGap;
        // The lower limit undid the upper one: no room for both gaps.
        if (top < least)
            top = above + std::max(0.0f, (below - above - height) / 2);
    }
    return top;
}

} // namespace korvale
