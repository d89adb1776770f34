/*
 * Connects the technical report to the main window: its menu command, its reopening at startup,
 * and its selected row, which follows the charted symbol.
 */
#include "workbench/FollowListCommands.h"

#include "annotations/ReportCommands.h"
#include "annotations/frmReport.h"
#include "core/CommandActions.h"
#include "platform/FormRegistry.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

void RegisterFollowListCommands(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsReportsTechnical"), TrendlinesReport);
    // The lambda keeps a reference to the window, so the window must outlive this registration.
    window.RegisterStartupWindow(QStringLiteral("frmReport"),
                                 [&window] { ReopenReportWindow(&window.MainWidget()); });
    // An open report keeps the chart's symbol's row selected.
    window.FollowSymbol([](const QString &ticker) {
        if (auto *report = qobject_cast<frmReport *>(FindForm(QStringLiteral("frmReport"))))
            report->SetCurrentSymbol(ticker);
    });
}

} // namespace korvale
