#pragma once

#include "core/ExplorerObject.h"
#include "fuzzy/FuzzyOperator.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

// The four fuzzy operators of the run, keyed "FuzzyAND", "FuzzyOR", "FuzzyNOT" and
// "FuzzyAVG" in that order. Made once, never stored.
class FuzzyOperators : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool Dirty READ Dirty)

public:
    using Operator = std::shared_ptr<FuzzyOperator>;

    FuzzyOperators();

    QString ImageKey() const override { return QStringLiteral("FuzzyOperator"); }
    QString Key() const override { return QStringLiteral("FuzzyOperators"); }
    QString Name() const override { return QStringLiteral("FuzzyOperators"); }
    QString Caption() const override { return QStringLiteral("Fuzzy Operators"); }
    QString Class() const override { return QStringLiteral("KRLA.FuzzyOperators.1"); }
    QString Description() const override
    {
        return QStringLiteral("Fuzzy logic operators use to combine fuzzy outputs.");
    }
    bool Dirty() const { return false; }

    // The operator at the 1-based position; a position out of range shows the error's
    // description (titled "FuzzyOperators") and gives nullptr.
    Operator Item(int position) const;
    // The operator under the key (without regard to letter case); nullptr, silently, when
    // none.
    Operator Item(const QString &key) const;
    int Count() const { return m_items.Count(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Operator> m_items;
};

} // namespace korvale
