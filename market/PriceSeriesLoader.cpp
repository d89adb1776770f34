#include "market/PriceSeries.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SqliteStatement.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "market/FollowedSymbols.h"
#include "market/MarketHost.h"
#include "market/PriceRowReader.h"
#include "market/Symbol.h"

#include <algorithm>

// The daily loader: a symbol's stored rows, adjusted, padded to the study length, aligned to
// the chart symbol's dates for overlays, and completed with today's quote.
namespace korvale {

namespace {

constexpr auto priceColumns =
    "\"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", \"Volume\", "
    "\"AdjustedClose\", \"Attributes\"";

// The statement of a daily load and its values. With a study length the main series reads
// its newest rows first (the symbol-and-date key serves that directly) and the caller turns
// them round.
struct DailyQuery
{
    QString sql;
    SqlParams params;
    bool newestFirst = false;
};

DailyQuery mainSeriesQuery(const QString &symbol, qint32 studyPeriods, const QDate &firstDate)
{
    DailyQuery q{QStringLiteral("SELECT %1 FROM \"Price\" WHERE \"Symbol\" = ?")
                     .arg(QLatin1String(priceColumns)),
                 {symbol},
                 studyPeriods > 0};
    if (firstDate.isValid()) {
        q.sql += QStringLiteral(" AND \"Date\" >= ?");
        q.params << firstDate.toString(Qt::ISODate);
    }
    q.sql += QStringLiteral(" ORDER BY \"Date\"");
    if (q.newestFirst) {
        q.sql += QStringLiteral(" DESC LIMIT ?");
        q.params << studyPeriods;
    }
    return q;
}

// The chart symbol's dates another symbol's rows are taken on, oldest first: its newest
// `studyPeriods` (all when 0). An overlay keeps its rows on these dates only: its rows are
// read by its own range of the symbol-and-date key and matched here in one pass, where a
// join in the database would probe the key once a row.
std::vector<QDate> chartDates(const QString &chartSymbol, qint32 studyPeriods)
{
    QString sql = QStringLiteral("SELECT \"Date\" FROM \"Price\" WHERE \"Symbol\" = ? ORDER BY "
                                 "\"Date\"");
    SqlParams params{chartSymbol};
    if (studyPeriods > 0) {
        sql += QStringLiteral(" DESC LIMIT ?");
        params << studyPeriods;
    }
    std::vector<QDate> dates;
    auto keep = [&dates](const QString &text) {
        if (const QDate day = ParseIsoDate(text); day.isValid())
            dates.push_back(day);
    };
    // SQLite's own interface where it can; Qt's road otherwise, which also reports a failure.
    DBConnection &db = *G().MainConnection;
    SqliteStatement statement(db, sql, params);
    SqliteStatement::Step step = SqliteStatement::Step::Failed;
    if (statement.Ready()) {
        const int date = statement.ColumnIndex(QStringLiteral("Date"));
        while ((step = statement.Next()) == SqliteStatement::Step::Row)
            keep(statement.Text(date));
    }
    if (step == SqliteStatement::Step::Failed) {
        dates.clear();
        if (auto query = db.GetRecordset(sql, params)) {
            const StoredRow row(*query);
            while (query->next())
                keep(row[QStringLiteral("Date")].toString());
        }
    }
    if (studyPeriods > 0)
        std::reverse(dates.begin(), dates.end());
    return dates;
}

} // namespace

std::shared_ptr<PriceBars> PriceSeries::LoadDailyPrices()
{
    // An overlay takes the chart symbol's dates from the first date on.
    const bool overlay = Key != QLatin1String("?");
    std::vector<QDate> dates;
    QDate from = m_firstDate;
    if (overlay) {
        dates = chartDates(Host().ChartSymbol(), StudyPeriods);
        if (dates.empty())
            return nullptr;
        if (!from.isValid() || from < dates.front())
            from = dates.front();
    }
    const DailyQuery q = mainSeriesQuery(m_symbol, overlay ? 0 : StudyPeriods, from);
    PriceRowReader reader(m_symbol, true);
    std::vector<PriceRow> rows;
    // An overlay passes over the days the chart symbol has no row of.
    const auto onChart = [&dates](const QDate &day) {
        return std::binary_search(dates.cbegin(), dates.cend(), day);
    };
    if (!reader.ReadAll(*G().MainConnection, q.sql, q.params, rows,
                        overlay ? PriceRowReader::DayFilter(onChart) : nullptr))
        return nullptr;
    reader.ReportSkipped();
    if (rows.empty())
        return nullptr;
    if (q.newestFirst)
        std::reverse(rows.begin(), rows.end());

    std::vector<Price> bars;
    bars.reserve(rows.size() + 1);
    int counter = 0;
    for (const PriceRow &row : rows) {
        // A row without data of its own repeats the bar before it (all zero when first).
        Price bar = row.HasOpen || bars.empty() ? Price() : bars.back();
        bar.Index = ++counter;
        bar.Symbol = m_symbol;
        bar.PeriodDate = bar.PeriodEndDate = row.Date;
        if (!row.HasOpen) {
            bar.Attributes = PriceFlag::Missing | PriceFlag::Excluded;
        } else {
            bar.ActualClose = row.ClosePrice;
            bar.AdjustedClose = row.AdjustedClose;
            bar.Volume = row.Volume;
            const double factor = double(row.AdjustedClose) / double(row.ClosePrice);
            bar.HighPrice = float(factor * row.HighPrice);
            bar.LowPrice = float(factor * row.LowPrice);
            bar.ClosePrice = float(factor * row.ClosePrice);
            // A missing open (0) is the previous bar's adjusted close, or the bar's own
            // adjusted close on the first bar: always on the scale of the bar's prices.
            if (row.OpenPrice != 0)
                bar.OpenPrice = float(factor * row.OpenPrice);
            else
                bar.OpenPrice = bars.empty() ? bar.ClosePrice : bars.back().ClosePrice;
            bar.Attributes = row.Attributes;
        }
        LastDate = row.Date;
        LastClose = row.HasClose ? row.ClosePrice : bar.ActualClose;
        bars.push_back(std::move(bar));
    }

    auto collection = std::make_shared<PriceBars>(std::move(bars));
    if (counter < StudyPeriods)
        PaddedPriceSeries(*collection, StudyPeriods);
    if (Host().UseIntraday())
        appendQuote(*collection, counter);
    return collection;
}

void PriceSeries::appendQuote(PriceBars &bars, int counter)
{
    LastIntradayDate = QDate();
    LastIntradayTime = QTime();
    LastChange = 0;
    LastChangePercent = QStringLiteral("N/A");
    // The newest quote dated after the newest stored row, laid out as a price row (its own
    // close standing in for the adjusted close), then its own columns.
    auto query = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                       "\"ClosePrice\", \"Volume\", "
                       "\"ClosePrice\" AS \"AdjustedClose\", \"Symbol\", \"Time\", \"Change\", "
                       "\"ChangePercent\", "
                       "\"PreviousClose\" "
                       "FROM \"IntradayPrice\" WHERE \"Symbol\" = ? AND \"Date\" > ? ORDER BY "
                       "\"Date\" DESC LIMIT 1"),
        {m_symbol, LastDate.toString(Qt::ISODate)});
    if (!query || !query->next())
        return;
    PriceRowReader reader(m_symbol, false);
    PriceRow row;
    const bool readable = reader.Read(*query, row);
    if (readable && !row.HasOpen)
        reader.Skip(row.Date, QStringLiteral("the quote has no open"));
    reader.ReportSkipped();
    if (!readable || !row.HasOpen)
        return;

    const StoredRow quote(*query);
    const double previousClose = quote[QStringLiteral("PreviousClose")].toDouble();
    const double s = previousClose == 0 ? 1.0 : double(LastClose) / previousClose;
    Price bar;
    bar.Index = counter + 1;
    bar.Symbol = quote[QStringLiteral("Symbol")].toString();
    bar.PeriodDate = bar.PeriodEndDate = row.Date;
    bar.ActualClose = bar.AdjustedClose = bar.ClosePrice = float(s * row.ClosePrice);
    bar.Volume = row.Volume;
    bar.OpenPrice = float(s * row.OpenPrice);
    bar.HighPrice = float(s * row.HighPrice);
    bar.LowPrice = float(s * row.LowPrice);
    bar.SetIntraday(true);
    // The followed symbol's cached last close follows today's quote.
    if (const Globals *g = GlobalsOrNull(); g && g->FollowedSymbols)
        if (const auto followed = g->FollowedSymbols->GetSymbol(bar.Symbol))
            followed->LastClose = bar.ClosePrice;
    LastIntradayDate = row.Date;
    LastIntradayTime = QTime::fromString(quote[QStringLiteral("Time")].toString(), Qt::ISODate);
    LastChange = float(quote[QStringLiteral("Change")].toDouble());
    LastChangePercent = quote[QStringLiteral("ChangePercent")].toString();
    bars.Add(std::move(bar));
}

PriceBars &PriceSeries::PaddedPriceSeries(PriceBars &bars, int desiredCount)
{
    if (bars.IsEmpty() || bars.Count() >= desiredCount)
        return bars;
    std::vector<Price> padding;
    padding.reserve(std::size_t(desiredCount - bars.Count()));
    QDate day = bars.Item(1).PeriodDate;
    while (bars.Count() + int(padding.size()) < desiredCount) {
        day = day.addDays(-1);
        if (day.dayOfWeek() >= Qt::Saturday)
            continue;
        Price bar;
        bar.PeriodDate = day;
        bar.SetMissing(true);
        bar.SetExcluded(true);
        padding.push_back(std::move(bar));
    }
    std::reverse(padding.begin(), padding.end());
    bars.Prepend(std::move(padding));
    return bars;
}

} // namespace korvale
