#pragma once

namespace korvale {

class MainWindowHost;
class frmFilter;

// Tools > Filter... (the follow-list filter window) and Tools > Clear flags. The other tool
// windows of the Tools and View menus come with their subsystems, which set their commands.
void RegisterToolWindowCommands(MainWindowHost &window);
// The follow-list filter window, created (hidden) when it is not loaded.
frmFilter &FilterWindow(MainWindowHost &window);
// Clears the alert flag, the signal and the last signal of every follow item that has one,
// saving the items changed together (FollowList::ClearFlags): when they can't be saved, the
// explorer and the items keep their marks.
void ClearFlags(MainWindowHost &window);

} // namespace korvale
