#pragma once

#include <QString>

namespace korvale {

class DBConnection;

// Values the stored open positions of a symbol, in every portfolio, at a new last close as a
// portfolio values its open positions in memory (Position::PriceAt): the exit price becomes
// the close and the profit what closing there would give, income included. Runs inside the
// caller's transaction; false, with the connection's LastError, when a statement failed.
bool PriceOpenPositionsOfSymbol(DBConnection &connection, const QString &symbol, float lastClose);

} // namespace korvale
