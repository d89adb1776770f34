#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QObject;

// Members of objects whose classes the main window's commands don't know by type (those of
// subsystems that publish them to scripts), reached through the meta-object system.
namespace korvale {

// The bare class of an object: the text between the points of its Class ("Strategy" for
// "KRLA.Strategy.1"; "Note" for "Note"); empty when the object has no Class.
QString BareClass(const QObject *object);
// A text property ("Name", "Key", "Caption", "ImageKey"); empty when the object has none.
QString TextMember(const QObject *object, const char *name);
// The object's Name; the main window and a pane, which have none, answer their object names
// ("ReruZuvud", "PriceChart").
QString ObjectName(const QObject *object);
// Calls the object's invokable member of that name with the arguments; nothing when the
// object publishes no such member. A member that returns nothing gives an empty value.
std::optional<QVariant> CallMember(QObject *object, const char *name,
                                   const QVariantList &arguments = {});
// The Names of a collection that publishes Count and Item(position), in its order.
QStringList PublishedNames(QObject *collection);
// The collection of an item class registered with the object classes; nullptr when none.
QObject *RegisteredCollection(const QString &className);
// True when the object publishes an invokable member of that name and argument count.
bool HasMember(const QObject *object, const char *name, int argumentCount);

} // namespace korvale
