#pragma once

namespace korvale {

class DBConnection;
class FollowItem;

// Rows of other subsystems that belong to a follow item or to its symbol (a portfolio's
// transactions and positions of the symbol, in the current user's unprotected portfolios):
// deleted with the item, inside the item's own transaction.
class FollowItemDependant
{
public:
    virtual ~FollowItemDependant() = default;
    // Deletes the rows; false when they could not be deleted, the connection's LastError
    // saying why (the whole deletion is then undone).
    virtual bool Delete(const FollowItem &item, DBConnection &connection) = 0;
    // Once the deletion is committed: drops what is held in memory for those rows.
    virtual void Deleted(const FollowItem &item) = 0;
};

} // namespace korvale
