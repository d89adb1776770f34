#include "portfolio/model/RecordList.h"

namespace korvale {

std::optional<qint64> KeyNumber(const QString &key, const QString &prefix)
{
    // A key as the program makes them, the prefix and up to 18 digits, is read directly: a
    // rescan of 100,000 keys then costs little.
    constexpr qsizetype MostDigits = 18;
    const qsizetype digits = key.size() - prefix.size();
    if (digits > 0 && digits <= MostDigits && key.startsWith(prefix)) {
        qint64 number = 0;
        bool plain = true;
        for (qsizetype i = prefix.size(); plain && i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            plain = c >= u'0' && c <= u'9';
            number = number * 10 + (c - u'0');
        }
        if (plain)
            return number;
    }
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
    // Keys that differ in their last digits ("Transaction1", "Transaction2", ...) give near
    // sums; mixed, they spread over the table instead of filling runs of neighbouring buckets.
    return ::qHash(quint64(h), seed);
}

} // namespace detail

} // namespace korvale
