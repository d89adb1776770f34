#pragma once

namespace korvale {

class ReruZuvud;

// What scripting needs of the main window: the window and the memo editor as named objects,
// the memo editor for a macro's Edit, the settings dialog closed by every set-up, the macro
// names for the toolbar's macro, Tools > "Scheduler..." and "Scripting...", the script editor
// and the list window as named objects, and the list window told each symbol switch.
void RegisterScriptingCommands(ReruZuvud &window);

} // namespace korvale
