#include "market/PriceSeries.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/PriceRowReader.h"
#include "market/View.h"

// The weekly and monthly loaders: the stored rows of a symbol from a start date on, with its
// newest quote, folded into one bar per calendar week (Sunday to Saturday) or month.
namespace korvale {

// How the periods of a weekly or monthly load lie: period k (0 to Count) from Start(k) to
// End(k).
struct PeriodLayout
{
    QDate First; // the first period's first day
    int Count = 0;
    bool Monthly = false;

    QDate Start(int k) const { return Monthly ? First.addMonths(k) : First.addDays(7 * qint64(k)); }
    QDate End(int k) const { return Monthly ? Start(k + 1).addDays(-1) : Start(k).addDays(6); }
    // A period before the data: for a week, the whole week lies before the first row; for a
    // month, its first day does.
    bool Excluded(const QDate &start, const QDate &firstRow) const
    {
        return Monthly ? start < firstRow : start.addDays(7) < firstRow;
    }
};

namespace {

PeriodLayout weeks(const QDate &today, int studyPeriods)
{
    const QDate back = today.addDays(-7 * qint64(studyPeriods));
    const QDate sunday = back.addDays(-(back.dayOfWeek() % 7));
    return {sunday, int(sunday.daysTo(today) / 7), false};
}

PeriodLayout months(const QDate &today, int studyPeriods)
{
    const QDate back = today.addMonths(-studyPeriods);
    const QDate first(back.year(), back.month(), 1);
    return {first, (today.year() - first.year()) * 12 + today.month() - first.month(), true};
}

// The bar being built from the rows of one period.
struct RunningBar
{
    Price bar;
    bool hasRows = false; // rows were folded in since the last bar was made

    void Fold(const PriceRow &row, bool firstOfPass)
    {
        bar.Volume += row.Volume;
        bar.AdjustedClose = row.AdjustedClose;
        bar.ActualClose = row.ClosePrice;
        const float factor = float(double(bar.AdjustedClose) / bar.ActualClose);
        bar.HighPrice = std::max(bar.HighPrice, factor * row.HighPrice);
        const float low = factor * row.LowPrice;
        if (firstOfPass || low < bar.LowPrice)
            bar.LowPrice = low;
        bar.ClosePrice = factor * row.ClosePrice;
    }
};

} // namespace

std::shared_ptr<PriceBars> PriceSeries::LoadWeeklyPrices()
{
    return loadPeriodPrices(weeks(Host().Today(), CurrentViewSettings().StudyPeriods));
}

std::shared_ptr<PriceBars> PriceSeries::LoadMonthlyPrices()
{
    return loadPeriodPrices(months(Host().Today(), CurrentViewSettings().StudyPeriods));
}

std::shared_ptr<PriceBars> PriceSeries::loadPeriodPrices(const PeriodLayout &layout)
{
    // The quote joins when it is dated after the newest stored row, so that no day counts
    // twice; it stands at its own prices (its close as the adjusted close).
    PriceRowReader reader(m_symbol, false);
    std::vector<PriceRow> rows;
    if (!reader.ReadAll(
            *G().MainConnection,
            QStringLiteral(
                "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                "\"ClosePrice\", \"Volume\", "
                "\"AdjustedClose\" FROM \"Price\" WHERE \"Date\" >= ? AND \"Symbol\" = ? "
                "UNION ALL SELECT DISTINCT \"Date\", \"OpenPrice\", \"HighPrice\", "
                "\"LowPrice\", \"ClosePrice\", \"Volume\", "
                "\"ClosePrice\" FROM \"IntradayPrice\" WHERE \"Symbol\" = ? AND \"Date\" > "
                "COALESCE((SELECT MAX(\"Date\") FROM \"Price\" WHERE \"Symbol\" = ?), '') "
                "ORDER BY \"Date\""),
            {layout.First.toString(Qt::ISODate), m_symbol, m_symbol, m_symbol}, rows))
        return nullptr;
    reader.ReportSkipped();
    // A row without an open has no data to add.
    std::erase_if(rows, [](const PriceRow &row) { return !row.HasOpen; });
    if (rows.empty())
        return nullptr;

    const QDate firstRow = rows.front().Date;
    std::vector<Price> bars;
    RunningBar running;
    int passes = 0;
    std::size_t r = 0;
    for (int k = 0; k <= layout.Count; ++k) {
        const QDate start = layout.Start(k), end = layout.End(k);
        for (;;) {
            const bool rowsLeft = r < rows.size();
            // A bar is due once the rows move past the period, or when they ran out while a
            // bar was being built.
            const bool due = rowsLeft ? rows[r].Date > end : running.hasRows;
            if (due && passes != 0) {
                Price bar = std::move(running.bar);
                bar.Index = passes;
                bar.Symbol = m_symbol;
                bar.PeriodDate = start;
                bar.PeriodEndDate = end;
                bar.SetExcluded(layout.Excluded(start, firstRow));
                bars.push_back(std::move(bar));
                running = RunningBar();
                break;
            }
            if (!rowsLeft)
                break;
            // A pass opens the bar with the current row's open, even when that row belongs
            // to a later period (the periods before the data then carry it).
            const PriceRow &opening = rows[r];
            running.bar.OpenPrice =
                float(double(opening.OpenPrice) * opening.AdjustedClose / opening.ClosePrice);
            for (bool firstOfPass = true; r < rows.size() && rows[r].Date <= end;
                 firstOfPass = false) {
                running.Fold(rows[r], firstOfPass);
                running.hasRows = true;
                ++r;
            }
            ++passes;
        }
    }
    return std::make_shared<PriceBars>(std::move(bars));
}

} // namespace korvale
