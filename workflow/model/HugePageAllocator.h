#pragma once

#include "workflow/PlexaranExport.h"

#include <cstddef>
#include <new>

namespace plxr {

// Memory for the busy collections of a net that may grow to millions of items. A block of a
// huge page or more is mapped for itself and asks the system for huge pages, so that filling it
// the first time costs a page fault per huge page rather than one per page, and giving it back
// returns it to the system at once (a vector that grows leaves no old block behind in the heap).
// Smaller blocks come from the general allocator.
PLEXARAN_EXPORT void *AllocateLarge(std::size_t bytes);
PLEXARAN_EXPORT void FreeLarge(void *block, std::size_t bytes);

template <typename T> struct HugePageAllocator
{
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U> &) {}

    T *allocate(std::size_t n) { return static_cast<T *>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T *block, std::size_t n) { FreeLarge(block, n * sizeof(T)); }

    template <typename U> bool operator==(const HugePageAllocator<U> &) const { return true; }
};

} // namespace plxr
