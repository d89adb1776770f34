#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two Doubles or four Singles side by side in one vector register (GCC and Clang vector
// extensions; SSE2 on every x86-64), for kernels that work several independent windows at
// once, and for the divisions and roots of several points at once (one instruction does
// them all, for about the price of one). Each lane does exactly the IEEE operations of the
// scalar code it stands for, so the results are the same to the bit.
namespace korvale::kernels {

typedef double Double2 __attribute__((vector_size(16)));
typedef float Single4 __attribute__((vector_size(16)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef float Single2 __attribute__((vector_size(8)));
typedef std::int64_t Int2 __attribute__((vector_size(16)));

// Two consecutive values from memory, aligned or not.
inline Double2 LoadDouble2(const double *from)
{
    Double2 values;
    std::memcpy(&values, from, sizeof values);
    return values;
}

// Each lane rounded to Single and widened back: the value a Single variable would hold.
inline Double2 RoundToSingle(Double2 values)
{
    return __builtin_convertvector(__builtin_convertvector(values, Single2), Double2);
}

// Four consecutive values from memory, aligned or not.
inline Single4 LoadSingle4(const float *from)
{
    Single4 values;
    std::memcpy(&values, from, sizeof values);
    return values;
}

// Four consecutive values to memory.
inline void StoreSingle4(float *to, Single4 values)
{
    std::memcpy(to, &values, sizeof values);
}

// Two consecutive values to memory.
inline void StoreDouble2(double *to, Double2 values)
{
    std::memcpy(to, &values, sizeof values);
}

// Each lane's square root, as std::sqrt (one instruction for both lanes where there is one).
inline Double2 SquareRoot(Double2 values)
{
#if defined(__SSE2__)
    return Double2(_mm_sqrt_pd(__m128d(values)));
#else
    return Double2{std::sqrt(values[0]), std::sqrt(values[1])};
#endif
}

// Each lane as std::max(lane, 0.0) gives it: 0 where it is below 0 (a NaN stays).
inline Double2 NotBelowZero(Double2 values)
{
    const Double2 zero = {0, 0};
    return values < zero ? zero : values;
}

// Each numerator divided by its denominator, in place, two at a time.
inline void DivideInPlace(std::span<double> numerators, std::span<const double> denominators)
{
    std::size_t i = 0;
    for (; i + 2 <= numerators.size(); i += 2)
        StoreDouble2(&numerators[i], LoadDouble2(&numerators[i]) / LoadDouble2(&denominators[i]));
    for (; i < numerators.size(); ++i)
        numerators[i] /= denominators[i];
}

// Each Single numerator divided by its denominator in Single, four at a time, into `values`.
inline void DivideInto(std::span<const float> numerators, std::span<const float> denominators,
                       std::span<double> values)
{
    std::size_t i = 0;
    for (; i + 4 <= numerators.size(); i += 4) {
        const Single4 quotients = LoadSingle4(&numerators[i]) / LoadSingle4(&denominators[i]);
        for (int lane = 0; lane < 4; ++lane)
            values[i + std::size_t(lane)] = quotients[lane];
    }
    for (; i < numerators.size(); ++i)
        values[i] = numerators[i] / denominators[i];
}

// Each value divided by the divisor, in place, two at a time.
inline void DivideInPlace(std::span<double> values, double divisor)
{
    const Double2 by = {divisor, divisor};
    std::size_t i = 0;
    for (; i + 2 <= values.size(); i += 2)
        StoreDouble2(&values[i], LoadDouble2(&values[i]) / by);
    for (; i < values.size(); ++i)
        values[i] /= divisor;
}

// Each lane without its sign, as std::fabs.
inline Double2 Magnitude(Double2 values)
{
    const Int2 noSign = {INT64_MAX, INT64_MAX};
    return Double2(Int2(values) & noSign);
}

inline Single4 Magnitude(Single4 values)
{
    const Int4 noSign = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    return Single4(Int4(values) & noSign);
}

inline float Magnitude(float value)
{
    return std::fabs(value);
}

} // namespace korvale::kernels
