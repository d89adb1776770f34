#pragma once

#include "core/PropertyItem.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/Forward.h"
#include "workflow/model/NodeRef.h"
#include "workflow/model/Object.h"
#include "workflow/model/TokenFields.h"
#include "workflow/model/TokenRef.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <limits>

namespace plxr {

// A token: one piece of work in a place, possibly of a work case. A workflow keeps every
// token it made (Workflow::Tokens), consumed ones included, so a token is small: what most
// tokens never use (a work case aside) lives apart and costs nothing until set, and the rest
// is packed in the smallest room that holds every value it can take: a number or a time out of
// that room moves apart too. Held by TokenRef.
class PLEXARAN_EXPORT Token final : public Object, public TokenRareFields, public TokenCount
{
public:
    // A new token, DateCreated now; its memory comes from the pool when one is given (a
    // workflow's), else from the general allocator.
    static TokenRef Create(TokenPool *pool = nullptr);
    // The same, created at the time given (as NowMSecs gives it).
    static TokenRef Create(TokenPool *pool, qint64 createdMSecs);
    // A token of its own, DateCreated now: one that no TokenRef ever holds.
    Token();
    explicit Token(qint64 createdMSecs);

    // Now, in UTC milliseconds from the kernel's coarse clock: a few milliseconds fine and
    // read without a system call or a hardware counter, since a firing stamps its tokens.
    static qint64 NowMSecs();
    ~Token() override;

    // Key in the workflow's and the holding place's Tokens: "Token" and a number. The key a
    // workflow gives is kept as its number and written out only when asked for: a firing makes
    // a token, and most are never looked up or shown by key.
    QString Key() const;
    void SetKey(const QString &key);
    // Keys the token as "Token" and the number (a positive number). A firing keys each token it
    // makes: a number of 32 bits for a token without extras is set here at once.
    void SetKeyNumber(qint64 number)
    {
        if (number > 0 && number <= std::numeric_limits<qint32>::max() && !WorkCase.extras())
            m_keyNumber = qint32(number);
        else
            setKeyNumber(number);
    }
    // The prefix of a numbered key, and the key of a number.
    static const QString &KeyPrefix();
    static QString NumberedKey(qint64 number) { return KeyPrefix() + QString::number(number); }
    // The number of a key set by SetKeyNumber, else 0.
    qint64 KeyNumber() const;
    // Whether the token has a key at all.
    bool HasKey() const { return m_keyNumber != 0 || hasKeyText(); }
    // Whether the token's key is the text, compared without letter case as keys are.
    bool HasKey(const QString &key) const;
    // Whether both tokens have the same key (compared so).
    bool HasSameKey(const Token &other) const;
    // The display name; the key while none is given.
    QString Name() const;
    void SetName(const QString &name);
    // First, beside the reference count, so that the two share a word of the token.
    qint32 RecId = 0;
    // The place that holds the token, or held it last.
    NodeRef<plxr::Place> Place;
    // The transition whose firing made the token; none for a token that starts a case.
    NodeRef<Transition> CreateTransition;
    NodeRef<Transition> ConsumeTransition;
    TokenStatusConstant Status = qzQueued;

    // Times in UTC, to a few milliseconds; DateConsumed is null until a transition consumes the
    // token. Kept as numbers: a firing stamps two of them.
    QDateTime DateCreated() const;
    void SetDateCreated(const QDateTime &date);
    QDateTime DateConsumed() const;
    void SetDateConsumed(const QDateTime &date);
    // A firing stamps each token it consumes: a time up to 32 bits of milliseconds after a
    // created time kept in the token is kept beside it here; the null time and any other go
    // through setConsumedApart.
    void SetDateConsumedMSecs(qint64 msecs)
    {
        qint64 after = 0;
        if (!(m_flags & CreatedApart) && !__builtin_sub_overflow(msecs, createdHere(), &after) &&
            after > NotConsumed && after <= std::numeric_limits<qint32>::max()) {
            m_consumedAfter = qint32(after);
            m_flags &= quint8(~ConsumedApart);
        } else {
            setConsumedApart(msecs);
        }
    }

