#pragma once

#include <QString>

namespace korvale {

class DBConnection;

// Values the stored open positions of a symbol, in every portfolio, at a new last close: the
// exit price becomes the close, and the profit Units x close - Cost - Fees for a long
// position, -(Units x close - Cost) - Fees for any other. Runs inside the caller's
// transaction; false, with the connection's LastError, when the statement failed.
bool PriceOpenPositionsOfSymbol(DBConnection &connection, const QString &symbol, float lastClose);

} // namespace korvale
