#include "workbench/ToolWindowCommands.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/frmFilter.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainWindowHost.h"

#include <QProgressBar>
#include <QTreeWidget>

namespace korvale {

frmFilter &FilterWindow(MainWindowHost &window)
{
    if (auto *form = qobject_cast<frmFilter *>(FindForm(QStringLiteral("frmFilter"))))
        return *form;
    return *new frmFilter(&window.MainWidget());
}

void ClearFlags(MainWindowHost &window)
{
    if (!G().FollowList)
        return;
    WaitCursor wait;
    QProgressBar *bar = window.Status().ProgressBar();
    window.DisplayProgressBar(true);
    bar->setRange(0, G().FollowList->Count());
    window.Controls().TreeView->setVisible(false);
    Dialogs().DoEvents();
    const std::optional<int> cleared =
        G().FollowList->ClearFlags([bar](int visited) { bar->setValue(visited); });
    // The explorer shows the items' marks: it is rebuilt once for all that changed.
    if (cleared.value_or(0) > 0)
        window.RefreshTreeView();
    window.Controls().TreeView->setVisible(true);
    window.DisplayProgressBar(false);
    if (cleared)
        window.SetStatusPanel(QStringLiteral("Done"));
}

void RegisterToolWindowCommands(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsFilter"), [&window] {
        frmFilter &form = FilterWindow(window);
        form.show();
        form.raise();
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsClearFlags"),
                                 [&window] { ClearFlags(window); });
}

} // namespace korvale
