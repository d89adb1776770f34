#pragma once

#include <QString>
#include <optional>

namespace korvale {

class DBConnection;

// The name an imported view is stored under.
struct ViewName
{
    QString Name;
    // Some stored view's name, of any user, begins with the name in the file (letter case
    // aside): the end message then names the view.
    bool Taken = false;
};

// The name in the file, or, when stored views' names begin with it, the name followed by one
// more than the largest number that follows it in them. A name the user already has in
// other letter case counts as taken too, since a user's view names differ without case.
// nullopt when the query failed (db.LastError()).
std::optional<ViewName> UniqueViewName(DBConnection &db, const QString &name, qint32 userId);

} // namespace korvale
