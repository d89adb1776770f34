#pragma once

#include <bit>
#include <cstdint>

namespace korvale::kernels {

// Division of Doubles by one whole number, rounded to Single: exactly float(numerator /
// divisor), mostly without a division. A division waits about four times as long as a
// product, which sets the pace of a chain of steps that each divide (Wilder's smoothing).
//
// The product of the numerator and the divisor's rounded reciprocal lies within three units
// in the last place of the rounded Double quotient. Rounding to Single changes only at the
// points halfway between two Singles; unless the product lies within eight units of such a
// point (the low 29 of its 52 fraction bits near 2^28), both round to the same Single. That
// holds in the range of normal Singles; outside it, and near a halfway point (about one
// quotient in 2^24), the numerator is divided.
class SingleQuotient
{
public:
    explicit SingleQuotient(int divisor) : m_divisor(divisor), m_reciprocal(1.0 / divisor) {}

    [[gnu::always_inline]] float operator()(double numerator) const
    {
        const double estimate = numerator * m_reciprocal;
        const auto bits = std::bit_cast<std::uint64_t>(estimate);
        const auto exponent = int((bits >> 52) & 0x7FF);
        const std::uint64_t below = bits & (Halfway * 2 - 1);
        const bool normal = exponent >= 1023 - 125 && exponent <= 1023 + 126;
        const bool clear = below + Margin < Halfway || below > Halfway + Margin;
        if ((normal && clear) || estimate == 0) [[likely]]
            return float(estimate);
        return float(numerator / m_divisor);
    }

private:
    static constexpr std::uint64_t Halfway = std::uint64_t(1) << 28;
    static constexpr std::uint64_t Margin = 8;

    double m_divisor, m_reciprocal;
};

} // namespace korvale::kernels
