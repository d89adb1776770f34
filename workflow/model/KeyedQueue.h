#pragma once

#include "platform/Error.h"
#include "workflow/model/HugePageAllocator.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace plxr {

// The runtime's keyed collection for the busy members of a net: tokens and the firing queue.
// An item is keyed by its own key as it stands when looked for (a Key member, or a token's
// Key() and the comparisons it offers, which spare writing a numbered key out), so adding one
// copies no key text. It keeps the contract of korvale::KeyedCollection otherwise (insertion
// order, 1-based positions, keys compared without letter case, the same errors for a duplicate
// key, a missing key and a bad position) but adds only at the end, removes at either end in
// constant time, and looks a key up among a few items without allocating. The items stand in
// one vector: the slots the oldest items leave are taken back once they are half of it. A
// collection that grows past a few items builds a key index on its first keyed look-up and keeps it
// from then on, so a workflow's millions of tokens cost no index until someone looks one up by key.
template <typename T> class KeyedQueue
{
public:
    struct Entry
    {
        T value;
        QString key() const { return keyOf(value); }
    };

    int Count() const { return int(size()); }
    bool IsEmpty() const { return m_slots.size() == m_head; }
    // Changes with every Add, Remove and Clear: a cache of something computed from the items
    // (the next free key) is still good while the revision is the one it was computed at.
    quint64 Revision() const { return m_revision; }

    // Adds at the end; a key already present raises the duplicate-key Error.
    void Add(T value)
    {
        if (!IsEmpty() && isKeyed(value) && findSameKey(value))
            throw korvale::Error(korvale::ErrorNumber::DuplicateKey);
        AddUnique(std::move(value));
    }

    // Adds at the end without looking for the key: for a key the caller knows to be new.
    void AddUnique(T value)
    {
        m_slots.emplace_back(std::move(value));
        if (m_index)
            indexLast();
        ++m_revision;
    }

    bool Contains(const QString &key) const { return find(key) != nullptr; }

    const T &Item(int index) const { return at(position(index)).value; }
    T &Item(int index) { return m_slots[m_head + position(index)].value; }
    const T &Item(const QString &key) const { return require(key)->value; }
    T &Item(const QString &key) { return const_cast<Entry *>(require(key))->value; }

    // The item under a key, or nullopt; never raises.
    std::optional<T> Find(const QString &key) const
    {
        if (const Entry *e = find(key))
            return e->value;
        return std::nullopt;
    }

    QString KeyAt(int index) const { return at(position(index)).key(); }

    // 1-based position of the item itself (compared by identity), or 0 when absent.
    template <typename Item> int PositionOf(const Item *item) const
    {
        for (std::size_t i = 0; i < size(); ++i)
            if (&*at(i).value == item)
                return int(i) + 1;
        return 0;
    }

    // 1-based position of the key, or 0 when absent.
    int IndexOf(const QString &key) const
    {
        const Entry *e = find(key);
        return e ? int(offsetOf(e)) + 1 : 0;
    }

    void Remove(int index) { erase(position(index)); }
    void Remove(const QString &key) { erase(offsetOf(require(key))); }
    // Removes what is stored under the item's key. A queue mostly gives up its oldest or newest
    // item: the item itself is looked for there first, which spares comparing keys.
    void RemoveItem(const T &value)
    {
        if (!IsEmpty() && at(0).value == value)
            erase(0);
        else if (!IsEmpty() && m_slots.back().value == value)
            erase(size() - 1);
        else
            erase(offsetOf(requireSameKey(value)));
    }

    // Gives up every item and keeps the storage: a host that clears a net's tokens after each
    // run fills the same memory in the next one instead of faulting in fresh pages.
    void Clear()
    {
        m_slots.clear();
        m_head = 0;
        m_index.reset();
        ++m_revision;
    }

    auto begin() const { return m_slots.begin() + std::ptrdiff_t(m_head); }
    auto end() const { return m_slots.end(); }
    auto begin() { return m_slots.begin() + std::ptrdiff_t(m_head); }
    auto end() { return m_slots.end(); }

private:
    // Up to this many items a key is found by comparing keys one by one.
    static constexpr std::size_t SmallCount = 16;

    // A key hashed and compared as the runtime compares keys: without letter case.
    struct FoldedKey
    {
        QString text;
        bool operator==(const FoldedKey &other) const { return sameKey(text, other.text); }
    };

    // Keys compare as QString::compare without case does. Keys of one collection mostly share
    // a kind word and differ in their number, so the comparison runs from the end; ASCII
    // letters are compared here directly, since a key lookup runs with every firing.
    static bool sameKey(const QString &a, const QString &b)
    {
        if (a.size() != b.size())
            return false;
        const QChar *x = a.constData();
        const QChar *y = b.constData();
        // A key stored as a copy of the one looked up shares its text.
        if (x == y)
            return true;
        for (qsizetype i = a.size() - 1; i >= 0; --i) {
            const char16_t c = x[i].unicode();
            const char16_t d = y[i].unicode();
            if (c == d)
                continue;
            if (c >= 0x80 || d >= 0x80)
                return a.compare(b, Qt::CaseInsensitive) == 0;
            const char16_t lower = c | 0x20;
            if (lower != (d | 0x20) || lower < u'a' || lower > u'z')
                return false;
        }
        return true;
    }

    friend size_t qHash(const FoldedKey &key, size_t seed) noexcept
    {
        size_t h = seed;
        const QString &s = key.text;
        for (qsizetype i = 0; i < s.size(); ++i) {
            char32_t c = s.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
                ++i;
            }
            h = h * 31 + QChar::toCaseFolded(c);
        }
        return h;
    }

    // An item's key and how it compares: a token answers itself, without writing a numbered
    // key out; another item offers its Key member.
    static QString keyOf(const T &item)
    {
        if constexpr (requires { item->Key(); })
            return item->Key();
        else
            return item->Key;
    }
    static bool isKeyed(const T &item)
    {
        if constexpr (requires { item->HasKey(); })
            return item->HasKey();
        else
            return !item->Key.isEmpty();
    }
    static bool hasKey(const T &item, const QString &key)
    {
        if constexpr (requires { item->HasKey(key); })
            return item->HasKey(key);
        else
            return sameKey(item->Key, key);
    }
    static bool sameKeyAs(const T &item, const T &other)
    {
        if constexpr (requires { item->HasSameKey(*other); })
            return item->HasSameKey(*other);
        else
            return isKeyed(item) && sameKey(item->Key, other->Key);
    }

    // The entry of the item that matches. Keys are unique, and a queue is mostly asked for its
    // oldest or its newest item: those two are tried first, then the index in a larger queue
    // (by the key's text), else every item. Out of line, like the other work on the index:
    // the adding and removing that a firing does stay a few steps.
    template <typename Match, typename KeyText>
    [[gnu::noinline]] const Entry *findBy(const Match &matches, const KeyText &keyText) const
    {
        if (IsEmpty())
            return nullptr;
        if (matches(at(0).value))
            return &at(0);
        if (matches(m_slots.back().value))
            return &m_slots.back();
        if (size() <= 2)
            return nullptr;
        if (!m_index && size() > SmallCount) {
            m_index = std::make_unique<QHash<FoldedKey, quint64>>();
            m_index->reserve(qsizetype(size()));
            m_dropped = 0;
            for (std::size_t i = 0; i < size(); ++i)
                if (isKeyed(at(i).value))
                    m_index->insert(FoldedKey{at(i).key()}, i);
        }
        if (m_index) {
            // The index is a cache: an item found under a key it no longer has makes it start
            // anew (one whose key changed to this key is found once that happened).
            const auto it = m_index->constFind(FoldedKey{keyText()});
            if (it == m_index->cend())
                return nullptr;
            if (const quint64 offset = it.value() - m_dropped;
                it.value() >= m_dropped && offset < size() && matches(at(offset).value))
                return &at(offset);
            m_index.reset();
            return findBy(matches, keyText);
        }
        for (const Entry &e : *this)
            if (matches(e.value))
                return &e;
        return nullptr;
    }

    const Entry *find(const QString &key) const
    {
        if (key.isEmpty())
            return nullptr;
        return findBy([&](const T &item) { return hasKey(item, key); }, [&] { return key; });
    }

    const Entry *findSameKey(const T &value) const
    {
        return findBy([&](const T &item) { return sameKeyAs(item, value); },
                      [&] { return keyOf(value); });
    }

    const Entry *requireSameKey(const T &value) const
    {
        if (const Entry *e = findSameKey(value))
            return e;
        throw korvale::Error(korvale::ErrorNumber::InvalidProcedureCall);
    }

    const Entry *require(const QString &key) const
    {
        if (const Entry *e = find(key))
            return e;
        throw korvale::Error(korvale::ErrorNumber::InvalidProcedureCall);
    }

    std::size_t position(int index) const
    {
        if (index < 1 || index > Count())
            throw korvale::Error(korvale::ErrorNumber::SubscriptOutOfRange);
        return std::size_t(index - 1);
    }

    std::size_t size() const { return m_slots.size() - m_head; }
    const Entry &at(std::size_t offset) const { return m_slots[m_head + offset]; }
    std::size_t offsetOf(const Entry *e) const { return std::size_t(e - &at(0)); }

    // The item added last joins the index under its key, if it has one.
    [[gnu::noinline]] void indexLast()
    {
        if (isKeyed(m_slots.back().value))
            m_index->insert(FoldedKey{m_slots.back().key()}, m_dropped + size() - 1);
    }

    // The index holds an item under the key it had when indexed. An item not found there under
    // its key now (unkeyed, or its Key changed since) may still be there under another: the
    // index starts anew rather than keep an entry that would point at nothing.
    [[gnu::noinline]] void unindex(std::size_t offset)
    {
        const auto it = m_index->constFind(FoldedKey{at(offset).key()});
        if (it != m_index->cend() && it.value() == m_dropped + offset)
            m_index->erase(it);
        else
            m_index.reset();
    }

    // A queue mostly gives up its oldest or its newest item: that takes no more than a few
    // steps, and its last item empties the vector and drops the index. The rarer work is done
    // out of line.
    void erase(std::size_t offset)
    {
        if (size() == 1) {
            m_slots.clear();
            m_head = 0;
            if (m_index)
                dropIndex();
        } else {
            if (m_index)
                unindex(offset);
            if (offset == 0) {
                m_slots[m_head] = Entry{};
                ++m_head;
                ++m_dropped;
                compactIfHalfDropped();
            } else if (offset + 1 == size()) {
                m_slots.pop_back();
                compactIfHalfDropped();
            } else {
                eraseInside(offset);
            }
        }
        ++m_revision;
    }

    [[gnu::noinline]] void dropIndex() { m_index.reset(); }

    // The items behind move up a place: the index counts them where they were.
    [[gnu::noinline]] void eraseInside(std::size_t offset)
    {
        m_slots.erase(m_slots.begin() + std::ptrdiff_t(m_head + offset));
        m_index.reset();
        compactIfHalfDropped();
    }

    void compactIfHalfDropped()
    {
        if (m_head >= 32 && m_head * 2 >= m_slots.size())
            compact();
    }
    [[gnu::noinline]] void compact()
    {
        m_slots.erase(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(m_head));
        m_head = 0;
    }

    // The items are m_slots from m_head on, oldest first; the index knows an item by its
    // offset plus the number of items given up at the front since the index was built.
    std::vector<Entry, HugePageAllocator<Entry>> m_slots;
    std::size_t m_head = 0;
    mutable quint64 m_dropped = 0;
    mutable std::unique_ptr<QHash<FoldedKey, quint64>> m_index;
    quint64 m_revision = 0;
};

} // namespace plxr
