#pragma once

class QObject;

namespace korvale {

// Who deletes a program object that a method hands to the scripts, the same for every script
// language. By default the program keeps it. An object marked as the scripts' own, and without
// a parent, is deleted by the scripts once they drop their last reference to it: the way a
// method gives a script a new object of its own (a data point, a match, a row of a list).
void SetScriptOwned(QObject *object, bool scriptOwned = true);
bool IsScriptOwned(const QObject *object);

// A script engine that keeps its own record of who owns an object (the JScript engine's) hears
// of every mark, from when it is set on: it then follows the program's mark. One per process;
// nullptr stops it.
using ScriptOwnershipListener = void (*)(QObject *object, bool scriptOwned);
void SetScriptOwnershipListener(ScriptOwnershipListener listener);

} // namespace korvale
