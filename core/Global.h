#pragma once

#include "platform/KeyedCollection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Generic helpers of both deliverables: unique names and keys for new objects, lookups in
// collections, small text operations. Names, keys and texts compare exactly unless a
// function says otherwise.
namespace korvale {

// base itself when no name begins with it; else base followed by one more than the largest
// number after it (a name equal to base counts as 0).
QString NewUniqueName(const QStringList &names, const QString &base);
// prefix followed by one more than the largest number after the prefix in the keys; raises
// a Type mismatch Error for a key whose rest is not a number.
QString NextKey(const QStringList &keys, const QString &prefix);

// The middle component of a dotted text: the bare class of "KRLA.View.1", the key of
// "FollowItem.AB"; a text whose rest after the first point is numeric stays whole.
QString GetKeyFromPath(const QString &path);
QString ReplaceDoubleQuotes(const QString &text);
QString ReplaceCharWithSpace(const QString &character, const QString &text);
// The file name without folder and extension ("C:\Data\Prices.csv" gives "Prices").
QString GetFileBaseName(const QString &path);
// "Jan" to "Dec" for 1 to 12, else empty.
QString MonthAbbreviation(int month);
// Every occurrence of find (compared without case) replaced; occurrences do not overlap.
QString ReplaceText(const QString &text, const QString &find, const QString &replacement);
// The CR LF delimited line that holds the 1-based position.
QString GetLineAt(const QString &text, int position);
// The number of display monitors.
int CountMonitors();

namespace detail {

// An entry of a keyed collection: its item and its key (stored, or read off the item).
template <typename T>
concept KeyedEntry = requires(const T &x)
{
    x.value;
    x.key;
}
|| requires(const T &x)
{
    x.value;
    x.key();
};

template <typename T> const auto &deref(const T &x)
{
    if constexpr (KeyedEntry<T>)
        return deref(x.value);
    else if constexpr (requires { *x; })
        return deref(*x);
    else
        return x;
}

template <typename T> QVariant member(const T &object, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if constexpr (std::is_base_of_v<QObject, T>)
        return object.property(name);
    else if (n == QLatin1String("Name")) {
        if constexpr (requires { object.Name(); })
            return object.Name();
        else if constexpr (requires { object.Name; })
            return object.Name;
    } else if (n == QLatin1String("Key")) {
        if constexpr (requires { object.Key(); })
            return object.Key();
        else if constexpr (requires { object.Key; })
            return object.Key;
    } else if (n == QLatin1String("RecId")) {
        if constexpr (requires { object.RecId; })
            return QVariant::fromValue(object.RecId);
    }
    return {};
}

template <typename Collection> QStringList members(const Collection &collection, const char *name)
{
    QStringList out;
    for (const auto &item : collection)
        out << member(deref(item), name).toString();
    return out;
}

} // namespace detail

// The same functions over any collection of objects with Name, Key or RecId.
template <typename Collection>
QString NewUniqueName(const Collection &collection, const QString &base)
{
    return NewUniqueName(detail::members(collection, "Name"), base);
}

template <typename Collection> QString NextKey(const Collection &collection, const QString &prefix)
{
    return NextKey(detail::members(collection, "Key"), prefix);
}

// 1-based position of the first item whose Key equals key; Count + 1 when none.
template <typename Collection> int IndexOfKey(const Collection &collection, const QString &key)
{
    const QStringList keys = detail::members(collection, "Key");
    const int i = int(keys.indexOf(key));
    return i < 0 ? int(keys.size()) + 1 : i + 1;
}

template <typename Collection> bool KeyExists(const Collection &collection, const QString &key)
{
    return detail::members(collection, "Key").contains(key);
}

namespace detail {
// The first item whose member equals the value, or a null item.
template <typename Collection, typename Value>
auto findItemBy(const Collection &collection, const char *name, const Value &value)
{
    using Item = std::decay_t<decltype(*std::begin(collection))>;
    for (const auto &item : collection)
        if (member(deref(item), name).template value<Value>() == value) {
            if constexpr (KeyedEntry<Item>)
                return item.value;
            else
                return item;
        }
    if constexpr (KeyedEntry<Item>)
        return decltype(std::declval<Item>().value){};
    else
        return Item{};
}
} // namespace detail

// The first item whose Name equals the name, or a null item.
template <typename Collection>
auto FindItemByName(const Collection &collection, const QString &name)
{
    return detail::findItemBy(collection, "Name", name);
}

// The first item whose RecId equals the id, or a null item.
template <typename Collection> auto FindItemByRecId(const Collection &collection, qint64 id)
{
    return detail::findItemBy(collection, "RecId", id);
}

} // namespace korvale
