#pragma once

namespace korvale {

class DBConnection;
class View;

// Rows of other subsystems that belong to a view (fuzzy sets, strategies, portfolios): read
// with the view, saved with it and deleted with it, inside the view's own transaction.
class ViewChild
{
public:
    virtual ~ViewChild() = default;
    virtual void Read(View &view) = 0;
    // False when the rows could not be written.
    virtual bool Save(View &view) = 0;
    // False when the rows could not be deleted.
    virtual bool Delete(View &view, DBConnection &connection) = 0;
};

} // namespace korvale
