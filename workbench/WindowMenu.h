#pragma once

namespace korvale {

class MainWindowHost;

// The Window menu: the list of the program's visible windows, choosing one of them, and
// Cascade.
void RegisterWindowMenu(MainWindowHost &window);
// Rebuilds the list from the loaded windows; Cascade is offered with more than one.
void RefreshWindowsMenu(MainWindowHost &window);

} // namespace korvale
