#include "workflow/model/TokenPool.h"

#include <new>

namespace plxr {

namespace {

// About a thousand tokens a chunk.
constexpr std::size_t ChunkBytes = std::size_t(256) << 10;

constexpr std::size_t roundUp(std::size_t bytes)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    return (bytes + align - 1) / align * align;
}

} // namespace

TokenPool::~TokenPool()
{
    for (void *chunk : m_chunks)
        ::operator delete(chunk);
}

void TokenPool::Release()
{
    m_owned = false;
    if (m_inUse == 0)
        delete this;
}

void TokenPool::addChunk()
{
    void *chunk = ::operator new(ChunkBytes);
    m_chunks.push_back(chunk);
    m_next = static_cast<char *>(chunk);
    m_end = m_next + ChunkBytes;
}

void *TokenPool::Allocate(std::size_t bytes)
{
    if (m_blockSize == 0)
        m_blockSize = roundUp(bytes);
    if (roundUp(bytes) != m_blockSize)
        return ::operator new(bytes);
    ++m_inUse;
    if (FreeBlock *block = m_free) {
        m_free = block->next;
        return block;
    }
    if (std::size_t(m_end - m_next) < m_blockSize)
        addChunk();
    void *block = m_next;
    m_next += m_blockSize;
    return block;
}

void TokenPool::Deallocate(void *block, std::size_t bytes)
{
    if (roundUp(bytes) != m_blockSize) {
        ::operator delete(block);
        return;
    }
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = m_free;
    m_free = freed;
    if (--m_inUse == 0 && !m_owned)
        delete this;
}

} // namespace plxr
