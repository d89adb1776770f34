#pragma once

#include <QDate>
#include <QString>

namespace korvale {

// Bulk changes to the stored prices.

// Copies each symbol's latest price row into the last-bar columns of its Symbol row; a
// symbol without price rows keeps them. False (nothing changed) when it failed.
bool RefreshSymbolLastPrices();

// Multiplies the symbol's adjusted closes dated on or before the date by the factor, and the
// entry and exit prices, profit and cost of its positions in unprotected portfolios with
// it, together: false, with nothing changed, when either could not be written.
bool ApplySplitAdjustment(const QString &symbol, float factor, const QDate &date);

} // namespace korvale
