#pragma once

#include "market/DataPoint.h"
#include "market/SeriesStatistics.h"
#include "market/VectorState.h"

#include <cfloat>
#include <cmath>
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
class PointWriter
{
public:
    // Points for a series of `count` periods.
    explicit PointWriter(int count) : m_count(count > 0 ? count : 0)
    {
        ClearUpperVectorState();
        m_result.points.reserve(std::size_t(m_count));
    }

    // Points written so far.
    int Written() const { return int(m_result.points.size()); }
    // The point as it is; its value joins the moments when it is included.
    void Append(DataPoint point)
    {
        append(point);
        if (!point.Excluded())
            m_result.moments.Add(point.Value);
    }
    void Exclude() { append(DataPoint::ExcludedPoint()); }
    // Excluded points until `count` are written (at most the series' count).
    void ExcludeUpTo(int count)
    {
        count = count < m_count ? count : m_count;
        if (count > Written())
            m_result.points.resize(std::size_t(count), DataPoint::ExcludedPoint());
    }
    // An included point holding the value as it is.
    void Include(float value)
    {
        append(DataPoint::Included(value));
        m_result.moments.Add(value);
    }
    // The value as a Single, or an excluded point when it is not a finite one.
    void Value(double value)
    {
        if (std::fabs(value) <= double(FLT_MAX))
            Include(float(value));
        else
            Exclude();
    }
    // The points, those not written excluded.
    SeriesPoints Finish()
    {
        ExcludeUpTo(m_count);
        return std::move(m_result);
    }

private:
    // The points have their room from the start: a writer asked for more than it said
    // stops here. With no reallocation in sight, a writing loop keeps the writer's state in
    // registers.
    void append(DataPoint point)
    {
        if (m_result.points.size() == m_result.points.capacity())
            __builtin_trap();
        m_result.points.push_back(point);
    }

    int m_count;
    SeriesPoints m_result;
};

} // namespace korvale
