#pragma once

#include <cstddef>
#include <vector>

namespace plxr {

// Memory for the tokens of one workflow: blocks of one size cut from large chunks, and a block
// a released token gave back is the next one used. A workflow makes a token per firing and
// keeps it, so a token costs no call of the general allocator and no bookkeeping of its own:
// a block finds its pool through the chunk that holds it. Tokens may outlive their workflow:
// the pool then stays until the last of them is released. Like the tokens, used from one
// thread.
class TokenPool
{
public:
    // A pool of blocks of that size (aligned for any object of it up to 8 bytes' alignment).
    static TokenPool *Create(std::size_t blockSize) { return new TokenPool(blockSize); }
    TokenPool(const TokenPool &) = delete;
    TokenPool &operator=(const TokenPool &) = delete;

    // The owner is done with the pool: it goes as soon as no block is in use.
    void Release();

    void *Allocate()
    {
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
    // Gives a block back to the pool it came from.
    static void Deallocate(void *block);

private:
    explicit TokenPool(std::size_t blockSize);
    ~TokenPool();

    void addChunk();
    // A new region of chunks; the first ones are one chunk each.
    void *newRegion();
    void free(void *block);

    struct FreeBlock
    {
        FreeBlock *next;
    };

    std::size_t m_blockSize;
    FreeBlock *m_free = nullptr;
    char *m_next = nullptr;
    char *m_end = nullptr;
    // The regions the chunks are cut from, and the end of the last one.
    std::vector<void *> m_regions;
    char *m_regionEnd = nullptr;
    std::size_t m_inUse = 0;
    bool m_owned = true;
};

} // namespace plxr
