#pragma once

#include "market/DataPoint.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

// The numeric kernels of the indicator calculators: pure functions from contiguous columns of
// bar values, or from the points of a series, to the points of a result. They know nothing of
// views, series objects or messages; the calculators find their input and finish the result.
namespace korvale::kernels {

using Points = std::vector<DataPoint>;
using PointSpan = std::span<const DataPoint>;
using Floats = std::span<const float>;
using Doubles = std::span<const double>;
using Flags = std::span<const std::uint8_t>;

// The bar values a price calculator reads, one element per bar, oldest first.
struct PriceColumns
{
    std::vector<float> high, low, close;
    std::vector<double> volume;
    std::vector<std::uint8_t> excluded;

    int Count() const { return int(close.size()); }
};

// A computed value as a point: a value that is not a finite Single (a division by zero, an
// overflow) is never stored, the point is excluded instead.
inline DataPoint Checked(double value)
{
    return std::fabs(value) <= double(FLT_MAX) ? DataPoint::Included(float(value))
                                               : DataPoint::ExcludedPoint();
}

// A result of `count` points, every one excluded until the kernel computes it.
inline Points ExcludedPoints(int count)
{
    return Points(std::size_t(count > 0 ? count : 0), DataPoint::ExcludedPoint());
}

// 1-based position of the first included point; 0 when every point is excluded.
inline int FirstIncluded(PointSpan points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!points[i].Excluded())
            return int(i) + 1;
    return 0;
}

// The exponential smoothing factor: 2 / (periods - 1) above one period, else 1.
inline double SmoothingFactor(int periods)
{
    return periods > 1 ? 2.0 / double(periods - 1) : 1.0;
}

// The best value (largest or smallest, by `better`) of a window that slides forward one
// element at a time. Each element enters and leaves once, so a pass costs a few steps per
// element whatever the window's length, and gives exactly the value a rescan would.
template <typename ValueAt, typename Better> class SlidingExtreme
{
public:
    SlidingExtreme(ValueAt valueAt, Better better, int capacity)
        : m_valueAt(valueAt), m_better(better),
          m_positions(std::size_t(capacity > 0 ? capacity : 0))
    {
    }

    // The element at `position` enters at the end of the window (positions increase).
    void Enter(int position)
    {
        const auto value = m_valueAt(position);
        while (m_tail > m_head && !m_better(m_valueAt(m_positions[m_tail - 1]), value))
            --m_tail;
        m_positions[m_tail++] = position;
    }
    // The elements before `first` leave the window.
    void LeaveBefore(int first)
    {
        while (m_head < m_tail && m_positions[m_head] < first)
            ++m_head;
    }
    bool Empty() const { return m_head == m_tail; }
    auto Value() const { return m_valueAt(m_positions[m_head]); }

private:
    ValueAt m_valueAt;
    Better m_better;
    std::vector<int> m_positions;
    std::size_t m_head = 0, m_tail = 0;
};

} // namespace korvale::kernels
