/*
 * Works out the selection frame from plain numbers, with no widget involved. FrameAround and
 * HandlePositions place the frame and its handles, and DragStep turns one mouse step into a new
 * rectangle for the control.
 */
#include "workflow/control/FocusFrameGeometry.h"

#include "platform/VB.h"

namespace plxr::FocusFrameGeometry {

QRectF FrameAround(const QRectF &control, int innerLeft, int innerTop)
{
    // Only the size is rounded; the position keeps its fraction. With margins of 90, a control at
    // left 500 and 1000.4 wide gets a frame at 410, 1180 wide.
    const double width = korvale::vb::Round(control.width());
    const double height = korvale::vb::Round(control.height());
    return {control.left() - innerLeft, control.top() - innerTop, width + 2.0 * innerLeft,
            height + 2.0 * innerTop};
}

std::array<QPointF, 8> HandlePositions(int innerLeft, int innerTop, int innerWidth, int innerHeight)
{
    std::array<QPointF, 8> at;
    at[0] = {0, 0};
    at[1] = {double(innerLeft) + innerWidth, 0};
    at[2] = {at[1].x(), double(innerTop) + innerHeight};
    at[3] = {0, at[2].y()};
    // Half a handle is taken off to centre it: for innerLeft 90 and innerWidth 1000, 90 + 500 - 45
    // = 545, so the handle's middle is at 590, half of the frame's 1180.
    at[4] = {innerLeft + innerWidth * 0.5 - innerLeft * 0.5, 0};
    at[5] = {at[1].x(), innerTop + innerHeight * 0.5 - innerTop * 0.5};
    at[6] = {at[4].x(), at[2].y()};
    at[7] = {0, at[5].y()};
    return at;
}

std::optional<QRectF> DragStep(int handle, const QRectF &control, float x, float y)
{
    double left = control.left(), top = control.top();
    double width = control.width(), height = control.height();
    // Which edges the handle moves: -1 the left or top edge, +1 the right or bottom one.
    static constexpr int horizontal[8] = {-1, 1, 1, -1, 0, 1, 0, -1};
    static constexpr int vertical[8] = {-1, -1, 1, 1, -1, 0, 1, 0};
    // Checked before the tables are indexed, which have entries for 0 to 7 only.
    if (handle < 0 || handle > 7)
        return std::nullopt;
    // Moving the near edge changes the size by the opposite amount, which holds the far edge
    // still: left 100 and width 500 dragged by 50 give 150 and 450, both ending at 600.
    if (horizontal[handle] < 0) {
        left += x;
        width -= x;
    } else if (horizontal[handle] > 0) {
        width += x;
    }
    if (vertical[handle] < 0) {
        top += y;
        height -= y;
    } else if (vertical[handle] > 0) {
        height += y;
    }
    // Only a dimension the handle changes is tested, so a control 150 high can still be widened by
    // a side handle. Exactly 200 is accepted.
    if ((horizontal[handle] != 0 && width < MinimumSize) ||
        (vertical[handle] != 0 && height < MinimumSize))
        return std::nullopt;
    return QRectF(left, top, width, height);
}

} // namespace plxr::FocusFrameGeometry
