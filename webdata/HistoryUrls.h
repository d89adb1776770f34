#pragma once

#include <QDate>
#include <QString>

namespace korvale {

// The request addresses of the two price history services for a symbol's days from `from` to
// `to`, on the base addresses of WebService::History and WebService::AlternativeHistory. The
// symbol is percent-encoded, so that no ticker changes what the address asks; a null date
// is day 0 (1899-12-30).

// "table.txt?s=MSFT&d=11&e=31&f=2003&g=d&a=00&b=09&c=2003&g=d&q=q&y=0&z=orcl&x=.csv" after the
// base address: months counted from 0, months and days in two digits, "g=d" twice.
QString BuildYahooHistoryUrl(const QString &symbol, const QDate &from, const QDate &to);
// "finance/historical?q=MSFT&startdate=Jan+9%2C+2003&enddate=Dec+31%2C+2003&output=csv" after
// the base address.
QString BuildGoogleHistoryUrl(const QString &symbol, const QDate &from, const QDate &to);

} // namespace korvale
