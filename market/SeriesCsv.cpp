/*
 * Turns series into CSV text held in one byte array. Both exports write the header first, skip the
 * leading excluded bars, then add one line per remaining period, with the period's number as its
 * index.
 */
#include "market/SeriesCsv.h"

#include "market/DataSeries.h"
#include "market/PriceBars.h"
#include "platform/VB.h"

#include <QStringList>

namespace korvale {

namespace {

// Fields are joined as they stand, without quoting or escaping, so a comma inside one would shift
// the columns after it.
void appendLine(QByteArray &out, const QStringList &fields)
{
    out += fields.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
}

QByteArray header(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    QByteArray out;
    appendLine(out, quoted);
    return out;
}

// The first period that holds a price: the excluded bars before it pad the series out to the
// periods asked for and hold no data (Count + 1 when no bar holds a price).
int firstPricedPeriod(const PriceBars &bars)
{
    // Periods count from 1. With three excluded bars in front the result is 4; excluded bars
    // further on don't matter here and are exported with their flag set.
    int period = 1;
    while (period <= bars.Count() && bars.Item(period).Excluded())
        ++period;
    return period;
}

} // namespace

QByteArray DataSeriesCsv(const DataSeries &series, const PriceBars *periods)
{
    QByteArray out = header({QStringLiteral("Index"), QStringLiteral("Date"),
                             QStringLiteral("Value"), QStringLiteral("Excluded")});
    const int periodCount = periods ? periods->Count() : 0;
    for (int i = periods ? firstPricedPeriod(*periods) : 1; i <= series.Count(); ++i) {
        // Without price bars periodCount is 0, so every point is skipped and only the header
        // remains. With 200 bars and 203 points, the last three points are dropped, as they have
        // no date.
        if (i > periodCount)
            continue;
        const DataPoint &point = series.Item(i);
        appendLine(out, {QString::number(i), vb::CStr(periods->Item(i).PeriodDate),
                         vb::CStr(point.Value), vb::CStr(point.Excluded())});
    }
    return out;
}

QByteArray PriceSeriesCsv(const PriceBars &bars)
{
    QByteArray out =
        header({QStringLiteral("Index"), QStringLiteral("Date"), QStringLiteral("EndDate"),
                QStringLiteral("Open"), QStringLiteral("High"), QStringLiteral("Low"),
                QStringLiteral("Close"), QStringLiteral("Volume"), QStringLiteral("ActualClose"),
                QStringLiteral("Excluded")});
    for (int i = firstPricedPeriod(bars); i <= bars.Count(); ++i) {
        const Price &bar = bars.Item(i);
        appendLine(out, {QString::number(i), vb::CStr(bar.PeriodDate), vb::CStr(bar.PeriodEndDate),
                         vb::CStr(bar.OpenPrice), vb::CStr(bar.HighPrice), vb::CStr(bar.LowPrice),
                         vb::CStr(bar.ClosePrice), vb::CStr(bar.Volume), vb::CStr(bar.ActualClose),
                         vb::CStr(bar.Excluded())});
    }
    return out;
}

} // namespace korvale
