#include "workbench/WindowSettingsCommands.h"

#include "core/Globals.h"
#include "core/frmConnection.h"
#include "core/frmSettings.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "workbench/CommandActions.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

void RegisterWindowSettingsCommands(ReruZuvud &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdViewSettings"), [&window] {
        if (View *view = CurrentViewOrNull())
            view->Save();
        frmSettings *settings = frmSettings::Instance();
        settings->setParent(&window, settings->windowFlags());
        settings->exec();
        if (!settings->Restart)
            return;
        MsgBoxShow(QStringLiteral("The application will have to be restarted for the new "
                                  "settings to take effect."),
                   MsgBox::OKOnly | MsgBox::Information);
        window.close();
    });
}

} // namespace korvale
