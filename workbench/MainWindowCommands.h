#pragma once

namespace korvale {

class MainWindowHost;

// Sets the commands of the main window's menus: each subsystem's part of the window offers a
// Register...(MainWindowHost &) that sets its items' commands, opening rules and start-up openers,
// and is called from here once, as the window is made.
void RegisterMainWindowCommands(MainWindowHost &window);

} // namespace korvale
