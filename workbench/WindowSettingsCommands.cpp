#include "workbench/WindowSettingsCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/frmConnection.h"
#include "core/frmSettings.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

void RegisterWindowSettingsCommands(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdViewSettings"), [&window] {
        if (View *view = CurrentViewOrNull())
            view->Save();
        frmSettings *settings = frmSettings::Instance();
        settings->setParent(&window.MainWidget(), settings->windowFlags());
        settings->exec();
        if (!settings->Restart)
            return;
        MsgBoxShow(QStringLiteral("The application will have to be restarted for the new "
                                  "settings to take effect."),
                   MsgBox::OKOnly | MsgBox::Information);
        window.MainWidget().close();
    });
}

} // namespace korvale
