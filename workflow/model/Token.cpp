#include "workflow/model/Token.h"

#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/TokenPool.h"

#include <ctime>

namespace plxr {

struct Token::Extras
{
    QString keyText;
    QString name;
    QString tag;
    QString hiddenTag;
    QVariant nominalValue;
    std::shared_ptr<QObject> object;
    korvale::PropertyItemsPtr customProperties;
};

namespace {

QDateTime fromNumber(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

qint64 Token::NowMSecs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

Token::Token() : Token(NowMSecs()) {}

Token::Token(qint64 createdMSecs) : m_created(createdMSecs) {}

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
    token->m_pooled = true;
    return token;
}

void TokenRef::release(TokenCount *count)
{
    Token *token = static_cast<Token *>(count);
    if (!token->m_pooled) {
        delete token;
        return;
    }
    token->~Token();
    TokenPool::Deallocate(token);
}

const QString &Token::KeyPrefix()
{
    static const QString prefix = QStringLiteral("Token");
    return prefix;
}

QString Token::Key() const
{
    if (m_keyNumber > 0)
        return NumberedKey(m_keyNumber);
    return m_extras ? m_extras->keyText : QString();
}

void Token::SetKey(const QString &key)
{
    m_keyNumber = 0;
    if (!key.isEmpty() || m_extras)
        extras().keyText = key;
}

void Token::clearKeyText()
{
    m_extras->keyText.clear();
}

// A numbered key is the prefix in any letter case and the number's digits, as QString::number
// writes them (no sign, no leading zero): read without writing the key out.
bool Token::HasKey(const QString &key) const
{
    if (m_keyNumber <= 0)
        return !key.isEmpty() && hasKeyText() &&
               m_extras->keyText.compare(key, Qt::CaseInsensitive) == 0;
    const qsizetype prefix = KeyPrefix().size();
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
    return number == quint64(m_keyNumber);
}

bool Token::HasSameKey(const Token &other) const
{
    if (m_keyNumber > 0 && other.m_keyNumber > 0)
        return m_keyNumber == other.m_keyNumber;
    return other.HasKey(Key());
}

QString Token::Name() const
{
    return m_extras && !m_extras->name.isEmpty() ? m_extras->name : Key();
}

void Token::SetName(const QString &name)
{
    if (!name.isEmpty() || m_extras)
        extras().name = name;
}

bool Token::hasKeyText() const
{
    return m_extras && !m_extras->keyText.isEmpty();
}

Token::Extras &Token::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

QDateTime Token::DateCreated() const
{
    return m_created == NoDate ? QDateTime() : fromNumber(m_created);
}

void Token::SetDateCreated(const QDateTime &date)
{
    m_created = date.isValid() ? date.toMSecsSinceEpoch() : NoDate;
}

QDateTime Token::DateConsumed() const
{
    return m_consumed == NoDate ? QDateTime() : fromNumber(m_consumed);
}

void Token::SetDateConsumed(const QDateTime &date)
{
    m_consumed = date.isValid() ? date.toMSecsSinceEpoch() : NoDate;
}

QString Token::Tag() const
{
    return m_extras ? m_extras->tag : QString();
}

void Token::SetTag(const QString &text)
{
    if (!text.isEmpty() || m_extras)
        extras().tag = text;
}

QString Token::HiddenTag() const
{
    return m_extras ? m_extras->hiddenTag : QString();
}

void Token::SetHiddenTag(const QString &text)
{
    extras().hiddenTag = text;
}

QVariant Token::NominalValue() const
{
    return m_extras ? m_extras->nominalValue : QVariant();
}

void Token::SetNominalValue(const QVariant &value)
{
    extras().nominalValue = value;
}

std::shared_ptr<QObject> Token::Object() const
{
    return m_extras ? m_extras->object : nullptr;
}

void Token::SetObject(std::shared_ptr<QObject> object)
{
    extras().object = std::move(object);
}

korvale::PropertyItemsPtr Token::CustomProperties()
{
    if (m_emptyCustomProperties) {
        m_emptyCustomProperties = false;
        extras().customProperties = std::make_shared<korvale::PropertyItems>();
    }
    return m_extras ? m_extras->customProperties : nullptr;
}

void Token::SetCustomProperties(korvale::PropertyItemsPtr properties)
{
    m_emptyCustomProperties = false;
    if (properties || m_extras)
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
    const korvale::PropertyItemsPtr properties = CustomProperties();
    if (!properties) {
        ShowMessage(ObjectNotSetError().Description);
        return {};
    }
    for (const auto &entry : *properties)
        if (entry.value->Name == pstrPropName) {
            entry.value->Value = pvarValue;
            break;
        }
    Dirty = true;
    return {};
}

void Token::SetCaseEnabled(bool enabled)
{
    m_caseEnabled = enabled;
    if (!enabled)
        return;
    Require(Place).SetCaseEnabled(true);
}

} // namespace plxr
