#include "scripting/vbscript/Limits.h"

#include "scripting/vbscript/VBErrors.h"

#include <limits>
#include <malloc.h>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps the program's memory apart from the C library's heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace korvale::vbscript {

namespace {

// Requests smaller than this wait for the periodic check: a look at the heap costs more than
// making them.
constexpr qint64 ReserveThreshold = qint64(1) << 20;

struct Bound
{
    bool Active = false;
    qint64 MaxMemory = 0;
    // The heap size that raises Out of memory, once measured: a script that never asks for
    // much never pays for a look at the heap.
    std::optional<qint64> Ceiling;

    qint64 ceiling()
    {
        if (!Ceiling)
            Ceiling = HeapInUse() + MaxMemory;
        return *Ceiling;
    }
};

thread_local Bound bound;

[[noreturn]] void outOfMemory()
{
    Raise(ErrorNumber::OutOfMemory);
}

} // namespace

thread_local qint64 MemoryBound::s_maxTextLength = std::numeric_limits<qint64>::max();

qint64 HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

void MemoryBound::Begin(const Limits &limits)
{
    bound = {true, limits.MaxMemory, std::nullopt};
    s_maxTextLength = limits.MaxTextLength;
}

void MemoryBound::End()
{
    bound = {};
    s_maxTextLength = std::numeric_limits<qint64>::max();
}

void MemoryBound::textTooLong()
{
    outOfMemory();
}

void MemoryBound::Reserve(qint64 bytes)
{
    if (bound.Active && bytes >= ReserveThreshold && HeapInUse() + bytes > bound.ceiling())
        outOfMemory();
}

void MemoryBound::Check()
{
    if (bound.Active && HeapInUse() > bound.ceiling())
        outOfMemory();
}

} // namespace korvale::vbscript
