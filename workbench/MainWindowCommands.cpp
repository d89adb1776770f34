#include "workbench/MainWindowCommands.h"

#include "workbench/AdministerMenu.h"
#include "workbench/FollowListCommands.h"
#include "workbench/HelpMenu.h"
#include "workbench/WindowMenu.h"
#include "workbench/WindowSettingsCommands.h"

namespace korvale {

void RegisterMainWindowCommands(ReruZuvud &window)
{
    RegisterFollowListCommands(window);
    RegisterAdministerMenu(window);
    RegisterWindowMenu(window);
    RegisterHelpMenu(window);
    RegisterWindowSettingsCommands(window);
}

} // namespace korvale
