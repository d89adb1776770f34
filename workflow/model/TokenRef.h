#pragma once

#include "workflow/PlexaranExport.h"

#include <cstddef>
#include <utility>

namespace plxr {

class Token;

// The count of the references that hold a token (TokenRef). A base of Token, so that copying
// and dropping a reference needs no more than this header.
class PLEXARAN_EXPORT TokenCount
{
    friend class TokenRef;
    int m_holders = 0;
};

// Holds a token, as std::shared_ptr would: the token goes when the last reference to it goes.
// The count lives in the token and is kept without atomic operations, since a net and its
// tokens live in one thread and every firing copies references to the tokens it takes and
// makes (into the workflow's history, the place that holds it, the firing's choice).
// A reference may be made from the token itself: it joins the references already there.
class PLEXARAN_EXPORT TokenRef
{
public:
    TokenRef() = default;
    TokenRef(std::nullptr_t) {}
    inline TokenRef(Token *token);
    TokenRef(const TokenRef &other) : m_count(other.m_count) { hold(); }
    TokenRef(TokenRef &&other) noexcept : m_count(std::exchange(other.m_count, nullptr)) {}
    ~TokenRef() { let(); }

    TokenRef &operator=(const TokenRef &other)
    {
        TokenRef(other).swap(*this);
        return *this;
    }
    TokenRef &operator=(TokenRef &&other) noexcept
    {
        TokenRef(std::move(other)).swap(*this);
        return *this;
    }

    // Defined with Token, where a token is known to be a TokenCount.
    inline Token *get() const;
    inline Token *operator->() const;
    inline Token &operator*() const;
    explicit operator bool() const { return m_count != nullptr; }
    void reset() { TokenRef().swap(*this); }
    void swap(TokenRef &other) noexcept { std::swap(m_count, other.m_count); }

    friend bool operator==(const TokenRef &a, const TokenRef &b) { return a.m_count == b.m_count; }
    friend bool operator==(const TokenRef &a, std::nullptr_t) { return a.m_count == nullptr; }

private:
    void hold()
    {
        if (m_count)
            ++m_count->m_holders;
    }
    void let()
    {
        if (m_count && --m_count->m_holders == 0)
            release(m_count);
    }
    // Deletes the token of the count.
    static void release(TokenCount *count);

    TokenCount *m_count = nullptr;
};

} // namespace plxr
