#pragma once

#include "annotations/FollowItemDependant.h"

namespace korvale {

// What a follow item's deletion takes from the portfolios: the symbol's transactions and
// positions in the current user's unprotected portfolios. Protected portfolios and other
// users' portfolios keep theirs.
class FollowItemPortfolioRows final : public FollowItemDependant
{
public:
    bool Delete(const FollowItem &item, DBConnection &connection) override;
    // Portfolios keep no transactions or positions in memory: nothing to drop.
    void Deleted(const FollowItem &) override {}
};

} // namespace korvale
