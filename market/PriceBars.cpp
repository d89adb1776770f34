/*
 * Keeps a series' bars sorted by date, so that lookups, inserts and duplicate checks can all rest
 * on one binary search. Handing out a writable bar, adding or removing drops the cached columns,
 * and the next read of them builds a new set. Tags are keyed by day rather than position, so they
 * stay with their bars when inserts shift the positions.
 */
#include "market/PriceBars.h"

#include "platform/Check.h"
#include "platform/Error.h"

#include <algorithm>

namespace korvale {

namespace {

bool before(const Price &bar, const QDate &date)
{
    return bar.PeriodDate < date;
}

bool dateOrder(const Price &a, const Price &b)
{
    return a.PeriodDate < b.PeriodDate;
}

} // namespace

PriceBars::PriceBars(std::vector<Price> bars) : m_bars(std::move(bars))
{
    // Lookups by date halve the range: bars out of order are put in order.
    if (!KORVALE_CHECK(std::is_sorted(m_bars.begin(), m_bars.end(), dateOrder)))
        std::stable_sort(m_bars.begin(), m_bars.end(), dateOrder);
}

const Price &PriceBars::Item(int position) const
{
    if (position < 1 || position > Count())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    return m_bars[std::size_t(position - 1)];
}

Price &PriceBars::Item(int position)
{
    // The const overload checks the range, so a bad position throws before the columns are
    // dropped. Write through the reference before Columns() is next called: later writes would not
    // reach the columns built there.
    Price &bar = const_cast<Price &>(std::as_const(*this).Item(position));
    edited();
    return bar;
}

const PriceColumns &PriceBars::Columns() const
{
    if (m_columns)
        return *m_columns;
    auto columns = std::make_shared<PriceColumns>();
    const std::size_t n = m_bars.size();
    columns->open.resize(n);
    columns->high.resize(n);
    columns->low.resize(n);
    columns->close.resize(n);
    columns->volume.resize(n);
    columns->excluded.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Price &bar = m_bars[i];
        columns->open[i] = bar.OpenPrice;
        columns->high[i] = bar.HighPrice;
        columns->low[i] = bar.LowPrice;
        columns->close[i] = bar.ClosePrice;
        columns->volume[i] = bar.Volume;
        columns->excluded[i] = bar.Excluded() ? 1 : 0;
    }
    m_columns = std::move(columns);
    return *m_columns;
}

int PriceBars::FirstOnOrAfter(const QDate &date) const
{
    // The search gives a 0-based offset, made 1-based here: with bars on the 3rd, 5th and 8th, the
    // 6th gives 3 and the 9th gives 4.
    return int(std::lower_bound(m_bars.begin(), m_bars.end(), date, before) - m_bars.begin()) + 1;
}

int PriceBars::Index(const QDate &date) const
{
    const int position = FirstOnOrAfter(date);
    return position <= Count() && m_bars[std::size_t(position - 1)].PeriodDate == date ? position
                                                                                       : 0;
}

void PriceBars::Add(Price bar)
{
    // One search finds both a bar of the same date and the place to insert; a duplicate throws
    // before anything changes.
    const auto at = std::lower_bound(m_bars.begin(), m_bars.end(), bar.PeriodDate, before);
    if (at != m_bars.end() && at->PeriodDate == bar.PeriodDate)
        throw Error(ErrorNumber::DuplicateKey);
    m_bars.insert(at, std::move(bar));
    edited();
}

void PriceBars::Prepend(std::vector<Price> earlier)
{
    // Compared before the insert, while front() is still the old first bar. Only the dates at the
    // seam are looked at.
    const bool inOrder =
        earlier.empty() || m_bars.empty() || earlier.back().PeriodDate < m_bars.front().PeriodDate;
    m_bars.insert(m_bars.begin(), std::make_move_iterator(earlier.begin()),
                  std::make_move_iterator(earlier.end()));
    if (!KORVALE_CHECK(inOrder))
        std::stable_sort(m_bars.begin(), m_bars.end(), dateOrder);
    edited();
}

void PriceBars::Remove(int position)
{
    const QDate date = Item(position).PeriodDate;
    // Without this, a bar added later for the same day would take over the old tag.
    m_tags.remove(date.toJulianDay());
    m_bars.erase(m_bars.begin() + (position - 1));
    edited();
}

void PriceBars::Remove(const QDate &date)
{
    const int position = Index(date);
    if (position == 0)
        throw Error(ErrorNumber::InvalidProcedureCall);
    Remove(position);
}

QString PriceBars::Tag(int position) const
{
    return m_tags.value(Item(position).PeriodDate.toJulianDay());
}

void PriceBars::SetTag(int position, const QString &tag)
{
    const qint64 day = Item(position).PeriodDate.toJulianDay();
    // An empty tag is not stored, as Tag() gives an empty string for a day without an entry.
    if (tag.isEmpty())
        m_tags.remove(day);
    else
        m_tags.insert(day, tag);
}

} // namespace korvale
