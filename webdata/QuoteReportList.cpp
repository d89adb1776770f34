/*
 * Holds the steps between a report's columns and the list on screen, as functions that keep no
 * state. QuoteReportSymbols and BuildQuoteReportUrl make the request, ParseQuoteReport turns the
 * reply into rows, and QuoteReportExport writes rows back out as text. Request and parser depend
 * on one order: the symbol is field 0 and the report's column i, counted from 1, is field i.
 */
#include "webdata/QuoteReportList.h"

#include "annotations/Filter.h"
#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "platform/VB.h"
#include "webdata/HistoryUrls.h"
#include "webdata/QuoteReports.h"
#include "webdata/ReplyText.h"

#include <optional>

namespace korvale {

namespace {

// The fields of one reply line; nothing when the line doesn't parse.
std::optional<QStringList> lineFields(QByteArrayView line)
{
    QStringList fields;
    qsizetype at = 0;
    while (true) {
        QByteArray field;
        if (at < line.size() && line[at] == '"') {
            // The field ends at the next quote, and only a comma or the line's end may follow.
            // Doubled quotes are not joined here: "a""b" makes the whole line fail.
            const qsizetype close = line.indexOf('"', at + 1);
            if (close < 0)
                return std::nullopt;
            field = line.sliced(at + 1, close - at - 1).toByteArray();
            at = close + 1;
            if (at < line.size() && line[at] != ',')
                return std::nullopt;
        } else {
            qsizetype comma = line.indexOf(',', at);
            comma = comma < 0 ? line.size() : comma;
            field = line.sliced(at, comma - at).toByteArray();
            at = comma;
        }
        fields << QString::fromUtf8(field);
        // Checked before the comma is passed, so a trailing comma still yields an empty last
        // field: "IBM",12.5, gives three fields.
        if (at >= line.size())
            return fields;
        ++at; // past the comma
    }
}

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

QStringList QuoteReportSymbols(bool filtered)
{
    const Globals &g = G();
    const bool onlyAdmitted = filtered && GlobalFilter().FilterOn;
    QStringList symbols;
    if (g.FollowList)
        for (const auto &entry : *g.FollowList)
            if (!onlyAdmitted || entry.value->Filtered)
                symbols << entry.value->Symbol;
    return symbols;
}

QString BuildQuoteReportUrl(const QStringList &symbols, const Report &report)
{
    // The symbol's code comes first because ParseQuoteReport expects it there; columns coded a and
    // b give "sab".
    QString fields = QStringLiteral("s");
    for (const auto &entry : report.ReportItems)
        fields += entry.value->Code;
    return BuildQuotesUrl(symbols, fields);
}

std::vector<QuoteReportRow> ParseQuoteReport(QByteArrayView reply, const Report &report)
{
    const int columns = report.ReportItems.Count();
    std::vector<QuoteReportRow> rows;
    ForEachReplyLine(reply, 0, 1, [&](QByteArrayView line, int) {
        if (!line.startsWith('"'))
            return true;
        const std::optional<QStringList> fields = lineFields(line);
        QuoteReportRow row;
        // One more field than columns is allowed, for the symbol. Fewer are accepted too and
        // filled up below.
        if (fields && fields->size() <= columns + 1) {
            row.Symbol = fields->first();
            for (int i = 1; i < fields->size(); ++i)
                row.Values << FormatReportValue(fields->at(i), report.ReportItems.Item(i)->Format);
        } else {
            // The line did not parse, but the text between its first two quotes still serves as
            // the symbol.
            const qsizetype close = line.indexOf('"', 1);
            if (close < 0)
                return true;
            row.Symbol = QString::fromUtf8(line.sliced(1, close - 1));
        }
        // Gives every row exactly one value per column: with three columns, "IBM",12.5 becomes one
        // value and two empty ones.
        while (row.Values.size() < columns)
            row.Values << QString();
        rows.push_back(std::move(row));
        return true;
    });
    return rows;
}

QString FormatReportValue(const QString &value, const QString &pattern)
{
    if (pattern.isEmpty())
        return value;
    // A text such as "N/A" is no number and stays as it was sent, whatever the pattern.
    const std::optional<double> number = ReplyNumber(value.toUtf8());
    return number ? vb::Format(*number, pattern) : value;
}

QByteArray QuoteReportExport(const QStringList &captions, const std::vector<QuoteReportRow> &rows)
{
    QStringList header;
    for (const QString &caption : captions)
        header << quoted(caption);
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QuoteReportRow &row : rows) {
        QStringList line{row.Symbol};
        for (const QString &value : row.Values)
            line << quoted(value);
        text += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

int RowOfSymbol(const QStringList &symbols, const QString &symbol)
{
    // Needed because startsWith is true for an empty text, which would select the first row.
    if (symbol.isEmpty())
        return -1;
    for (int i = 0; i < symbols.size(); ++i)
        if (symbols[i].startsWith(symbol))
            return i;
    return -1;
}

} // namespace korvale
