#pragma once

#include "core/ExplorerObject.h"
#include "fuzzy/FuzzySet.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

// The fuzzy sets of one view, filed by name without regard to letter case.
class FuzzySets : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Set = std::shared_ptr<FuzzySet>;

    qint32 ViewId = 0;

    QString ImageKey() const override { return QStringLiteral("FuzzySet"); }
    QString Key() const override { return QStringLiteral("FuzzySets"); }
    QString Name() const override { return QStringLiteral("FuzzySets"); }
    QString Caption() const override { return QStringLiteral("Fuzzy Sets"); }
    QString Class() const override { return QStringLiteral("KRLA.FuzzySets.1"); }
    QString Description() const override
    {
        return QStringLiteral("Sets of fuzzy functions that are used to determine fuzzy "
                              "membership or to defuzzify memberships to a crisp output.");
    }

    // Files the set at the end under its name, or under a free variant of the name when the
    // name is taken ("X1": the set keeps its name). An unnamed set is named "FuzzySet", or
    // "FuzzySet" and the next free number, and filed under that name.
    void Add(const Set &set);
    // The set at the 1-based position or under the key; nullptr when there is none.
    Set Item(int position) const;
    Set Item(const QString &key) const;
    int Count() const { return m_items.Count(); }
    // Raises the collection's Error for a missing position or key.
    void Remove(int position) { m_items.Remove(position); }
    void Remove(const QString &key) { m_items.Remove(key); }
    // Empties the collection (the sets are not deleted).
    void Clear() { m_items.Clear(); }
    // 1-based position of the very set, or 0.
    int IndexOf(const FuzzySet *set) const;
    // True when a set's name equals the name exactly, or another set's name equals it in
    // other letter case: the name can't be given to `set`.
    bool NameInUse(const QString &name, const FuzzySet *set) const;

    // Adds the stored sets of ViewId in name order (the collection is not emptied first).
    void Read();
    // Saves every dirty set; a set that could not be saved stays dirty. False when any failed.
    bool Save();
    // The point where the collection is let go: it saves its dirty sets.
    void Release() { Save(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QString freeKey(const QString &base) const;

    KeyedCollection<Set> m_items;
};

} // namespace korvale
