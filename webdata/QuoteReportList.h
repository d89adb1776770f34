#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvale {

class Report;

// One symbol's row of a quote report: the symbol, then each report column's value formatted
// by the column's pattern.
struct QuoteReportRow
{
    QString Symbol;
    QStringList Values;
};

// The followed symbols a quote report asks for, in the follow list's order: with `filtered`
// while the follow-list filter is on, only those the filter admits.
QStringList QuoteReportSymbols(bool filtered);

// The request of the report's columns for the symbols: the quote service's
// "d/quotes.csv?s=IBM+MSFT&f=s" followed by every column's field code in column order.
QString BuildQuoteReportUrl(const QStringList &symbols, const Report &report);

// The rows of a reply, one per line that begins with a quoted symbol. Fields are separated by
// commas; a field in double quotes is read whole, commas included. A line that doesn't parse
// (no quoted symbol first, a quote left open, more fields than columns) keeps its symbol when
// it has one, with empty cells; lines without a symbol are passed over.
std::vector<QuoteReportRow> ParseQuoteReport(QByteArrayView reply, const Report &report);

// A column's value for the list: formatted by the pattern when it is a number, else as sent.
QString FormatReportValue(const QString &value, const QString &pattern);

// The export of the shown list: a header of every caption in double quotes, then a line per
// row with the symbol bare and each value in double quotes, separated by commas; embedded
// double quotes doubled; every line ends with CR LF.
QByteArray QuoteReportExport(const QStringList &captions, const std::vector<QuoteReportRow> &rows);

// The first row, in the order given, whose symbol begins with `symbol`; -1 when none does or
// the symbol is empty.
int RowOfSymbol(const QStringList &symbols, const QString &symbol);

} // namespace korvale
