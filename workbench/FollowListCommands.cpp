#include "workbench/FollowListCommands.h"

#include "annotations/ReportCommands.h"
#include "workbench/CommandActions.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

void RegisterFollowListCommands(ReruZuvud &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsReportsTechnical"), TrendlinesReport);
    window.StartupWindows().Register(QStringLiteral("frmReport"),
                                     [&window] { ReopenReportWindow(&window); });
}

} // namespace korvale
