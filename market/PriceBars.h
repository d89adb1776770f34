#pragma once

#include "market/Price.h"

#include <QHash>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvale {

// The values of the bars that calculations read, one contiguous column per value, one
// element per bar, oldest first: what a calculator streams over instead of the bars.
struct PriceColumns
{
    std::vector<float> open, high, low, close;
    std::vector<double> volume;
    std::vector<std::uint8_t> excluded; // 1 for a bar without data of its own

    int Count() const { return int(close.size()); }
};

// The bars of a price series (its Prices collection): one contiguous vector in ascending
// date order, one bar per date, reached by 1-based position or found by date with a binary
// search. Bars' free-text tags are kept aside, by date, since almost no bar has one.
// A bar's date is changed by removing the bar and adding it again. The bars' values are also
// kept as columns, built when first read after a load or an edit.
class PriceBars
{
public:
    PriceBars() = default;
    // Takes bars already in ascending date order, each date once.
    explicit PriceBars(std::vector<Price> bars);

    int Count() const { return int(m_bars.size()); }
    bool IsEmpty() const { return m_bars.empty(); }
    const std::vector<Price> &Bars() const { return m_bars; }
    auto begin() const { return m_bars.begin(); }
    auto end() const { return m_bars.end(); }

    // The bar at a 1-based position; korvale::Error "Subscript out of range" outside. The
    // writable bar is taken as edited: columns read after it are built again.
    const Price &Item(int position) const;
    Price &Item(int position);
    // The values of the bars as columns, built once after each load or edit.
    const PriceColumns &Columns() const;
    // 1-based position of the bar of that date; 0 when there is none.
    int Index(const QDate &date) const;
    // 1-based position of the first bar dated on or after the date; Count() + 1 when none.
    int FirstOnOrAfter(const QDate &date) const;

    // Adds a bar at its date's place (at the end when it is the latest); korvale::Error
    // "This key is already associated with an element of this collection" when a bar of
    // that date is there.
    void Add(Price bar);
    // Puts bars dated before the first one in front, in their ascending order.
    void Prepend(std::vector<Price> earlier);
    void Remove(int position);
    // Removes the bar of that date; korvale::Error "Invalid procedure call or argument"
    // when there is none.
    void Remove(const QDate &date);

    QString Tag(int position) const;
    void SetTag(int position, const QString &tag);

private:
    void edited() { m_columns.reset(); }

    std::vector<Price> m_bars;
    // Shared by copies until either is edited.
    mutable std::shared_ptr<const PriceColumns> m_columns;
    QHash<qint64, QString> m_tags; // by the bar's day (Julian day number)
};

} // namespace korvale
