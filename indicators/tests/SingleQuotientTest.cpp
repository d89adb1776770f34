#include "indicators/kernels/SingleQuotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using korvale::kernels::SingleQuotient;

namespace {

// The quotient as the plain division gives it, and as SingleQuotient does, bit for bit.
void expectSameQuotient(double numerator, int divisor)
{
    const float expected = float(numerator / divisor);
    const float quotient = SingleQuotient(divisor)(numerator);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(quotient), std::bit_cast<std::uint32_t>(expected))
        << numerator << " / " << divisor << ": " << quotient << " instead of " << expected;
}

const std::vector<int> Divisors = {1, 2, 3, 5, 7, 9, 10, 13, 14, 20, 26, 99, 250, 1000003};

TEST(SingleQuotient, RoundsAsTheDivisionOverEveryMagnitude)
{
    std::mt19937_64 random(85);
    std::uniform_real_distribution<double> fraction(-1, 1);
    std::uniform_int_distribution<int> power(-140, 140);
    for (int divisor : Divisors)
        for (int i = 0; i < 20000; ++i)
            expectSameQuotient(std::ldexp(fraction(random), power(random)), divisor);
}

// Numerators whose quotients lie at, or a few Double units either side of, a point halfway
// between two Singles: where the product with the reciprocal could round the other way.
// Below the normal Singles the halfway points lie elsewhere among a Double's bits.
TEST(SingleQuotient, RoundsAsTheDivisionNextToHalfwayPoints)
{
    std::vector<float> lows;
    std::mt19937 random(14);
    std::uniform_real_distribution<float> single(0.001f, 1000.0f);
    for (int i = 0; i < 2000; ++i)
        lows.push_back(single(random));
    for (int k = 0; k < 200; ++k)
        lows.push_back(k * std::numeric_limits<float>::denorm_min());
    for (int divisor : Divisors)
        for (const float low : lows) {
            const double halfway =
                (double(low) + double(std::nextafter(low, FLT_MAX))) / 2 * divisor;
            double numerator = halfway;
            for (int step = 0; step < 24; ++step)
                numerator = std::nextafter(numerator, 0.0);
            for (int step = 0; step < 48; ++step) {
                expectSameQuotient(numerator, divisor);
                expectSameQuotient(-numerator, divisor);
                numerator = std::nextafter(numerator, DBL_MAX);
            }
        }
}

TEST(SingleQuotient, RoundsAsTheDivisionAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> numerators = {0.0,
                                            -0.0,
                                            1.0,
                                            inf,
                                            -inf,
                                            nan,
                                            double(FLT_MAX),
                                            double(FLT_MAX) * 1.5,
                                            double(FLT_MIN),
                                            double(FLT_MIN) / 3,
                                            std::ldexp(1.0, -149),
                                            std::ldexp(1.0, -151),
                                            std::ldexp(1.0, 128),
                                            DBL_MAX,
                                            DBL_MIN};
    for (double numerator : numerators)
        for (int divisor : {1, 3, 14, -14, 0}) {
            expectSameQuotient(numerator, divisor);
            expectSameQuotient(-numerator, divisor);
        }
}

} // namespace
