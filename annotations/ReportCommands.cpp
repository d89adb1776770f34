#include "annotations/ReportCommands.h"

#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "annotations/ProgressReport.h"
#include "annotations/TrendReport.h"
#include "annotations/frmReport.h"
#include "core/FormSupport.h"
#include "core/Globals.h"

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("frmReport");
const QString TrendReportName = QStringLiteral("TrendlinesReport");

} // namespace

void TrendlinesReport()
{
    FollowListHost &host = ListHost();
    ProgressReport &progress = host.Progress();
    progress.Begin(G().FollowList ? G().FollowList->Count() : 0);
    auto *form = LoadedOrNewForm<frmReport>(WindowName);
    form->setWindowTitle(QStringLiteral("Trends and Signals"));
    form->ReportName = TrendReportName;
    const bool completed = TrendReport::Fill(form->Report(), progress);
    form->RefreshList();
    form->show();
    host.ShowExplorer();
    progress.SetMessage(completed ? QStringLiteral("Done") : QStringLiteral("Cancelled"));
    progress.End();
}

frmReport *ReopenReportWindow(QWidget *owner)
{
    auto *form = qobject_cast<frmReport *>(FindForm(WindowName));
    if (!form)
        form = new frmReport(owner);
    if (form->ReportName == TrendReportName)
        TrendlinesReport();
    else
        form->show();
    return form;
}

} // namespace korvale
