#pragma once

namespace korvale {

class MainWindowHost;

// The explorer's popup menu "Didorovo": its items switched on and checked for the selected
// node each time it opens, and their commands.
void RegisterExplorerCommands(MainWindowHost &window);

} // namespace korvale
