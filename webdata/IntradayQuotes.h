#pragma once

#include "market/PriceQueries.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace korvale {

// A reply of the quote service read: one line a symbol with eleven fields (symbol, date,
// time, open, high, low, last, volume, change, previous close, change in percent).
struct QuoteReply
{
    // The quotes of the lines before the first wrong one, in reply order; a line without a
    // date or a last price, or without an open and a previous close, gives none.
    std::vector<IntradayQuote> Quotes;
    // "line 2: the last "1O.5" is not a number"; empty when every line was read.
    QString Refusal;
};

// Reads a quote reply. Fields may stand in double or single quotes; "N/A" marks what the
// service does not know: a missing open is the previous close, a missing high and low the
// greater and lesser of the open and the last price, a missing volume 0, a missing change
// nothing. Lines end with LF or CR LF, the last one possibly with none; empty lines are
// passed over. Every field is checked before the line counts.
QuoteReply ParseIntradayQuotes(QByteArrayView reply);

// What StoreIntradayQuotes did.
struct StoredQuotes
{
    int Count = 0; // the quotes stored: all or none
    QString Error; // why none were stored; empty when they were
    // Another program kept the database past the wait: Error is the whole message ("... The
    // intraday prices of IBM, MSFT were not stored; try again when it has finished.").
    bool Busy = false;
};

// Stores the quotes in order on the main connection, in one transaction, so that a failure
// keeps every stored quote: a symbol's quotes dated on or before the quote's day give way to
// it, and a followed symbol's last close becomes its last price (saved). Stops at the first
// failure, which leaves everything as it was.
StoredQuotes StoreIntradayQuotes(const std::vector<IntradayQuote> &quotes);

} // namespace korvale
