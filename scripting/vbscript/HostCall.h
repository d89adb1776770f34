#pragma once

#include "scripting/HostObject.h"
#include "scripting/vbscript/Value.h"

#include <QVariant>
#include <functional>

// Script values meeting program objects: properties and methods called through the
// meta-object system with the interpreter's values, and the conversions between Variants and
// QVariants at the engine's edge.
namespace korvale::vbscript {

// Where a call site remembers the member it found for the last class it saw.
struct MemberCache
{
    const QMetaObject *Meta = nullptr;
    const HostClass::Member *Member = nullptr;
};

// The object a value holds: Object required for anything else, Object variable not set for
// Nothing.
QObject *ObjectOf(const Value &value);

// object.name(args) of a program object, whose metaObject() is `meta` (the scripts' own
// classes answer through ClassInstance): a property's value (with arguments, an element of it)
// or a method's result. Raises Object doesn't support this property or method for an unknown
// name.
Value GetMember(QObject *object, const QMetaObject *meta, MemberCache &cache, const QString &name,
                const Value *args, int count, bool hasArgs);
void SetMember(QObject *object, const QMetaObject *meta, MemberCache &cache, const QString &name,
               const Value *args, int count, const Value &value);
// The default member of an object, read or called with arguments.
Value GetDefault(QObject *object, const Value *args, int count);
void SetDefault(QObject *object, const Value *args, int count, const Value &value);
Value DefaultValue(QObject *object);
// Whether an object has a default member.
bool HasDefault(QObject *object);

// An element of a value that arguments follow: of an array, or of an object's default member.
Value Indexed(const Value &value, const Value *args, int count);
// A Let to a variable of an object: an object held there takes the value through its default
// member; anything else is replaced.
void LetInto(Value &target, Value value);

// A collection of the interpreter's own (RegExp's matches) whose items count from 0.
class ScriptCollection
{
public:
    virtual ~ScriptCollection() = default;
    virtual int Count() const = 0;
    virtual Value At(int index) const = 0;
};

// For Each over a program collection: Count, then Item(1) to Item(Count), one at a time (a
// ScriptCollection's items from 0). Object not a collection for any other object.
int CollectionCount(QObject *object);
Value CollectionItem(QObject *object, int position);

// A QVariant from the program as a script value: numbers, text, Booleans, dates, lists as
// arrays, QObject pointers as objects (script-owned ones adopted), null as Null, an invalid
// QVariant as Empty.
Value FromVariant(const QVariant &value);
// A script value for the program: Empty an invalid QVariant, Null a null one, Nothing a null
// QObject pointer, arrays QVariantLists (by the first dimension), dates QDateTimes. Objects
// the scripts own are passed to `keep`, so that they outlive the hand-over.
// Arrays nested more than a thousand deep, or more than MaxArrayElements elements in all,
// are refused.
using Keep = std::function<void(const std::shared_ptr<ObjectRef> &)>;
QVariant ToVariant(const Value &value, const Keep &keep = {});

} // namespace korvale::vbscript
