/*
 * Turns the bytes of a daily price history reply into rows to stage, or into a refusal that names
 * the line. ParsePriceCsv finds the header, then hands the lines after it to readLine, which
 * splits a line and converts its date and six numbers. A line that fails empties the list, so a
 * refused reply never leaves part of its days behind. DropUnsettledFirstRow is a separate step for
 * the caller, on rows still in reply order.
 */
#include "webdata/PriceHistoryCsv.h"

#include "core/StoredDate.h"
#include "core/VisibleText.h"
#include "webdata/ReplyText.h"

#include <optional>

namespace korvale {

namespace {

constexpr int FieldCount = 7;
// How a refusal names the fields after the date.
const char *const NumberNames[FieldCount - 1] = {"open",  "high",   "low",
                                                 "close", "volume", "adjusted close"};

// A date written yyyy-MM-dd; a null date for anything else. Read without allocating: a reply
// holds thousands of them.
QDate isoDate(QByteArrayView text)
{
    if (text.size() != 10)
        return {};
    char16_t wide[10];
    // The cast to uchar keeps a byte above 127 from being sign-extended where char is signed: 0xE9
    // becomes U+00E9, not U+FFE9.
    for (int i = 0; i < 10; ++i)
        wide[i] = char16_t(uchar(text[i]));
    return ParseIsoDate(QStringView(wide, 10));
}

// Reads one day's line into `row`; the reason it is not one otherwise.
QString readLine(QByteArrayView line, StagedPrice &row)
{
    QByteArrayView fields[FieldCount];
    const int count = SplitReplyFields(line, fields, FieldCount);
    if (count != FieldCount)
        return QStringLiteral("it has %1 fields instead of %2").arg(count).arg(FieldCount);
    row.Date = isoDate(fields[0]);
    if (!row.Date.isValid())
        return QStringLiteral("\"%1\" is not a date").arg(VisibleText(fields[0]));
    // Same order as NumberNames and as the fields after the date: index i here is field i + 1, so
    // a change to one needs the others.
    double *const values[FieldCount - 1] = {&row.Open,  &row.High,   &row.Low,
                                            &row.Close, &row.Volume, &row.AdjClose};
    for (int i = 0; i < FieldCount - 1; ++i) {
        const std::optional<double> value = ReplyNumber(fields[i + 1]);
        if (!value)
            return QStringLiteral("the %1 \"%2\" is not a number")
                .arg(QLatin1String(NumberNames[i]), VisibleText(fields[i + 1]));
        *values[i] = *value;
    }
    return {};
}

} // namespace

PriceHistoryReply ParsePriceCsv(QByteArrayView reply)
{
    PriceHistoryReply result;
    const qsizetype header = reply.indexOf("Adj Close");
    if (header < 0)
        return result;
    const qsizetype headerEnd = reply.indexOf('\n', header);
    // Counts the line ends before the header: with one line above it this gives 2, and the first
    // day is numbered 3.
    const int headerLine = int(reply.first(header).count('\n')) + 1;
    // A header with no line end leaves nothing to read, which ends as Prices with no rows.
    qsizetype pos = headerEnd < 0 ? reply.size() : headerEnd + 1;
    result.Rows.reserve(std::size_t(reply.size() - pos) / 48 + 1);
    ForEachReplyLine(reply, pos, headerLine + 1, [&result](QByteArrayView line, int number) {
        StagedPrice row;
        row.Line = number;
        const QString why = readLine(line, row);
        if (why.isEmpty()) {
            result.Rows.push_back(row);
            return true;
        }
        result.Result = PriceHistoryReply::Kind::Refused;
        result.Rows.clear();
        result.Refusal = QStringLiteral("line %1: %2").arg(number).arg(why);
        return false;
    });
    if (result.Result != PriceHistoryReply::Kind::Refused)
        result.Result = PriceHistoryReply::Kind::Prices;
    return result;
}

void DropUnsettledFirstRow(std::vector<StagedPrice> &rows)
{
    if (rows.empty())
        return;
    // Removes at most one row: of two with the same date the first goes and the second stays, even
    // when the first has equal closes.
    if (rows[0].Close != rows[0].AdjClose || (rows.size() > 1 && rows[1].Date == rows[0].Date))
        rows.erase(rows.begin());
}

} // namespace korvale
