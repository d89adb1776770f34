#include "platform/FormRegistry.h"

#include <QMetaObject>
#include <QPointer>

namespace korvale {

namespace {
QList<QPointer<QObject>> &forms()
{
    static QList<QPointer<QObject>> list;
    list.removeAll(nullptr);
    return list;
}
} // namespace

void RegisterForm(QObject *form)
{
    if (!form || forms().contains(form))
        return;
    forms().append(form); // a QPointer: a destroyed window drops out by itself
}

QObject *FindForm(const QString &name)
{
    for (const auto &f : forms())
        if (f && f->objectName() == name)
            return f;
    return nullptr;
}

bool IsFormLoaded(const QString &name)
{
    return FindForm(name) != nullptr;
}

QList<QObject *> LoadedForms()
{
    QList<QObject *> out;
    for (const auto &f : forms())
        if (f)
            out << f;
    return out;
}

void UnloadFormsExcept(QObject *keep)
{
    const QList<QObject *> loaded = LoadedForms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        QObject *form = *it;
        if (form == keep)
            continue;
        // close() is a slot of every window; a window made to be deleted on close goes by
        // itself. One kept for its next display only hid: it leaves the registry and is
        // deleted once control is back in the event loop, so that a caller still using it
        // in this call is not left with a dangling window.
        QPointer<QObject> guard(form);
        QMetaObject::invokeMethod(form, "close", Qt::DirectConnection);
        if (guard) {
            forms().removeAll(form);
            form->deleteLater();
        }
    }
}

} // namespace korvale
