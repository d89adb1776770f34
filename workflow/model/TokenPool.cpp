#include "workflow/model/TokenPool.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace plxr {

namespace {

// About four thousand tokens a chunk. A chunk starts at a multiple of its size, with the
// pool it belongs to in its first bytes.
constexpr std::size_t ChunkBytes = std::size_t(256) << 10;
constexpr std::size_t BlockAlign = 8;
// A pool that has filled this many chunks takes its next ones from regions of a huge page
// each (where the system gives them): faulting in a token's memory for the first time costs
// one fault per region instead of one per page.
constexpr std::size_t SmallChunks = 8;
constexpr std::size_t RegionBytes = std::size_t(2) << 20;

struct ChunkHeader
{
    TokenPool *pool;
};

constexpr std::size_t roundUp(std::size_t bytes, std::size_t align)
{
    return (bytes + align - 1) / align * align;
}

ChunkHeader *chunkOf(void *block)
{
    return reinterpret_cast<ChunkHeader *>(reinterpret_cast<std::uintptr_t>(block) &
                                           ~std::uintptr_t(ChunkBytes - 1));
}

} // namespace

TokenPool::TokenPool(std::size_t blockSize)
    : m_blockSize(roundUp(std::max(blockSize, sizeof(FreeBlock)), BlockAlign))
{
}

TokenPool::~TokenPool()
{
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        ::operator delete(m_regions[i],
                          std::align_val_t(i < SmallChunks ? ChunkBytes : RegionBytes));
}

void TokenPool::Release()
{
    m_owned = false;
    if (m_inUse == 0)
        delete this;
}

void *TokenPool::newRegion()
{
    if (m_regions.size() < SmallChunks) {
        void *chunk = ::operator new(ChunkBytes, std::align_val_t(ChunkBytes));
        m_regions.push_back(chunk);
        m_regionEnd = static_cast<char *>(chunk) + ChunkBytes;
        return chunk;
    }
    void *region = ::operator new(RegionBytes, std::align_val_t(RegionBytes));
    m_regions.push_back(region);
    madvise(region, RegionBytes, MADV_HUGEPAGE);
    m_regionEnd = static_cast<char *>(region) + RegionBytes;
    return region;
}

void TokenPool::addChunk()
{
    void *chunk = m_end != m_regionEnd ? m_end : newRegion();
    static_cast<ChunkHeader *>(chunk)->pool = this;
    m_next = static_cast<char *>(chunk) + roundUp(sizeof(ChunkHeader), BlockAlign);
    m_end = static_cast<char *>(chunk) + ChunkBytes;
}

void TokenPool::Deallocate(void *block)
{
    chunkOf(block)->pool->free(block);
}

void TokenPool::free(void *block)
{
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = m_free;
    m_free = freed;
    if (--m_inUse == 0 && !m_owned)
        delete this;
}

} // namespace plxr
