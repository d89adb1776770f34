#include "scripting/vbscript/Limits.h"

#include "scripting/vbscript/VBErrors.h"

#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps shadow memory besides the program's own: its allocator counts what the
// program holds.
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
            Ceiling = MemoryInUse() + MaxMemory;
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

qint64 MemoryInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    // The resident size, from the kernel's count: a look costs the same however many blocks the
    // heap holds, where walking the allocator's free lists would grow with them.
    static const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    char text[128];
    const ssize_t length = statm < 0 ? -1 : ::pread(statm, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = 0;
    long long total = 0;
    long long resident = 0;
    if (std::sscanf(text, "%lld %lld", &total, &resident) != 2)
        return 0;
    return resident * pageSize;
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
    if (bound.Active && bytes >= ReserveThreshold && MemoryInUse() + bytes > bound.ceiling())
        outOfMemory();
}

void MemoryBound::Check()
{
    if (bound.Active && MemoryInUse() > bound.ceiling())
        outOfMemory();
}

} // namespace korvale::vbscript
