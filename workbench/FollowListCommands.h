#pragma once

namespace korvale {

class MainWindowHost;

// The main window's commands over the whole follow list: Tools > Reports > "Trends and
// Signals", and the list report window reopened with the last workspace.
void RegisterFollowListCommands(MainWindowHost &window);

} // namespace korvale
