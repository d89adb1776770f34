#pragma once

#include "core/ExplorerObject.h"
#include "market/PriceSeries.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

// The price series of one view: the main series under "?" and one per overlay symbol.
class PSCollection : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Series = std::shared_ptr<PriceSeries>;

    // The view's main series; nothing until the view has been given a symbol.
    Series ChartSeries;
    QString Key() const override { return Name(); }

    QString ImageKey() const override { return QStringLiteral("PriceSeries"); }
    QString Name() const override { return QStringLiteral("PSCollection"); }
    QString Class() const override { return QStringLiteral("KRLA.PSCollection.1"); }
    QString Caption() const override { return QStringLiteral("Price Series"); }
    QString Description() const override
    {
        return QStringLiteral(
            "Collection containing the price series of the symbol in use and any overlays of "
            "the current view.");
    }

    // Adds the series under its Key; a series without a symbol is passed over, a key already
    // held is reported.
    void Add(const Series &series);
    // The series at a 1-based position or under a key; nullptr, silently, when there is none.
    Series Item(int position) const;
    Series Item(const QString &key) const;
    int Count() const { return m_items.Count(); }
    bool Contains(const QString &key) const { return m_items.Contains(key); }
    // Removes the series under the key; raises an Error when there is none.
    void Remove(const QString &key) { m_items.Remove(key); }
    // Empties the collection, releasing each series' bars first.
    void RemoveAllPriceSeries();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Series> m_items;
};

} // namespace korvale
