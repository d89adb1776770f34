#pragma once

namespace korvale {

class ReruZuvud;

// View > Settings: saves the current view and opens the program's settings dialog; a new
// connection there ends the program so that it can be started on it.
void RegisterWindowSettingsCommands(ReruZuvud &window);

} // namespace korvale
