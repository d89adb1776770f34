/*
 * Serves blocks from the heap or from their own anonymous mapping, chosen by size alone.
 */
#include "workflow/model/HugePageAllocator.h"

#include <sys/mman.h>

namespace plxr {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t mappedBytes(std::size_t bytes)
{
    // Rounds up to whole 2 MiB pages: 3 MiB gives 4 MiB.
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void *AllocateLarge(std::size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    void *block = mmap(nullptr, mappedBytes(bytes), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: if refused, ordinary pages still back the block.
    madvise(block, mappedBytes(bytes), MADV_HUGEPAGE);
    return block;
}

void FreeLarge(void *block, std::size_t bytes)
{
    // The size must be the one given to AllocateLarge, since it picks the matching release.
    if (bytes < HugePage)
        ::operator delete(block);
    else
        munmap(block, mappedBytes(bytes));
}

} // namespace plxr