    // Copied from a token that leaves for a sub-workflow to its start token, and from a
    // finished sub-workflow token to the tokens it produces.
    QString Tag() const;
    void SetTag(const QString &text);
    // Not used by the library; kept for the host.
    QString HiddenTag() const;
    void SetHiddenTag(const QString &text);
    QVariant NominalValue() const;
    void SetNominalValue(const QVariant &value);
    std::shared_ptr<QObject> Object() const;
    void SetObject(std::shared_ptr<QObject> object);

    QString Class() const override { return QStringLiteral("PLXR.Token.1"); }

    // The token's custom properties (the collection itself), or null when it has none.
    korvale::PropertyItemsPtr CustomProperties();
    void SetCustomProperties(korvale::PropertyItemsPtr properties);
    // Gives the token a new empty collection of custom properties, made when first asked for.
    void SetEmptyCustomProperties()
    {
        if (WorkCase.extras())
            SetCustomProperties(nullptr);
        m_flags |= EmptyCustomProperties;
    }

    // The custom properties as a variant (korvale::ItemsToVariant).
    QVariant GetProperties();
    // The custom properties become that collection (the same object). Returns an empty value.
    QVariant SetProperties(korvale::PropertyItemsPtr pcolProperties);
    // The first custom property whose name equals pstrPropName exactly takes the value; then,
    // matched or not, the token is dirty. A token without custom properties shows the
    // failure in a message box and stays as it was. Returns an empty value.
    QVariant SetProperty(const QString &pstrPropName, const QVariant &pvarValue);

    bool CaseEnabled() const { return m_flags & CaseEnabledFlag; }
    // A token that becomes case-enabled makes its place case-enabled (the object-not-set Error
    // without a place); False leaves the place as it is.
    void SetCaseEnabled(bool enabled);

private:
    TokenExtras &extras() { return Extras(); }
    const TokenExtras *extrasIfAny() const;
    void setKeyNumber(qint64 number);
    bool hasKeyText() const;
    qint64 created() const;
    // The created time kept in the token's own 48 bits (while not CreatedApart).
    qint64 createdHere() const { return qint64(m_createdHigh) << 32 | m_createdLow; }
    void setCreated(qint64 msecs);
    // Keeps the time in the token's own 48 bits; false for one out of their range.
    bool keepCreatedHere(qint64 msecs);
    qint64 consumed() const;
    // SetDateConsumedMSecs for null, or a time it cannot keep beside the created one.
    void setConsumedApart(qint64 msecs);

    static constexpr qint64 NoDate = std::numeric_limits<qint64>::min();
    enum Flag : quint8
    {
        CaseEnabledFlag = 1,
        EmptyCustomProperties = 2,
        // The memory came from a workflow's token pool.
        Pooled = 4,
        // The times kept in the extras: one out of the room here, or null.
        CreatedApart = 8,
        ConsumedApart = 16,
    };
    // DateCreated in milliseconds, in 48 bits: its low and its high part.
    quint32 m_createdLow = 0;
    qint16 m_createdHigh = 0;

public:
    // Set by SetProperty. Here, beside the flags, so that they share a word with the time.
    bool Dirty = false;

private:
    quint8 m_flags = 0;
    // The key's number: 0 for none (a key given as text and the name live in the extras), -1
    // for a number kept in the extras.
    qint32 m_keyNumber = 0;
    // DateConsumed less DateCreated, in milliseconds; NotConsumed while null.
    static constexpr qint32 NotConsumed = std::numeric_limits<qint32>::min();
    qint32 m_consumedAfter = NotConsumed;

    friend class TokenRef;
};

TokenRef::TokenRef(Token *token) : m_count(token)
{
    hold();
}

Token *TokenRef::get() const
{
    return static_cast<Token *>(m_count);
}

// A reference that is followed holds a token: converting the reference, unlike the pointer,
// needs no test for null.
Token *TokenRef::operator->() const
{
    return &**this;
}

Token &TokenRef::operator*() const
{
    return static_cast<Token &>(*m_count);
}

} // namespace plxr
