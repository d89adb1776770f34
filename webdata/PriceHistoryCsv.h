#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <vector>

namespace korvale {

// One trading day of a price history reply, as table PriceImport stages it: the numbers as
// the reply writes them.
struct StagedPrice
{
    QDate Date;
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    double Volume = 0;
    double AdjClose = 0;
    int Line = 0; // the reply's line, counted from 1
};

// A price history reply read: the days, newest first as the service sends them, or why there
// are none.
struct PriceHistoryReply
{
    enum class Kind
    {
        Prices,       // the header and every line read (possibly no days at all)
        NotAvailable, // no "Adj Close" header: a symbol the service does not know, an error page
        Refused,      // a line that is not a trading day: nothing of the reply may be used
    };
    Kind Result = Kind::NotAvailable;
    std::vector<StagedPrice> Rows;
    QString Refusal; // "line 4: the close "n/a" is not a number"
};

// Reads a daily history reply: a header that ends with "Adj Close" (the first place that text
// occurs, case-sensitive), then one line a day with date (yyyy-MM-dd), open, high, low, close,
// volume and adjusted close. Lines end with LF or CR LF, the last one possibly with none;
// empty lines are passed over. Every field is checked: one wrong line refuses the reply.
PriceHistoryReply ParsePriceCsv(QByteArrayView reply);

// The newest day of a reply may not be settled yet: it is dropped when its close and adjusted
// close differ, or when the next row carries the same date.
void DropUnsettledFirstRow(std::vector<StagedPrice> &rows);

} // namespace korvale
