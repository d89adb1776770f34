#include "webdata/IntradayChartData.h"

#include "webdata/ReplyText.h"

#include <cmath>

namespace korvale {

namespace {

constexpr qint64 Period = 300; // seconds in a bar
constexpr qint64 Day = 86400;

// Whole periods from `from` to `to`, rounded to the nearest with a half going to the even one.
qint64 periodsBetween(qint64 from, qint64 to)
{
    return qint64(std::nearbyint(double(to - from) / double(Period)));
}

qint64 startOfDay(qint64 seconds)
{
    return seconds - ((seconds % Day) + Day) % Day;
}

std::optional<qint64> wholeNumber(QByteArrayView text)
{
    const std::optional<double> value = ReplyNumber(text);
    // Beyond 2^53 a double no longer holds every whole number.
    if (!value || *value != std::trunc(*value) || std::abs(*value) > 9007199254740992.0)
        return std::nullopt;
    return qint64(*value);
}

class ChartReader
{
public:
    // False when the row can't be read.
    bool Row(QByteArrayView line, qint64 offset)
    {
        QByteArrayView fields[6];
        if (SplitReplyFields(line, fields, 6) != 6)
            return false;
        const std::optional<qint64> stamp = wholeNumber(fields[0]);
        const std::optional<double> close = ReplyNumber(fields[1]);
        const std::optional<double> high = ReplyNumber(fields[2]);
        const std::optional<double> low = ReplyNumber(fields[3]);
        const std::optional<double> open = ReplyNumber(fields[4]);
        const std::optional<qint64> volume = wholeNumber(fields[5]);
        if (!stamp || !close || !high || !low || !open || !volume || *volume < 0)
            return false;
        const qint64 time = *stamp + offset;
        if (!m_started) {
            m_prev = time;
            m_started = true;
        }
        if (startOfDay(time) != startOfDay(m_prev)) {
            fill(m_prev, periodsBetween(m_prev, startOfDay(m_prev) + 15 * 3600));
            m_prev = startOfDay(time) + 9 * 3600 + 30 * 60;
        }
        const qint64 gap = periodsBetween(m_prev, time);
        if (gap >= 2 && gap <= 99)
            fill(m_prev, gap);
        IntradayBar bar;
        bar.Time = timeOf(time);
        bar.Close = float(*close);
        bar.High = float(*high);
        bar.Low = float(*low);
        bar.Open = float(*open);
        bar.Volume = *volume;
        Bars.push_back(bar);
        m_prev = time;
        return true;
    }

    IntradayBars Bars;

private:
    static QDateTime timeOf(qint64 seconds)
    {
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    // Fillers at `from` + k periods for k = 1 to n - 1.
    void fill(qint64 from, qint64 n)
    {
        for (qint64 k = 1; k < n; ++k) {
            IntradayBar filler;
            filler.Time = timeOf(from + k * Period);
            filler.Excluded = true;
            Bars.push_back(filler);
        }
    }

    qint64 m_prev = 0;
    bool m_started = false;
};

} // namespace

double YahooTimeStamp(qint64 stamp)
{
    return double(stamp) / double(Day) + 25569.0;
}

std::optional<IntradayBars> ParseChartCsv(QByteArrayView reply)
{
    if (reply.isEmpty())
        return std::nullopt;
    qint64 offset = 0;
    bool offsetRead = true;
    qsizetype dataFrom = -1;
    ForEachReplyLine(reply, 0, 1, [&](QByteArrayView line, int) {
        if (line.startsWith("gmtoffset:")) {
            const std::optional<qint64> value = wholeNumber(line.sliced(10).trimmed());
            offsetRead = value.has_value();
            offset = value.value_or(0);
        } else if (line.startsWith("volume")) {
            dataFrom = line.data() - reply.data() + line.size();
            return false;
        }
        return offsetRead;
    });
    if (!offsetRead || dataFrom < 0)
        return std::nullopt;
    ChartReader reader;
    bool readable = true;
    ForEachReplyLine(reply, dataFrom, 1, [&](QByteArrayView line, int) {
        readable = reader.Row(line, offset);
        return readable;
    });
    if (!readable)
        return std::nullopt;
    return std::move(reader.Bars);
}

} // namespace korvale
