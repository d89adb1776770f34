#pragma once

#include "platform/Error.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace korvale {

// The runtime's collection: items in insertion order, reached by 1-based position or by an
// optional key. Keys compare without letter case. A missing key or position and a duplicate
// key raise an Error with the runtime's number and text.
template <typename T> class KeyedCollection
{
public:
    struct Entry
    {
        QString key;
        T value;
    };

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Adds at the end, or before/after the 1-based position given.
    void Add(T value, const QString &key = {}, std::optional<int> before = {},
             std::optional<int> after = {})
    {
        if (!key.isEmpty() && Contains(key))
            throw Error(ErrorNumber::DuplicateKey);
        std::size_t at = m_items.size();
        if (before) {
            checkIndex(*before);
            at = std::size_t(*before - 1);
        } else if (after) {
            checkIndex(*after);
            at = std::size_t(*after);
        }
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), Entry{key, std::move(value)});
        if (at + 1 == m_items.size()) {
            if (!key.isEmpty())
                m_index.insert(fold(key), at);
        } else {
            reindex();
        }
    }

    bool Contains(const QString &key) const { return m_index.contains(fold(key)); }

    const T &Item(int index) const
    {
        checkIndex(index);
        return m_items[std::size_t(index - 1)].value;
    }
    T &Item(int index)
    {
        checkIndex(index);
        return m_items[std::size_t(index - 1)].value;
    }
    const T &Item(const QString &key) const { return m_items[position(key)].value; }
    T &Item(const QString &key) { return m_items[position(key)].value; }

    // The item under a key, or nullopt; never raises.
    std::optional<T> Find(const QString &key) const
    {
        if (!Contains(key))
            return std::nullopt;
        return m_items[position(key)].value;
    }

    // The key an item was added under (empty when it has none).
    const QString &KeyAt(int index) const
    {
        checkIndex(index);
        return m_items[std::size_t(index - 1)].key;
    }

    // 1-based position of the key, or 0 when absent.
    int IndexOf(const QString &key) const
    {
        if (!Contains(key))
            return 0;
        return int(position(key)) + 1;
    }

    void Remove(int index)
    {
        checkIndex(index);
        m_items.erase(m_items.begin() + (index - 1));
        reindex();
    }
    void Remove(const QString &key) { Remove(int(position(key)) + 1); }

    void Clear()
    {
        m_items.clear();
        m_index.clear();
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    // Keys are nearly always ASCII, whose case folding is A-Z to a-z: done here, as Unicode
    // case folding is a large part of a formula's look-ups. Other keys fold fully.
    static QString fold(const QString &key)
    {
        QString folded = key;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            if (c >= 0x80)
                return key.toCaseFolded();
            if (c >= u'A' && c <= u'Z')
                folded[i] = QChar(char16_t(c + (u'a' - u'A')));
        }
        return folded;
    }

    void checkIndex(int index) const
    {
        if (index < 1 || index > Count())
            throw Error(ErrorNumber::SubscriptOutOfRange);
    }

    void reindex()
    {
        m_index.clear();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].key.isEmpty())
                m_index.insert(fold(m_items[i].key), i);
    }

    std::size_t position(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        if (it != m_index.constEnd())
            return *it;
        throw Error(ErrorNumber::InvalidProcedureCall);
    }

    std::vector<Entry> m_items;
    QHash<QString, std::size_t> m_index; // folded key -> 0-based position
};

} // namespace korvale
