#pragma once

namespace korvale {

class ReruZuvud;

// The Window menu: the list of the program's visible windows, choosing one of them, and
// Cascade.
void RegisterWindowMenu(ReruZuvud &window);
// Rebuilds the list from the loaded windows; Cascade is offered with more than one.
void RefreshWindowsMenu(ReruZuvud &window);

} // namespace korvale
