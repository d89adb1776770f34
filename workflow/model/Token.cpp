/*
 * Keeps a token small: common data stays in the object, rare data goes to a separately allocated
 * TokenExtras. One word refers either to the work case or, marked with ExtrasBit, to the extras,
 * which then carry the case pointer. Reads look through extrasIfAny and, apart from the custom
 * properties, make no extras; writes make them when there is something to keep. Key numbers and
 * times follow the same split, with -1 or a flag telling that the value lies apart. A token also
 * counts itself on its work case, and its memory comes from a pool or the heap.
 */
#include "workflow/model/Token.h"

#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/TokenPool.h"
#include "workflow/model/WorkCase.h"

#include <ctime>

namespace plxr {

// What a token keeps apart: fields most tokens never set, and a number or a time out of the
// room the token has for it.
struct TokenExtras : TokenExtrasHead
{
    QString keyText;
    // This number and the two times below count only while the token says so (m_keyNumber at -1,
    // CreatedApart, ConsumedApart); otherwise they may be left over from earlier values.
    qint64 keyNumber = 0;
    qint64 created = 0;
    qint64 consumed = 0;
    QString name;
    QString tag;
    QString hiddenTag;
    QVariant nominalValue;
    std::shared_ptr<QObject> object;
    korvale::PropertyItemsPtr customProperties;
};

// A workflow keeps every token it made: seven words each, beside the word that holds it.
static_assert(sizeof(Token) == 56);

TokenExtrasHead &headOf(TokenExtras &extras)
{
    return extras;
}

namespace {

QDateTime fromNumber(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// The range of a time kept in 48 bits.
constexpr qint64 Bits48 = qint64(1) << 47;

} // namespace

void WorkCaseRef::hold(plxr::WorkCase *workCase, const std::shared_ptr<plxr::WorkCase> &owner)
{
    // The first token to hold a case stores a shared pointer to the case inside the case itself,
    // which keeps it alive; later tokens only raise the count, so each needs just a plain pointer.
    if (workCase->m_tokenHolds.count++ == 0)
        workCase->m_tokenHolds.self = owner;
}

void WorkCaseRef::let(plxr::WorkCase *workCase)
{
    if (--workCase->m_tokenHolds.count == 0) {
        // The case may go with its own hold: that leaves the case before it goes.
        const std::shared_ptr<plxr::WorkCase> last = std::move(workCase->m_tokenHolds.self);
    }
}

void WorkCaseRef::release()
{
    *this = nullptr;
    // The case is let go first because its pointer lies in the extras when there are any. The
    // delete needs the full type so that the texts and pointers in it are destroyed too.
    delete static_cast<TokenExtras *>(extras());
}

void WorkCaseRef::assign(const std::shared_ptr<plxr::WorkCase> &workCase)
{
    plxr::WorkCase *old = get();
    // The new case is held before the old one is let go: assigning the same case again takes its
    // count from 1 to 2 and back, not through 0. The old one goes last, when this reference
    // already names the new case.
    if (workCase)
        hold(workCase.get(), workCase);
    if (TokenExtrasHead *head = extras())
        head->workCase = workCase.get();
    else
        m_word = reinterpret_cast<std::uintptr_t>(workCase.get());
    if (old)
        let(old);
}

WorkCaseRef::operator std::shared_ptr<plxr::WorkCase>() const
{
    const plxr::WorkCase *workCase = get();
    return workCase ? workCase->m_tokenHolds.self : nullptr;
}

void WorkCaseRef::setExtras(TokenExtrasHead *head)
{
    // The case pointer moves from the word to the head before the word is overwritten, and the
    // count stays as it is. Extras calls this only when there are none yet, as former extras would
    // not be freed here.
    head->workCase = get();
    m_word = reinterpret_cast<std::uintptr_t>(head) | ExtrasBit;
}

TokenExtras &TokenRareFields::Extras()
{
    if (TokenExtrasHead *head = WorkCase.extras())
        return static_cast<TokenExtras &>(*head);
    auto *made = new TokenExtras;
    WorkCase.setExtras(made);
    return *made;
}

qint64 Token::NowMSecs()
{
    timespec now{};
    // The coarse clock is cheap to read but advances only with the kernel's tick, so tokens made
    // in quick succession can carry the same time.
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

Token::Token() : Token(NowMSecs()) {}

// A new token has no consumed time to keep in step with the created one.
Token::Token(qint64 createdMSecs)
{
    if (!keepCreatedHere(createdMSecs))
        setCreated(createdMSecs);
}

Token::~Token() = default;

TokenRef Token::Create(TokenPool *pool)
{
    return Create(pool, NowMSecs());
}

TokenRef Token::Create(TokenPool *pool, qint64 createdMSecs)
{
    if (!pool)
        return new Token(createdMSecs);
    Token *token = new (pool->Allocate()) Token(createdMSecs);
    // Records where the memory came from, which TokenRef::release needs to give it back the same
    // way.
    token->m_flags |= Pooled;
    return token;
}

void TokenRef::release(TokenCount *count)
{
    Token *token = static_cast<Token *>(count);
    if (!(token->m_flags & Token::Pooled)) {
        delete token;
        return;
    }
    // Memory from the pool was not obtained by new, so the destructor is run by hand and the block
    // then returned.
    token->~Token();
    TokenPool::Deallocate(token);
}

const TokenExtras *Token::extrasIfAny() const
{
    return static_cast<const TokenExtras *>(WorkCase.extras());
}

const QString &Token::KeyPrefix()
{
    static const QString prefix = QStringLiteral("Token");
    return prefix;
}

qint64 Token::KeyNumber() const
{
    // -1 sends the read to the extras; 0 means that the token has no numbered key.
    return m_keyNumber >= 0 ? m_keyNumber : extrasIfAny()->keyNumber;
}

void Token::setKeyNumber(qint64 number)
{
    if (number <= 0) {
        m_keyNumber = 0;
    } else if (number <= std::numeric_limits<qint32>::max()) {
        m_keyNumber = qint32(number);
    } else {
        m_keyNumber = -1;
        extras().keyNumber = number;
    }
    // A token has either a numbered key or a text key, so an old text is dropped here, as SetKey
    // drops the number.
    if (const TokenExtras *kept = extrasIfAny(); kept && !kept->keyText.isEmpty())
        extras().keyText.clear();
}

QString Token::Key() const
{
    if (m_keyNumber != 0)
        return NumberedKey(KeyNumber());
    const TokenExtras *kept = extrasIfAny();
    return kept ? kept->keyText : QString();
}

void Token::SetKey(const QString &key)
{
    m_keyNumber = 0;
    // An empty key needs no extras made for it, but where they exist it must be written to erase
    // the former text.
    if (!key.isEmpty() || extrasIfAny())
        extras().keyText = key;
}

// A numbered key is the prefix in any letter case and the number's digits, as QString::number
// writes them (no sign, no leading zero): read without writing the key out.
bool Token::HasKey(const QString &key) const
{
    if (m_keyNumber == 0)
        return !key.isEmpty() && hasKeyText() &&
               extrasIfAny()->keyText.compare(key, Qt::CaseInsensitive) == 0;
    const qsizetype prefix = KeyPrefix().size();
    // With the five letters of the prefix, a key has 6 to 24 characters: "token42" goes on to be
    // read as 42, while "Token" and "Token042" are refused here.
    if (key.size() <= prefix || key.size() > prefix + 19 ||
        QStringView(key).left(prefix).compare(KeyPrefix(), Qt::CaseInsensitive) != 0 ||
        key.at(prefix) == QLatin1Char('0'))
        return false;
    // Nineteen digits fit in an unsigned 64-bit number.
    quint64 number = 0;
    for (qsizetype i = prefix; i < key.size(); ++i) {
        const char16_t digit = key.at(i).unicode();
        if (digit < u'0' || digit > u'9')
            return false;
        number = number * 10 + (digit - u'0');
    }
    return number == quint64(KeyNumber());
}

bool Token::HasSameKey(const Token &other) const
{
    if (m_keyNumber != 0 && other.m_keyNumber != 0)
        return KeyNumber() == other.KeyNumber();
    // With a text key on either side the key is compared as text, so a text "token7" matches the
    // number 7. Two tokens without a key do not match, since HasKey refuses an empty one.
    return other.HasKey(Key());
}

QString Token::Name() const
{
    const TokenExtras *kept = extrasIfAny();
    return kept && !kept->name.isEmpty() ? kept->name : Key();
}

void Token::SetName(const QString &name)
{
    if (!name.isEmpty() || extrasIfAny())
        extras().name = name;
}

bool Token::hasKeyText() const
{
    const TokenExtras *kept = extrasIfAny();
    return kept && !kept->keyText.isEmpty();
}

qint64 Token::created() const
{
    if (m_flags & CreatedApart)
        return extrasIfAny()->created;
    return createdHere();
}

bool Token::keepCreatedHere(qint64 msecs)
{
    // The time must fit a signed 48-bit number, kept as 32 low bits and 16 high ones: 5000000000
    // splits into high 1 and low 705032704.
    if (msecs < -Bits48 || msecs >= Bits48)
        return false;
    m_createdLow = quint32(msecs);
    m_createdHigh = qint16(msecs >> 32);
    m_flags &= quint8(~CreatedApart);
    return true;
}

// A time in the 48 bits stays here; another, and the null time, go to the extras. DateConsumed
// is kept as the time after DateCreated: it is set anew.
void Token::setCreated(qint64 msecs)
{
    // Read before the created time changes, since it may be stored as a distance from it: created
    // 1000 and consumed 1500 keep 500, which would read as 1700 once created became 1200.
    const qint64 wasConsumed = consumed();
    if (!keepCreatedHere(msecs)) {
        extras().created = msecs;
        m_flags |= CreatedApart;
    }
    SetDateConsumedMSecs(wasConsumed);
}

qint64 Token::consumed() const
{
    if (m_flags & ConsumedApart)
        return extrasIfAny()->consumed;
    return m_consumedAfter == NotConsumed ? NoDate : created() + m_consumedAfter;
}

void Token::setConsumedApart(qint64 msecs)
{
    // Without a date both marks are reset, so that consumed() finds neither a distance nor a time
    // in the extras.
    if (msecs == NoDate) {
        m_consumedAfter = NotConsumed;
        m_flags &= quint8(~ConsumedApart);
    } else {
        extras().consumed = msecs;
        m_flags |= ConsumedApart;
    }
}

QDateTime Token::DateCreated() const
{
    const qint64 msecs = created();
    return msecs == NoDate ? QDateTime() : fromNumber(msecs);
}

void Token::SetDateCreated(const QDateTime &date)
{
    setCreated(date.isValid() ? date.toMSecsSinceEpoch() : NoDate);
}

QDateTime Token::DateConsumed() const
{
    const qint64 msecs = consumed();
    return msecs == NoDate ? QDateTime() : fromNumber(msecs);
}

void Token::SetDateConsumed(const QDateTime &date)
{
    SetDateConsumedMSecs(date.isValid() ? date.toMSecsSinceEpoch() : NoDate);
}

QString Token::Tag() const
{
    return extrasIfAny() ? extrasIfAny()->tag : QString();
}

void Token::SetTag(const QString &text)
{
    if (!text.isEmpty() || extrasIfAny())
        extras().tag = text;
}

QString Token::HiddenTag() const
{
    return extrasIfAny() ? extrasIfAny()->hiddenTag : QString();
}

void Token::SetHiddenTag(const QString &text)
{
    extras().hiddenTag = text;
}

QVariant Token::NominalValue() const
{
    return extrasIfAny() ? extrasIfAny()->nominalValue : QVariant();
}

void Token::SetNominalValue(const QVariant &value)
{
    extras().nominalValue = value;
}

std::shared_ptr<QObject> Token::Object() const
{
    return extrasIfAny() ? extrasIfAny()->object : nullptr;
}

void Token::SetObject(std::shared_ptr<QObject> object)
{
    extras().object = std::move(object);
}

korvale::PropertyItemsPtr Token::CustomProperties()
{
    if (m_flags & EmptyCustomProperties) {
        // The flag stands for an empty collection not made yet: the first read makes it, and later
        // reads return that same one.
        m_flags &= quint8(~EmptyCustomProperties);
        extras().customProperties = std::make_shared<korvale::PropertyItems>();
    }
    return extrasIfAny() ? extrasIfAny()->customProperties : nullptr;
}

void Token::SetCustomProperties(korvale::PropertyItemsPtr properties)
{
    // Left set, the flag would make the next read replace the given collection with an empty one.
    m_flags &= quint8(~EmptyCustomProperties);
    if (properties || extrasIfAny())
        extras().customProperties = std::move(properties);
}

QVariant Token::GetProperties()
{
    return korvale::ItemsToVariant(CustomProperties());
}

QVariant Token::SetProperties(korvale::PropertyItemsPtr pcolProperties)
{
    SetCustomProperties(std::move(pcolProperties));
    return {};
}

QVariant Token::SetProperty(const QString &pstrPropName, const QVariant &pvarValue)
{
    // This read makes a collection that was only flagged as empty, so the message is left for a
    // token whose collection is null; Dirty then stays as it was.
    const korvale::PropertyItemsPtr properties = CustomProperties();
    if (!properties) {
        ShowMessage(ObjectNotSetError().Description);
        return {};
    }
    // Names are compared with their letter case, and only the first match takes the value. The
    // item is changed in place, so whoever shares the collection sees it.
    for (const auto &entry : *properties)
        if (entry.value->Name == pstrPropName) {
            entry.value->Value = pvarValue;
            break;
        }
    Dirty = true;
    return {};
}

} // namespace plxr
