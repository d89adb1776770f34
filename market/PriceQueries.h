#pragma once

#include "core/DBConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvale {

// What other folders ask of the stored prices (tables Price and IntradayPrice, and the last
// period of the Symbol rows), so that only this folder writes statements over them. Each runs
// inside the caller's transaction when there is one.

// The newest stored day of a ticker and its adjusted close.
struct StoredPriceDay
{
    QDate Date; // null when the ticker has no stored day
    float AdjustedClose = 0;
};
// Nothing when the statement failed (the connection's LastError says why).
std::optional<StoredPriceDay> NewestStoredPrice(DBConnection &db, const QString &ticker);

// Whether table Symbol holds the ticker (letters without case); nothing when the statement
// failed.
std::optional<bool> StoredSymbolExists(DBConnection &db, const QString &ticker);

// The newest LastPeriodDate of the stored symbols; nothing when no symbol is stored.
std::optional<QDate> NewestSymbolPeriod(DBConnection &db);

// Stores the rows `select` gives as daily prices. Its columns, in this order: Symbol, Date,
// OpenPrice, HighPrice, LowPrice, ClosePrice, Volume, AdjustedClose. False, the connection's
// LastError saying why, when the statement failed.
bool InsertPricesFrom(DBConnection &db, const QString &select, const SqlParams &params);

// Deletes the ticker's intraday price of the day; false when the statement failed.
bool DeleteIntradayPrice(DBConnection &db, const QString &ticker, const QDate &day);

// A current quote as table IntradayPrice keeps it.
struct IntradayQuote
{
    QString Symbol;
    QDate Date;
    QString Time; // as the quote service writes it ("4:00pm")
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0; // the last price
    double Volume = 0;
    std::optional<double> Change; // nothing when not known: stored as NULL
    QString ChangePercent;        // as the service writes it ("+1.39%")
};
// The quote takes the place of the ticker's quotes dated on or before its day. False, the
// connection's LastError saying why, when a statement failed; run it inside a transaction so
// that a failure keeps the stored quote.
bool ReplaceIntradayPrice(DBConnection &db, const IntradayQuote &quote);

// The close and adjusted close of the ticker's last stored day on or before `day`.
struct StoredCloses
{
    float Close = 0;
    float AdjustedClose = 0;
};
// Nothing when the ticker has no such day or the statement failed.
std::optional<StoredCloses> ClosesOnOrBefore(DBConnection &db, const QString &ticker,
                                             const QDate &day);

// " LEFT JOIN" of the daily price of the ticker and day named by two columns of the query.
QString JoinPriceOfDay(const QString &tickerColumn, const QString &dateColumn);
// The joined price's columns, qualified, separated by ", ".
QString JoinedPriceColumns(const QStringList &columns);

} // namespace korvale
