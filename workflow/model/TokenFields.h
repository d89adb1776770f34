#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace plxr {

struct TokenExtras;

// The head of a token's extras: what a token keeps apart of the fields most tokens never set.
// The rest of the extras is private to Token.
struct TokenExtrasHead
{
    WorkCase *workCase = nullptr;
    qint32 createUserId = 0;
    qint32 consumeUserId = 0;
};

// Token::WorkCase: the token's work case, held as a std::shared_ptr would hold it and read and
// set like one, in a pointer's room. While tokens hold a case, the case holds itself (a case
// is shared only among the tokens of one thread, like the tokens). The same word leads to the
// token's extras once it has any: they then keep the case.
class PLEXARAN_EXPORT WorkCaseRef
{
public:
    WorkCaseRef() = default;
    WorkCaseRef(const WorkCaseRef &) = delete;
    WorkCaseRef &operator=(const WorkCaseRef &other)
    {
        return *this = std::shared_ptr<plxr::WorkCase>(other);
    }
    ~WorkCaseRef();

    WorkCaseRef &operator=(const std::shared_ptr<plxr::WorkCase> &workCase);
    WorkCaseRef &operator=(std::nullptr_t) { return *this = std::shared_ptr<plxr::WorkCase>(); }

    plxr::WorkCase *get() const
    {
        return (m_word & ExtrasBit) ? extras()->workCase
                                    : reinterpret_cast<plxr::WorkCase *>(m_word);
    }
    plxr::WorkCase *operator->() const { return get(); }
    plxr::WorkCase &operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator std::shared_ptr<plxr::WorkCase>() const;

    friend bool operator==(const WorkCaseRef &a, const WorkCaseRef &b)
    {
        return a.get() == b.get();
    }
    friend bool operator==(const WorkCaseRef &a, const std::shared_ptr<plxr::WorkCase> &b)
    {
        return a.get() == b.get();
    }
    friend bool operator==(const WorkCaseRef &a, std::nullptr_t) { return a.get() == nullptr; }

    // The token's extras, or null; made when first asked for (Token makes the whole of them).
    TokenExtrasHead *extras() const
    {
        return (m_word & ExtrasBit) ? reinterpret_cast<TokenExtrasHead *>(m_word & ~ExtrasBit)
                                    : nullptr;
    }
    void setExtras(TokenExtrasHead *extras);

private:
    static constexpr std::uintptr_t ExtrasBit = 1;

    static void hold(plxr::WorkCase *workCase, const std::shared_ptr<plxr::WorkCase> &owner);
    static void let(plxr::WorkCase *workCase);

    // A WorkCase pointer, or a TokenExtrasHead pointer with ExtrasBit set.
    std::uintptr_t m_word = 0;
};

// Token::CreateUserId and ConsumeUserId: numbers most tokens leave at 0, kept in the token's
// extras and read and set like a qint32 field. A field of its token alone: it is neither
// copied nor moved by itself.
template <int Which> class TokenUserId
{
public:
    TokenUserId() = default;
    TokenUserId(const TokenUserId &) = delete;
    TokenUserId &operator=(const TokenUserId &other) { return *this = qint32(other); }

    inline operator qint32() const;
    inline TokenUserId &operator=(qint32 id);

private:
    inline qint32 *stored() const;
    inline struct TokenRareFields &fields() const;
};

// The head of the whole extras.
PLEXARAN_EXPORT TokenExtrasHead &headOf(TokenExtras &extras);

// The fields of a token that take no room of their own beside its work case. A base of Token,
// laid out as a plain struct so that a user id finds the work case beside it.
struct PLEXARAN_EXPORT TokenRareFields
{
    WorkCaseRef WorkCase;
    [[no_unique_address]] TokenUserId<0> CreateUserId;
    [[no_unique_address]] TokenUserId<1> ConsumeUserId;

private:
    template <int> friend class TokenUserId;
    friend class Token;
    // The token's extras, made when first asked for.
    TokenExtras &Extras();
};

template <int Which> TokenRareFields &TokenUserId<Which>::fields() const
{
    static_assert(std::is_standard_layout_v<TokenRareFields>);
    constexpr std::size_t offset = Which == 0 ? offsetof(TokenRareFields, CreateUserId)
                                              : offsetof(TokenRareFields, ConsumeUserId);
    return *reinterpret_cast<TokenRareFields *>(
        reinterpret_cast<char *>(const_cast<TokenUserId *>(this)) - offset);
}

template <int Which> qint32 *TokenUserId<Which>::stored() const
{
    TokenExtrasHead *extras = fields().WorkCase.extras();
    if (!extras)
        return nullptr;
    return Which == 0 ? &extras->createUserId : &extras->consumeUserId;
}

template <int Which> TokenUserId<Which>::operator qint32() const
{
    const qint32 *id = stored();
    return id ? *id : 0;
}

template <int Which> TokenUserId<Which> &TokenUserId<Which>::operator=(qint32 id)
{
    if (id != 0 || stored()) {
        TokenExtrasHead &extras = headOf(fields().Extras());
        (Which == 0 ? extras.createUserId : extras.consumeUserId) = id;
    }
    return *this;
}

} // namespace plxr
