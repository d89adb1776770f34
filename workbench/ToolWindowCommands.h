#pragma once

namespace korvale {

class ReruZuvud;
class frmFilter;

// Tools > Filter... (the follow-list filter window) and Tools > Clear flags. The other tool
// windows of the Tools and View menus come with their subsystems, which set their commands.
void RegisterToolWindowCommands(ReruZuvud &window);
// The follow-list filter window, created (hidden) when it is not loaded.
frmFilter &FilterWindow(ReruZuvud &window);
// Clears the alert flag, the signal and the last signal of every follow item that has one,
// saving each item changed.
void ClearFlags(ReruZuvud &window);

} // namespace korvale
