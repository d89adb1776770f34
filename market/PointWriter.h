#pragma once

#include "market/DataPoint.h"
#include "market/SeriesStatistics.h"
#include "market/SparePoints.h"
#include "market/VectorState.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

namespace korvale {

// The points of a new series and the moments of its included values.
struct SeriesPoints
{
    std::vector<DataPoint> points;
    SeriesMoments moments;
};

// Builds the points of a new series front to back, each point written once, gathering the
// moments of the included values on the way so that the series' statistics take no pass of
// their own. It clears the upper vector state when made (see VectorState.h): the loop that
// writes is the numeric loop. A computed value that is not a finite Single (a division by
// zero, an overflow) is never stored: its point is excluded.
//
// The points go to a vector of the caller's, the writing steps are always inlined and the
// vector never grows (nothing is called while points are written), so nothing takes the
// writer's address: a writing loop keeps the moments and its own values in registers,
// whatever else it reads.
class PointWriter
{
public:
    // Writes the points of a series of `count` periods into `points` (emptied first).
    [[gnu::always_inline]] PointWriter(std::vector<DataPoint> &points, int count)
        : m_points(points), m_count(count > 0 ? count : 0)
    {
        ClearUpperVectorState();
        m_points.clear();
        // Exactly the room asked for, so that writing more than that stops (see append).
        if (m_points.capacity() != std::size_t(m_count)) {
            KeepSparePoints(m_points);
            m_points = TakeSparePoints(std::size_t(m_count));
        }
    }

    // Points written so far.
    [[gnu::always_inline]] int Written() const { return int(m_points.size()); }
    // The point as it is; its value joins the moments when it is included. Without a
    // branch: an excluded point adds +0 to each sum, which leaves it as it is (none of
    // them is ever -0).
    [[gnu::always_inline]] void Append(DataPoint point)
    {
        append(point);
        const bool included = !point.Excluded();
        const double value = included ? double(point.Value) : 0.0;
        m_included += included;
        m_sum += value;
        m_squares += value * value;
    }
    [[gnu::always_inline]] void Exclude() { append(DataPoint::ExcludedPoint()); }
    // Excluded points until `count` are written (at most the series' count). A loop, not a
    // call: values that a kernel holds across it stay in registers.
    [[gnu::always_inline]] void ExcludeUpTo(int count)
    {
        for (count = count < m_count ? count : m_count; Written() < count;)
            Exclude();
    }
    // An included point holding the value as it is.
    [[gnu::always_inline]] void Include(float value)
    {
        append(DataPoint::Included(value));
        const double v = value;
        ++m_included;
        m_sum += v;
        m_squares += v * v;
    }
    // The value as a Single, or an excluded point when it is not a finite one.
    [[gnu::always_inline]] void Value(double value)
    {
        if (std::fabs(value) <= double(FLT_MAX))
            Include(float(value));
        else
            Exclude();
    }
    [[gnu::always_inline]] void Value(float value)
    {
        if (std::fabs(value) <= FLT_MAX)
            Include(value);
        else
            Exclude();
    }
    // The points, those not written excluded, and their moments.
    [[gnu::always_inline]] SeriesPoints Finish()
    {
        ExcludeUpTo(m_count);
        // The count of included points as a Double is the same as counting them in one.
        return {std::move(m_points), {double(m_included), m_sum, m_squares}};
    }

private:
    // The points have their room from the start: a writer asked for more than it said
    // stops here (the comparison is the vector's own, so its growing path goes away).
    [[gnu::always_inline]] void append(DataPoint point)
    {
        if (m_points.end() == m_points.begin() + std::ptrdiff_t(m_points.capacity()))
            __builtin_trap();
        m_points.push_back(point);
    }

    std::vector<DataPoint> &m_points;
    int m_count;
    // The moments' sums, in the order and the precision of SeriesMoments::Add.
    qint64 m_included = 0;
    double m_sum = 0, m_squares = 0;
};

} // namespace korvale
