#include "market/VectorState.h"

namespace korvale {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// vzeroupper is an AVX instruction: executed without AVX it faults.
const bool hasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

} // namespace

void ClearUpperVectorState()
{
    if (hasAvx)
        asm volatile("vzeroupper");
}

#else

void ClearUpperVectorState() {}

#endif

} // namespace korvale
