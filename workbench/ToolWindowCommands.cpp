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
    WaitCursor wait;
    const int count = G().FollowList ? G().FollowList->Count() : 0;
    QProgressBar *bar = window.Status().ProgressBar();
    window.DisplayProgressBar(true);
    bar->setRange(0, count);
    window.Controls().TreeView->setVisible(false);
    Dialogs().DoEvents();
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        const auto item = G().FollowList->Item(i);
        if (item->Flag || item->Signal != 0 || !item->LastSignal.isEmpty()) {
            item->Flag = false;
            item->Signal = 0;
            item->LastSignal.clear();
            item->Save();
            changed = true;
        }
        bar->setValue(i);
    }
    // The explorer shows the items' marks: it is rebuilt once for all that changed.
    if (changed)
        window.RefreshTreeView();
    window.Controls().TreeView->setVisible(true);
    window.DisplayProgressBar(false);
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
