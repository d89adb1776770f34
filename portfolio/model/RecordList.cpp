#include "portfolio/model/RecordList.h"

namespace korvale {

std::optional<qint64> KeyNumber(const QString &key, const QString &prefix)
{
    if (!key.startsWith(prefix, Qt::CaseInsensitive) || key.size() == prefix.size())
        return std::nullopt;
    bool ok = false;
    const qint64 number = QStringView(key).mid(prefix.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

namespace detail {

size_t qHash(const FoldedKey &key, size_t seed)
{
    // The hash of the case-folded text, folded one character at a time.
    size_t h = seed ^ size_t(key.Text.size());
    for (const QChar c : key.Text) {
        const char16_t u = c.unicode();
        const char16_t folded =
            u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded().unicode();
        h = h * 31 + folded;
    }
    return h;
}

} // namespace detail

} // namespace korvale
