#pragma once

namespace korvale {

class MainWindowHost;

// The Help menu: the help topics from the program folder's help, the online help at the
// address of the setting HelpSiteAddress, and About.
void RegisterHelpMenu(MainWindowHost &window);

} // namespace korvale
