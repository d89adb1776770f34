#pragma once

#include "core/PropertyItem.h"

#include <optional>

// Properties that a user adds to the objects of a class ("FollowItem", "Portfolio",
// "Symbol"). A definition is a property item: Id (its row), Name, Caption, DataType,
// Description, Attributes, Index (its position), Value (the default) and Options keyed by
// prompt. An object's value is carried by a copy of the definition whose Value is the
// stored one. Yes/no values are stored as the texts "True" and "False".
namespace korvale {

class DBConnection;

// The current user's definitions of the class, keyed by name, in Index order; nullopt when
// the query failed (the failure has been shown). Options of a yes/no definition read as
// Booleans: the empty text, "0" and "False" are false, any other text true.
std::optional<PropertyItems> ReadUserPropertyDefs(const QString &className);

// Stores the definitions as the complete set of the current user's definitions of the class,
// with their options, in one transaction: definitions missing from the set are deleted, the
// others keep their Id, and a new definition (Id 0) gets the Id of its row. False, with the
// reason shown, when nothing was stored.
bool SaveUserPropertyDefs(const QString &className, PropertyItems &definitions);

// The stored value of a definition for an object, or the empty text when there is none.
QString ReadUserPropertyValue(qint64 propertyId, qint64 objectId);

// A value stored for some object, with its definition's name and PropertyType.
struct StoredUserPropertyValue
{
    QString name;
    int dataType = 0;
    QString value;
};

// The values stored for the current user's definitions of the class, each once per
// definition, in the definitions' Index order, then by name and value. Empty when none is
// stored or the query failed (the failure has been shown).
QList<StoredUserPropertyValue> ReadStoredUserPropertyValues(const QString &className);

// Replaces the object's stored values of the given definitions in one transaction; an empty
// value removes the stored one. Values are identified by definition Id and object Id; the
// class name takes no part. The texts are stored exactly as given. Nothing happens for no
// items. False, with the reason shown, when nothing was stored.
bool SaveUserPropertyValues(const QString &className, qint64 objectId, const PropertyItems *items);

// Deletes the object's stored values of the current user's definitions of the class, on the
// connection and inside the caller's transaction; false, the connection's LastError saying
// why, when the statement failed.
bool DeleteUserPropertyValues(DBConnection &connection, const QString &className, qint64 objectId);

} // namespace korvale

namespace korvale {

// Gives every stored value `oldValue` of the current user's definition `name` of the class the
// value `newValue`, in one transaction; an empty new value removes those values (and only
// those). False, the connection's LastError saying why, when nothing was changed.
bool ReplaceUserPropertyValues(DBConnection &connection, const QString &className,
                               const QString &name, const QString &oldValue,
                               const QString &newValue);

} // namespace korvale
