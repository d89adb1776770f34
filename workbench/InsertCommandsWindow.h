#pragma once

namespace korvale {

class ReruZuvud;

// The Insert menu's commands on the main window: Chart, the indicator commands, and the
// enabling of its items when it opens.
void RegisterInsertCommands(ReruZuvud &window);

} // namespace korvale
