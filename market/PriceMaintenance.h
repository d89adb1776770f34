#pragma once

#include <QDate>
#include <QString>

namespace korvale {

class DBConnection;

// Bulk changes to the stored prices.

// Copies each symbol's latest price row into the last-bar columns of its Symbol row; a
// symbol without price rows keeps them. False (nothing changed) when it failed.
bool RefreshSymbolLastPrices();

// Multiplies the symbol's adjusted closes dated on or before the date by the factor, and
// what other subsystems price per share of it (Globals::PriceSplitDependants: the positions
// of unprotected portfolios), together: false, with nothing changed, when any could not be
// written.
bool ApplySplitAdjustment(const QString &symbol, float factor, const QDate &date);

// Deletes the daily price rows of the ticker on the connection, inside the caller's
// transaction: every row, or only those dated after `after` and before `before` (both bounds
// left out; a null date leaves that side open). False, the connection's LastError saying why,
// when the statement failed.
bool DeletePriceHistory(DBConnection &connection, const QString &ticker, const QDate &after = {},
                        const QDate &before = {});

} // namespace korvale
