#pragma once

#include <QString>

namespace korvale {

class DBConnection;

// Rows of other subsystems priced per share of a symbol (the positions of unprotected
// portfolios): adjusted by a split together with the symbol's prices, inside their transaction.
class PriceSplitDependant
{
public:
    virtual ~PriceSplitDependant() = default;
    // Multiplies the prices of the symbol's rows by the factor; false, the connection's
    // LastError saying why, when they could not be written (the whole split is then undone).
    virtual bool AdjustForSplit(const QString &symbol, float factor, DBConnection &connection) = 0;
};

} // namespace korvale
