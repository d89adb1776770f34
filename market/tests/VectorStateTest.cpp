#include "market/VectorState.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

namespace {

// XGETBV with ECX = 1 tells which state components are not in their initial state; bit 2
// is the upper halves of the vector registers.
bool canAskInUseState()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) &&
           (a & 4) != 0;
}

bool upperStateInUse()
{
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4) != 0;
}

} // namespace

TEST(VectorState, ClearingLeavesTheUpperHalvesUnused)
{
    if (!canAskInUseState())
        GTEST_SKIP() << "the processor can't tell whether the upper halves are in use";
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
    ASSERT_TRUE(upperStateInUse());
    korvale::ClearUpperVectorState();
    EXPECT_FALSE(upperStateInUse());
}

#else

TEST(VectorState, ClearingDoesNothingWithoutUpperHalves)
{
    korvale::ClearUpperVectorState();
    SUCCEED();
}

#endif
