#pragma once

#include <QStringList>

namespace korvale {

class WorkbenchHost;

// What scripting needs of the main window: the window and the memo editor as named objects,
// the memo editor for a macro's Edit, the settings dialog closed by every set-up, Tools >
// "Scheduler..." and "Scripting...", the script editor and the list window as named objects,
// and the list window told each symbol switch.
void RegisterScriptingCommands(WorkbenchHost &window);

// The names of the current host's macros, in collection order (the toolbar macro's choices);
// none without a host.
QStringList MacroNames();

} // namespace korvale
