#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace korvale {

// The program's loaded windows, by their object name: one registry for the whole process,
// so that a window's single instance is found, listed in the Window menu and unloaded at
// shutdown. A window registers when it loads and leaves when it is destroyed.
void RegisterForm(QObject *form);
bool IsFormLoaded(const QString &name);
QObject *FindForm(const QString &name);
QList<QObject *> LoadedForms();
// Unloads every loaded window but `keep`, newest first: each closes, saving its own state as it
// does, and is deleted (a window that only hides on close, once the event loop runs again).
void UnloadFormsExcept(QObject *keep);

} // namespace korvale
