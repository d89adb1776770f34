#include "core/ScriptOwnership.h"

#include <QObject>
#include <QVariant>
#include <atomic>

namespace korvale {

namespace {

// The mark is a dynamic property, so that it goes with the object and costs nothing to the
// objects without it (nearly all of them). Scripts never see dynamic properties.
constexpr char Mark[] = "_korvale_scriptOwned";

std::atomic<ScriptOwnershipListener> g_listener = nullptr;

bool hasMark(const QObject &object)
{
    return object.dynamicPropertyNames().contains(QByteArrayView(Mark));
}

} // namespace

void SetScriptOwned(QObject *object, bool scriptOwned)
{
    if (!object)
        return;
    if (scriptOwned != hasMark(*object))
        object->setProperty(Mark, scriptOwned ? QVariant(true) : QVariant());
    if (const ScriptOwnershipListener listener = g_listener.load())
        listener(object, scriptOwned);
}

bool IsScriptOwned(const QObject *object)
{
    return object && !object->parent() && hasMark(*object);
}

void SetScriptOwnershipListener(ScriptOwnershipListener listener)
{
    g_listener = listener;
}

} // namespace korvale
