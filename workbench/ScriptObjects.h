#pragma once

#include <QObject>
#include <QString>

namespace korvale {

class Globals;

// The formula compiler as scripts reach it, "DSCompiler": Compile gives the series of a
// formula in the current view, or Nothing.
class ScriptCompiler : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *Compile(const QString &formula);
};

// The script host (with "Application") and the user's macros, registered as "Macros", with
// the hooks that run them from the toolbar and strategies.
void RegisterMacros(Globals &g);
// Last of the start-up: the user's script modules, the program's named objects, the
// scripted data series, and the engine's set-up.
void RegisterScripting(Globals &g);
// Saves the changed macros and schedules and lets scripting go.
void ReleaseScripting(Globals &g);

} // namespace korvale
