#pragma once

#include <cstddef>
#include <vector>

namespace plxr {

// Memory for the tokens of one workflow: blocks of one size cut from large chunks, and a block
// a released token gave back is the next one used. A workflow makes a token per firing and
// keeps it, so a token costs no call of the general allocator and no bookkeeping of its own.
// Tokens may outlive their workflow: the pool then stays until the last of them is released.
// Like the tokens, used from one thread.
class TokenPool
{
public:
    static TokenPool *Create() { return new TokenPool; }
    TokenPool(const TokenPool &) = delete;
    TokenPool &operator=(const TokenPool &) = delete;

    // The owner is done with the pool: it goes as soon as no block is in use.
    void Release();

    // The first size asked for is the pool's block size; other sizes come from operator new.
    void *Allocate(std::size_t bytes);
    void Deallocate(void *block, std::size_t bytes);

private:
    TokenPool() = default;
    ~TokenPool();

    void addChunk();

    struct FreeBlock
    {
        FreeBlock *next;
    };

    std::size_t m_blockSize = 0;
    FreeBlock *m_free = nullptr;
    char *m_next = nullptr;
    char *m_end = nullptr;
    std::vector<void *> m_chunks;
    std::size_t m_inUse = 0;
    bool m_owned = true;
};

// A standard allocator over a TokenPool, for std::allocate_shared.
template <typename T> class TokenAllocator
{
public:
    using value_type = T;

    explicit TokenAllocator(TokenPool *pool) : m_pool(pool) {}
    template <typename U> TokenAllocator(const TokenAllocator<U> &other) : m_pool(other.pool()) {}

    T *allocate(std::size_t n) { return static_cast<T *>(m_pool->Allocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) { m_pool->Deallocate(p, n * sizeof(T)); }

    TokenPool *pool() const { return m_pool; }
    template <typename U> bool operator==(const TokenAllocator<U> &other) const
    {
        return m_pool == other.pool();
    }

private:
    TokenPool *m_pool;
};

} // namespace plxr
