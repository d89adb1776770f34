#include "workflow/model/TokenPool.h"

#include <cstdint>
#include <new>

namespace plxr {

namespace {

// About two thousand tokens a chunk. A chunk starts at a multiple of its size, with the
// pool it belongs to in its first bytes.
constexpr std::size_t ChunkBytes = std::size_t(256) << 10;
constexpr std::size_t BlockAlign = 8;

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
    for (void *chunk : m_chunks)
        ::operator delete(chunk, std::align_val_t(ChunkBytes));
}

void TokenPool::Release()
{
    m_owned = false;
    if (m_inUse == 0)
        delete this;
}

void TokenPool::addChunk()
{
    void *chunk = ::operator new(ChunkBytes, std::align_val_t(ChunkBytes));
    m_chunks.push_back(chunk);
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
