#pragma once

namespace korvale {

class MainWindowHost;

// View > Settings: saves the current view and opens the program's settings dialog; a new
// connection there ends the program so that it can be started on it.
void RegisterWindowSettingsCommands(MainWindowHost &window);

} // namespace korvale
