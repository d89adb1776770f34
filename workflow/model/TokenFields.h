#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

// Three fields of Token that read and assign like plain members (token->WorkCase = someCase,
// token->CreateUserId = 7, qint32 id = token->ConsumeUserId) but take one word between them.
// A workflow keeps every token it ever made, millions in a back-test, and almost none of them
// has a work case or a user id: one pointer-sized word holds either the work case or, once any
// rarer field is set, a pointer to the token's extras (a block of its own that keeps the work
// case, both user ids and the rest of what Token keeps apart). The user ids are empty members
// that find that word through the struct that holds them; see TokenUserId.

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
    // A token without a case or extras, as most are, has nothing to let go.
    ~WorkCaseRef()
    {
        if (m_word)
            release();
    }

    // Setting the case the token has already, mostly none on none, changes nothing.
    WorkCaseRef &operator=(const std::shared_ptr<plxr::WorkCase> &workCase)
    {
        if (workCase.get() != get())
            assign(workCase);
        return *this;
    }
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

    void release();
    void assign(const std::shared_ptr<plxr::WorkCase> &workCase);
    static void hold(plxr::WorkCase *workCase, const std::shared_ptr<plxr::WorkCase> &owner);
    static void let(plxr::WorkCase *workCase);

    // A WorkCase pointer, or a TokenExtrasHead pointer with ExtrasBit set.
    std::uintptr_t m_word = 0;
};

// Token::CreateUserId (Which 0) and ConsumeUserId (Which 1): numbers most tokens leave at 0,
// read and set like a qint32 field but stored in the token's extras. A TokenUserId holds no
// data at all: it is an empty member marked [[no_unique_address]], so it takes no byte of the
// token. To read or set its number it needs the word beside it, TokenRareFields::WorkCase, and
// finds it the way a member finds the struct that contains it: its own address less its
// offset in TokenRareFields (offsetof, valid because that struct is standard layout, which
// fields() asserts) is the address of that TokenRareFields. Reading a token without extras
// gives 0 and allocates nothing; setting 0 there changes nothing; setting another number makes
// the extras. A field of its token alone: it is never copied or moved by itself, and assigning
// one user id from another copies the number.
template <int Which> class TokenUserId
{
public:
    TokenUserId() = default;
    TokenUserId(const TokenUserId &) = delete;
    TokenUserId &operator=(const TokenUserId &other) { return *this = qint32(other); }

    inline operator qint32() const;
    inline TokenUserId &operator=(qint32 id);

private:
    // Where the number is kept: in the token's extras, or null while the token has none.
    inline qint32 *stored() const;
    // The TokenRareFields this member is part of.
    inline struct TokenRareFields &fields() const;
};

// The head of the whole extras.
PLEXARAN_EXPORT TokenExtrasHead &headOf(TokenExtras &extras);

// The fields of a token that take no room of their own beside its work case: one word in all.
// A base of Token, kept standard layout (no virtual functions, its data members all public) so that
// offsetof is defined for it and a user id can go from its own address to the work case word.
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

// This member's address less its offset in TokenRareFields: the struct's own address.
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
