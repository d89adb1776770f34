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

// Scripting's run-long objects: the script host with the program's named objects, the
// user's script modules and macros (registered as "Macros"), the scripted data series, and
// the hooks that run macros from the toolbar and strategies. Ends with the engine's set-up.
void RegisterScripting(Globals &g);
// Saves the changed macros and schedules and lets scripting go.
void ReleaseScripting(Globals &g);

} // namespace korvale
