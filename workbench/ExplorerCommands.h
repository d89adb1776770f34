#pragma once

namespace korvale {

class ReruZuvud;

// The explorer's popup menu "Didorovo": its items switched on and checked for the selected
// node each time it opens, and their commands.
void RegisterExplorerCommands(ReruZuvud &window);

} // namespace korvale
