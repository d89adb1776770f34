#pragma once

namespace korvale {

class Globals;

// The script host (with "Application") and the user's macros, registered as "Macros", with
// the hooks that run them from the toolbar and strategies.
void RegisterMacros(Globals &g);
// Last of the start-up: the user's script modules, the program's named objects, the
// scripted data series, and the engine's set-up.
void RegisterScripting(Globals &g);
// Lets scripting go (its changed macros and schedules were stored by the shutdown before).
void ReleaseScripting(Globals &g);

} // namespace korvale
