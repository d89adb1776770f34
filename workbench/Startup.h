#pragma once

namespace korvale {

class ReruZuvud;

// The program's start-up: hands the program's tables to the globals, reads the workspace file
// and the settings, opens the database, loads and shows the main window. Returns the main
// window, or nullptr when the start-up failed and the program must end (the messages have
// been shown).
ReruZuvud *RunStartup();
// Fills LastHistoryUpdate from "Startup.bag".
void ReadStartupBag();

} // namespace korvale
