#pragma once

#include "market/PriceSplitDependant.h"

namespace korvale {

// A split of a symbol as the portfolios take it: the entry and exit prices, profit and cost of
// the symbol's positions in every unprotected portfolio are multiplied by the split's factor.
class PositionSplits final : public PriceSplitDependant
{
public:
    bool AdjustForSplit(const QString &symbol, float factor, DBConnection &connection) override;
};

} // namespace korvale
