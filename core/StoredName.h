#pragma once

#include <QString>
#include <optional>

class QObject;

namespace korvale {

class DBConnection;

// The name an object's row holds while the object goes by a new one it has not stored yet (a
// rename in the property grid waiting for its save, or one a save refused). A save that fails
// names the object by it: that is the name the database knows, and the one the object keeps
// when the rename is taken back.
class StoredName
{
public:
    // Before an object named `name` takes another name; `stored`: it has a row. The first
    // rename since the row was written keeps `name`; an object without a name yet (one being
    // read) is named, not renamed.
    void Renaming(bool stored, const QString &name);
    // After a save has written the object's name: the row holds it. When the outermost
    // transaction rolls back after all, the name kept before comes back, unless `owner` (the
    // object this belongs to) is gone by then.
    void Written(DBConnection &db, QObject &owner);
    // The name the row holds, the object being named `name` now.
    QString Of(const QString &name) const;
    // What a failed save of the object, named `name` now, left undone: "The portfolio Growth
    // was not renamed" when the save would have stored a new name, else "The portfolio Growth
    // was not saved" (`kind`: "portfolio").
    QString NotSaved(const QString &kind, const QString &name) const;

private:
    std::optional<QString> m_name;
};

} // namespace korvale
