#pragma once

#include "annotations/FollowItemDependant.h"

namespace korvale {

// What a follow item's deletion takes from the portfolios: the symbol's transactions and
// positions in the current user's unprotected portfolios, stored and held in memory.
// Protected portfolios and other users' portfolios keep theirs.
class FollowItemPortfolioRows final : public FollowItemDependant
{
public:
    bool Delete(const FollowItem &item, DBConnection &connection) override;
    // The symbol's transactions and positions (ticker compared exactly) leave the
    // unprotected portfolios of Globals::Portfolios.
    void Deleted(const FollowItem &item) override;
};

} // namespace korvale
