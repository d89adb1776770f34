#pragma once

#include "core/PropertyItem.h"

#include <QMetaType>
#include <memory>

namespace korvale {

// What an object edited in the property grid answers: it describes itself as a collection of
// property items, takes edited values back one by one or as a whole collection, and
// remembers that it changed.
//
// SetProperty compares the name exactly, converts the value to the member's type, stores it
// through the member's own rules and sets Dirty, also for a name it does not handle (which
// changes nothing else). It may raise korvale::Error when a value cannot be applied; the
// callers that apply the person's edits show the error's description (ApplyProperty).
class PropertySheet
{
public:
    virtual ~PropertySheet() = default;

    // A new collection of new items built from the current state, keyed by item name, in
    // display order.
    virtual PropertyItems GetProperties() = 0;
    virtual QVariant SetProperty(const QString &name, const QVariant &value) = 0;
    // Applies the items in collection order, each through SetProperty with its name and
    // value; an item that fails is reported and the rest still go through.
    virtual void SetProperties(const PropertyItems &items);

    virtual bool Dirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
};

// Shared by the grid and its hosts. A window that edits itself hands the grid a pointer
// that does not own it (a shared_ptr with an empty deleter) and outlives the grid.
using PropertySheetPtr = std::shared_ptr<PropertySheet>;

// Applies one value; when the object raises an Error, shows its description in a message box
// and returns false (values applied before stay). False too when the object showed its own
// refusal (NoteRefusedProperty).
bool ApplyProperty(PropertySheet &sheet, const QString &name, const QVariant &value);

// Told by a sheet that shows a refused value itself instead of raising it (PropertyTable's
// ShowErrors), so that ApplyProperty reports the value as not taken.
void NoteRefusedProperty();

// While one lives, an edit of an object whose every edit is stored at once (PropertyTable's
// Store, and the main window's objects stored as each edit is made) stays in the object,
// changed, for a later save: a close takes what is still being typed this way, and stores it
// with everything else in its one transaction.
class StoringLater
{
public:
    StoringLater();
    ~StoringLater();
    StoringLater(const StoringLater &) = delete;
    StoringLater &operator=(const StoringLater &) = delete;

    static bool Active();
};

// The message of objects that report a property name they do not have.
QString NoSuchPropertyMessage(const QString &name);

} // namespace korvale

Q_DECLARE_METATYPE(korvale::PropertySheetPtr)
