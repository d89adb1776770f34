#pragma once

#include <QLineF>
#include <QPointF>

namespace plxr {

// How far from an arc segment a press still takes it, in twips (three pixels): the same
// everywhere on the canvas, whatever the segment's slope or position.
constexpr double SegmentHitDistance = 45;

// True when the point lies within SegmentHitDistance of the segment (of its end points, past
// either end). A segment of no length is hit within that distance of its point.
bool SegmentHit(const QPointF &point, const QLineF &segment);

// True when the value equals either bound or lies between them, the bounds in either order.
bool IsBetween(double value, double bound1, double bound2);

} // namespace plxr
