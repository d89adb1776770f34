#pragma once

#include <QDate>
#include <QString>

namespace korvale {

class DBConnection;

// The ticker of the i-th generated symbol: S000, S001, ...
QString GeneratedTicker(int i);

// Fills table Price with `symbols` generated symbols, every weekday of `years` years up to
// `lastDay`: a walk with a fixed pseudo-random step per symbol and a 2:1 split halfway (the
// same rows on every run). One transaction; SQLite makes each symbol's rows itself from one
// prepared insert. Exits the program when the database refuses. Returns the days per symbol.
int GeneratePriceTable(DBConnection &db, int symbols, int years, const QDate &lastDay);

// The first `symbols` generated tickers in table Symbol and followed by user 1, in one
// transaction.
void FollowGenerated(DBConnection &db, int symbols);

} // namespace korvale
