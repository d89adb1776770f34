#pragma once

#include <cstdint>

namespace korvale {

// Pseudo-random numbers from 0 to 1, the same on every run.
class PseudoRandom
{
public:
    double Next()
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return double(m_seed >> 8) / double(1u << 24);
    }

private:
    std::uint32_t m_seed = 2024;
};

} // namespace korvale
