#pragma once

#include <cstdint>
#include <cstring>

// Two Doubles side by side in one vector register (GCC and Clang vector extensions; SSE2 on
// every x86-64), for kernels that work several independent windows at once. Each lane does
// exactly the IEEE operations of the scalar code it stands for, so the results are the same
// to the bit.
namespace korvale::kernels {

typedef double Double2 __attribute__((vector_size(16)));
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

// Each lane without its sign, as std::fabs.
inline Double2 Magnitude(Double2 values)
{
    const Int2 noSign = {INT64_MAX, INT64_MAX};
    return Double2(Int2(values) & noSign);
}

} // namespace korvale::kernels
