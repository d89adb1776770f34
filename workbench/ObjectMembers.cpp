#include "workbench/ObjectMembers.h"

#include "core/Global.h"
#include "core/Globals.h"

#include <QMetaMethod>
#include <QObject>
#include <array>

namespace korvale {

namespace {

std::optional<QMetaMethod> findMethod(const QObject *object, const char *name, int argumentCount)
{
    if (!object)
        return std::nullopt;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
            continue;
        if (method.name() == name && method.parameterCount() == argumentCount)
            return method;
    }
    return std::nullopt;
}

} // namespace

QString BareClass(const QObject *object)
{
    const QVariant identifier = object ? object->property("Class") : QVariant();
    return identifier.isValid() ? GetKeyFromPath(identifier.toString()) : QString();
}

QString TextMember(const QObject *object, const char *name)
{
    return object ? object->property(name).toString() : QString();
}

QString ObjectName(const QObject *object)
{
    if (!object)
        return QString();
    const QVariant name = object->property("Name");
    return name.isValid() ? name.toString() : object->objectName();
}

bool HasMember(const QObject *object, const char *name, int argumentCount)
{
    return findMethod(object, name, argumentCount).has_value();
}

std::optional<QVariant> CallMember(QObject *object, const char *name, const QVariantList &arguments)
{
    const auto method = findMethod(object, name, int(arguments.size()));
    if (!method || arguments.size() > 3)
        return std::nullopt;
    QVariantList converted = arguments;
    std::array<QGenericArgument, 3> args;
    for (int i = 0; i < converted.size(); ++i) {
        const QMetaType type(method->parameterType(i));
        if (type.id() != QMetaType::QVariant && !converted[i].convert(type))
            return std::nullopt;
        args[i] = type.id() == QMetaType::QVariant
                      ? QGenericArgument("QVariant", &converted[i])
                      : QGenericArgument(type.name(), converted[i].constData());
    }
    const QMetaType returnType(method->returnType());
    QVariant result;
    bool ok = false;
    if (returnType.id() == QMetaType::Void) {
        ok = method->invoke(object, Qt::DirectConnection, args[0], args[1], args[2]);
    } else {
        result = QVariant(returnType);
        ok = method->invoke(object, Qt::DirectConnection,
                            QGenericReturnArgument(returnType.name(), result.data()), args[0],
                            args[1], args[2]);
    }
    if (!ok)
        return std::nullopt;
    return result;
}

QStringList PublishedNames(QObject *collection)
{
    QStringList names;
    const int count = collection ? collection->property("Count").toInt() : 0;
    for (int i = 1; i <= count; ++i)
        if (const auto item = CallMember(collection, "Item", {i}))
            names << TextMember(item->value<QObject *>(), "Name");
    return names;
}

QObject *RegisteredCollection(const QString &className)
{
    const Globals *g = GlobalsOrNull();
    const ObjectClass *objectClass = g ? g->ObjectClasses.Find(className) : nullptr;
    return objectClass && objectClass->Collection ? objectClass->Collection() : nullptr;
}

} // namespace korvale
