#pragma once

#include <QPointF>
#include <QRectF>
#include <array>
#include <optional>

// The geometry of the selection frame (ctlFocusFrame), in twips: where the frame stands around
// the control it frames, where its eight resize handles sit, and what dragging a handle does to
// the framed control. Handles are numbered 0 top left, 1 top right, 2 bottom right, 3 bottom
// left, 4 top middle, 5 right middle, 6 bottom middle, 7 left middle.
namespace plxr::FocusFrameGeometry {

// The smallest width and height a handle may leave a control.
constexpr float MinimumSize = 200;

// The frame around a control whose rectangle is given, with margins innerLeft and innerTop
// (the handles' size): the corner handles lie just outside the control's corners. The
// control's size counts in whole twips.
QRectF FrameAround(const QRectF &control, int innerLeft, int innerTop);

// The top left corners of handles 0 to 7, from the frame's top left, around a framed control of
// innerWidth x innerHeight.
std::array<QPointF, 8> HandlePositions(int innerLeft, int innerTop, int innerWidth,
                                       int innerHeight);

// One step of dragging a handle by (x, y) twips: the framed control's new rectangle, or nullopt
// when the step would leave a width or height the handle changes below MinimumSize (the step is
// then ignored and the drag goes on). The corner opposite a handle stays where it is.
std::optional<QRectF> DragStep(int handle, const QRectF &control, float x, float y);

} // namespace plxr::FocusFrameGeometry
