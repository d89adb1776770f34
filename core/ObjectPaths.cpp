/*
 * Turns objects into paths and paths back into objects. The class half of a path picks an entry
 * from the registry in the globals, and that entry's callbacks do the finding. Classes must
 * therefore be registered before a lookup: an unknown one gets a message from
 * GetObjectByClassAndKey, but a silent nullptr from GetCollectionForClass.
 */
#include "core/ObjectPaths.h"

#include "core/Global.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

QString ClassIdentifier(const QString &className)
{
    return QStringLiteral("KRLA.") + className + QStringLiteral(".1");
}

ObjectClassRegistry::ObjectClassRegistry()
{
    Register(QStringLiteral("Trendline"), {});
}

void ObjectClassRegistry::Register(const QString &className, ObjectClass objectClass)
{
    m_classes.insert(className, std::move(objectClass));
}

const ObjectClass *ObjectClassRegistry::Find(const QString &className) const
{
    const auto it = m_classes.constFind(className);
    // The pointer leads into the hash, so a later Register can invalidate it: use it at once.
    return it == m_classes.constEnd() ? nullptr : &it.value();
}

QString GetObjectPath(const QObject *object)
{
    if (!object)
        return {};
    return GetKeyFromPath(object->property("Class").toString()) + QLatin1Char('.') +
           object->property("Key").toString();
}

QString GetPathKey(const QString &path)
{
    const qsizetype point = path.indexOf(QLatin1Char('.'));
    return point < 0 ? path : path.mid(point + 1);
}

QObject *GetObjectFromPath(const QString &path)
{
    const qsizetype point = path.indexOf(QLatin1Char('.'));
    if (point < 0)
        return GetObjectByClassAndKey(path, path);
    // Only the first point splits: "DataSeries.SMA(?.0,20)" gives "DataSeries" and "SMA(?.0,20)".
    return GetObjectByClassAndKey(path.left(point), path.mid(point + 1));
}

QObject *GetObjectByClassAndKey(const QString &className, const QString &key)
{
    if (className.isEmpty())
        return nullptr;
    const ObjectClass *objectClass = G().ObjectClasses.Find(className);
    if (!objectClass) {
        MsgBoxShow(QStringLiteral("Can't find object ") + className + QLatin1Char('.') + key +
                       QLatin1Char('.'),
                   MsgBox::Exclamation);
        return nullptr;
    }
    return objectClass->Lookup ? objectClass->Lookup(key) : nullptr;
}

QObject *GetCollectionForClass(const QString &className)
{
    const ObjectClass *objectClass = G().ObjectClasses.Find(className);
    if (!objectClass || !objectClass->Collection)
        return nullptr;
    try {
        return objectClass->Collection();
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
        return nullptr;
    }
}

QString GetFormulaSourceName(const QString &formula)
{
    QString inner = formula;
    const qsizetype close = formula.indexOf(QLatin1Char(')'));
    if (close >= 0) {
        // Searching back from the first ")" finds the innermost call: "SMA(EMA(?.0,20),5)" gives
        // "?.0,20", then "?.0", then "?". A ")" at 0 is kept out because lastIndexOf takes -1 as
        // the last character. Without "(", open is -1 and the text before ")" is used.
        const qsizetype open = close > 0 ? formula.lastIndexOf(QLatin1Char('('), close - 1) : -1;
        inner = formula.mid(open + 1, close - open - 1);
    }
    // Without a comma, left(-1) returns the whole text.
    QString argument = inner.left(inner.indexOf(QLatin1Char(',')));
    const qsizetype point = argument.indexOf(QLatin1Char('.'));
    if (point >= 0)
        argument.truncate(point);
    return argument;
}

} // namespace korvale
