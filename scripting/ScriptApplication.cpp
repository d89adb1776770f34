/*
 * Holds values and objects for scripts, reached by position from 1 or by key. Add, Item and Remove
 * pass an Error on to RaiseToScript, while position only throws and so belongs inside their try
 * blocks.
 */
#include "scripting/ScriptApplication.h"

#include "platform/Error.h"
#include "scripting/HostObject.h"
#include "scripting/ScriptEngine.h"

namespace korvale {

void ScriptContents::Add(const QVariant &item, const QString &key)
{
    try {
        Entry entry{item, nullptr, false};
        // Only a variant holding exactly a QObject pointer is taken as an object. Item later goes
        // by the IsObject flag, not by whether Object is null.
        if (item.canConvert<QObject *>() && item.typeId() == QMetaType::QObjectStar) {
            entry.Object = item.value<QObject *>();
            entry.IsObject = true;
        }
        m_items.Add(entry, key);
    } catch (const Error &e) {
        RaiseToScript(e);
    }
}

int ScriptContents::position(const QVariant &indexOrKey) const
{
    if (indexOrKey.typeId() == QMetaType::QString) {
        // IndexOf gives 0 for an unknown key. A string is a key even when it reads as a number,
        // such as "2".
        const int at = m_items.IndexOf(indexOrKey.toString());
        if (at == 0)
            throw Error(ErrorNumber::InvalidProcedureCall);
        return at;
    }
    bool number = false;
    const int at = indexOrKey.toInt(&number);
    if (!number || at < 1 || at > m_items.Count())
        throw Error(ErrorNumber::InvalidProcedureCall);
    return at;
}

QVariant ScriptContents::Item(const QVariant &indexOrKey) const
{
    try {
        const Entry &entry = m_items.Item(position(indexOrKey));
        if (entry.IsObject)
            return QVariant::fromValue<QObject *>(ProgramOwned(entry.Object.data()));
        return entry.Value;
    } catch (const Error &e) {
        RaiseToScript(e);
        return {};
    }
}

void ScriptContents::Remove(const QVariant &indexOrKey)
{
    try {
        m_items.Remove(position(indexOrKey));
    } catch (const Error &e) {
        RaiseToScript(e);
    }
}

} // namespace korvale
