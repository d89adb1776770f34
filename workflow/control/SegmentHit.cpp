/*
 * Decides whether a point is close enough to a line segment to hit it, and whether a value lies
 * within two bounds.
 */
#include "workflow/control/SegmentHit.h"

#include <algorithm>
#include <cmath>

namespace plxr {

bool SegmentHit(const QPointF &point, const QLineF &segment)
{
    const QPointF along = segment.p2() - segment.p1();
    const double length2 = QPointF::dotProduct(along, along);
    double t = 0;
    // For (130, 40) and a segment from (0, 0) to (100, 0), 1.3 is clamped to 1; the distance to
    // (100, 0) is 50, a miss.
    if (length2 > 0)
        t = std::clamp(QPointF::dotProduct(point - segment.p1(), along) / length2, 0.0, 1.0);
    const QPointF nearest = segment.p1() + t * along;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y()) <= SegmentHitDistance;
}

bool IsBetween(double value, double bound1, double bound2)
{
    return value == bound1 || value == bound2 ||
           (value >= std::min(bound1, bound2) && value <= std::max(bound1, bound2));
}

} // namespace plxr
