#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Object paths: every object the person can select, drag or name in a script is addressed by
// its bare class name, a point and its key ("View.12", "DataSeries.SMA(?.0,20)",
// "Macros.Macros"). Objects are QObjects that answer the properties "Class" (the class
// identifier) and "Key"; the lookups go through the registry of object classes in the
// globals, which each subsystem fills for the classes it owns.
namespace korvale {

// The class identifier a class of the program answers as its Class: "KRLA.View.1" for "View".
QString ClassIdentifier(const QString &className);

// A collection and its items, each held by a shared pointer.
struct SharedContents
{
    std::shared_ptr<QObject> Collection;
    std::vector<std::shared_ptr<QObject>> Items;
};

// How the objects of one class are found.
struct ObjectClass
{
    // The object a key names; for a collection class the collection itself (the key unused).
    // Empty: the class is known but its objects are looked up elsewhere, so a lookup gives
    // nothing and says nothing.
    std::function<QObject *(const QString &key)> Lookup;
    // The collection that holds the objects of the class; empty when no collection does.
    std::function<QObject *()> Collection;
    // For a collection class: the collection and its items in collection order, shared so
    // that a holder (the explorer, the property grid) keeps them alive; empty when the class
    // has no collection at the moment.
    std::function<SharedContents()> Contents;
};

namespace detail {
template <typename P> QObject *rawObject(const P &pointer)
{
    if constexpr (requires { pointer.get(); })
        return pointer.get();
    else
        return pointer;
}
// A shared pointer to a collection's item or collection: the owner's own for a shared one,
// one that owns nothing for a raw pointer (an object owned elsewhere for the whole run).
template <typename P> std::shared_ptr<QObject> sharedObject(const P &pointer)
{
    if constexpr (requires { pointer.get(); })
        return pointer;
    else
        return std::shared_ptr<QObject>(std::shared_ptr<QObject>(), pointer);
}

// The collection's items from 1 to Count(), for collections that can be enumerated.
template <typename C> std::vector<std::shared_ptr<QObject>> sharedItems(const C &collection)
{
    std::vector<std::shared_ptr<QObject>> items;
    if constexpr (requires {
                      collection->Count();
                      collection->Item(1);
                  }) {
        for (int i = 1; i <= collection->Count(); ++i)
            if (auto item = sharedObject(collection->Item(i)))
                items.push_back(std::move(item));
    }
    return items;
}
} // namespace detail

// Class name -> lookup. Names compare exactly (letter case matters). A subsystem registers
// its classes with one line when it creates its collections.
class ObjectClassRegistry
{
public:
    // Knows "Trendline" from the start: trend lines are found by the main window itself, so
    // their lookup gives nothing; the main window registers their collection.
    ObjectClassRegistry();

    // Adds or replaces a class.
    void Register(const QString &className, ObjectClass objectClass);

    // A collection and its items in one line. `collection` is called at each lookup (so a
    // collection of the current view follows the view) and returns a pointer, raw or shared,
    // to a QObject collection with Item(key), or null when there is none. The collection
    // class finds the collection; the item class finds collection->Item(key), and its
    // collection is this one. What Item does with an absent key (nothing, or an Error) is
    // what the lookup does.
    template <typename Accessor>
    void RegisterCollection(const QString &collectionClass, const QString &itemClass,
                            Accessor collection)
    {
        const auto current = [collection]() -> QObject * {
            return detail::rawObject(collection());
        };
        Register(collectionClass, {[current](const QString &) { return current(); },
                                   {},
                                   [collection]() -> SharedContents {
                                       const auto c = collection();
                                       if (!c)
                                           return {};
                                       return {detail::sharedObject(c), detail::sharedItems(c)};
                                   }});
        Register(itemClass, {[collection](const QString &key) -> QObject * {
                                 const auto c = collection();
                                 return c ? detail::rawObject(c->Item(key)) : nullptr;
                             },
                             current});
    }

    // The class, or nullptr when none has that name.
    const ObjectClass *Find(const QString &className) const;

private:
    QHash<QString, ObjectClass> m_classes;
};

// The object's path: the bare class of its Class, ".", its Key; empty for nullptr.
QString GetObjectPath(const QObject *object);
// The text after the first point; the whole path when it has none.
QString GetPathKey(const QString &path);
// Splits the path at its first point into class and key (a path without a point is both)
// and looks the object up with GetObjectByClassAndKey.
QObject *GetObjectFromPath(const QString &path);
// The object of the class with the key. Nothing for the empty class and for a class whose
// objects are looked up elsewhere; for a class nobody registered, the message "Can't find
// object <class>.<key>." and nothing. Errors of a collection's Item reach the caller. The
// object belongs to its collection.
QObject *GetObjectByClassAndKey(const QString &className, const QString &key);
// The collection that holds the objects of an item class, or nothing; an error while
// finding it is shown and gives nothing.
QObject *GetCollectionForClass(const QString &className);
// The first argument of the innermost call around the formula's first ")", without its part
// from the first point on: the key of the price series the formula is built on ("?" for the
// view's main series).
QString GetFormulaSourceName(const QString &formula);

} // namespace korvale
