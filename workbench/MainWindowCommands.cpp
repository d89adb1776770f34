#include "workbench/MainWindowCommands.h"

#include "workbench/AdministerMenu.h"
#include "workbench/ChartCommands.h"
#include "workbench/FollowListCommands.h"
#include "workbench/HelpMenu.h"
#include "workbench/WindowMenu.h"

namespace korvale {

void RegisterMainWindowCommands(ReruZuvud &window)
{
    RegisterFollowListCommands(window);
    RegisterAdministerMenu(window);
    RegisterWindowMenu(window);
    RegisterHelpMenu(window);
    RegisterChartCommands(window);
}

} // namespace korvale
