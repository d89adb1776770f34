#pragma once

#include "market/DataPoint.h"
#include "market/PointWriter.h"
#include "market/PriceBars.h"
#include "market/VectorState.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// The numeric kernels of the indicator calculators: pure functions from contiguous columns of
// bar values, or from the points of a series, to the points of a result. They know nothing of
// views, series objects or messages; the calculators find their input and finish the result.
// Every kernel writes each point of its result once, front to back, and gathers the moments
// of the included values on the way, so that the result's statistics take no pass of their
// own. The kernels are built for every x86-64 and clear the upper vector state on entry
// (ResultWriter does), so that each runs at full speed whatever ran before it, with the same
// IEEE results on every processor.
namespace korvale::kernels {

using Points = std::vector<DataPoint>;
using PointSpan = std::span<const DataPoint>;
using Floats = std::span<const float>;
using Doubles = std::span<const double>;
using Flags = std::span<const std::uint8_t>;
using korvale::PriceColumns;

// A kernel's result: one point per period and the moments of its included values, built by
// a ResultWriter.
using Result = SeriesPoints;
using ResultWriter = PointWriter;

// The points of computed values, each written as ResultWriter::Value writes it: a finite
// Single where it is one, else an excluded point. A kernel marks a point it leaves out with
// a NaN. Kernels whose values take long to compute (divisions, roots) work them out
// several at a time in vector lanes: in the loop that writes the points where a chain of
// running sums sets that loop's pace anyway (the divisions then cost nothing), else first,
// writing the points in a pass of their own.
inline Result PointsOf(std::span<const double> values)
{
    Points points;
    ResultWriter out(points, int(values.size()));
    for (const double value : values)
        out.Value(value);
    return out.Finish();
}

// The marker of a point that a kernel leaves out, among computed values.
inline constexpr double LeftOut = std::numeric_limits<double>::quiet_NaN();

// 1-based position of the first included point; 0 when every point is excluded.
inline int FirstIncluded(PointSpan points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!points[i].Excluded())
            return int(i) + 1;
    return 0;
}

// The value where `keep` holds, else +0; by a mask rather than a branch, for choices that
// change unpredictably from bar to bar (a compiler may turn a conditional into a jump).
inline float KeepIf(bool keep, float value)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) & (0u - std::uint32_t(keep)));
}

// The value negated where `negate` holds (its sign bit flipped, exactly as -value), by a
// mask rather than a branch.
inline double NegatedIf(bool negate, double value)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) ^
                                 (std::uint64_t(negate) << 63));
}

// The exponential smoothing factor: 2 / (periods - 1) above one period, else 1.
inline double SmoothingFactor(int periods)
{
    return periods > 1 ? 2.0 / double(periods - 1) : 1.0;
}

// An exponential average in Double, seeded with a first value; an excluded point leaves it
// as it is.
class ExponentialSmoother
{
public:
    ExponentialSmoother(int periods, float seed)
        : m_alpha(SmoothingFactor(periods)), m_keep(1 - m_alpha), m_average(seed)
    {
    }
    [[gnu::always_inline]] double Next(const DataPoint &point)
    {
        if (!point.Excluded())
            m_average = m_keep * m_average + m_alpha * point.Value;
        return m_average;
    }

private:
    double m_alpha, m_keep, m_average;
};

// The exponential average of `count` points given in turn by `next()`, in Double: seeded
// with the first included value, its first value standing there; points before it are
// excluded, an excluded point after it repeats the average before it.
template <typename Next> Result ExponentialAverageOf(int count, int periods, Next next)
{
    Points points;
    ResultWriter out(points, count);
    int i = 0;
    DataPoint point;
    for (; i < count && (point = next()).Excluded(); ++i)
        out.Exclude();
    if (i == count)
        return out.Finish();
    ExponentialSmoother average(periods, point.Value);
    for (out.Value(average.Next(point)); ++i < count;)
        out.Value(average.Next(next()));
    return out.Finish();
}

// The kernels' temporary buffers, one per use. A buffer lives on between calls and only
// grows, so that the temporaries of a long history are not given back to the system and
// faulted in again on every call.
enum class Buffer
{
    Ranges,
    SignedVolumes,
    SignedSingles,
    CountedVolumes,
    Flows,
    Prices,
    Means,
    Deviations,
    Indexes,
    Pluses,
    Minuses,
    Values,
    Sums,
    Changes,
    Previous,
    HighSuffixes,
    LowSuffixes,
};

// At least `count` elements of the buffer; what they hold is left from earlier use.
template <typename T, Buffer Use> std::span<T> Scratch(int count)
{
    thread_local std::vector<T> buffer;
    const std::size_t size = std::size_t(count > 0 ? count : 0);
    if (buffer.size() < size)
        buffer.resize(size);
    return {buffer.data(), size};
}

} // namespace korvale::kernels
