#include "workbench/WindowSettingsCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SettingsCommands.h"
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
        const ProgramSettings former = G().Settings;
        frmSettings *settings = frmSettings::Instance();
        settings->setParent(&window.MainWidget(), settings->windowFlags());
        settings->exec();
        if (!settings->Restart)
            return;
        // Copied: the window's closing lets go of the dialog.
        const PendingConnections confirmed = settings->ConfirmedConnections();
        MsgBoxShow(QStringLiteral("The application will have to be restarted for the new "
                                  "settings to take effect."),
                   MsgBox::OKOnly | MsgBox::Information);
        // The window's closing stores every change into the databases in use, where it was read;
        // only then are the new ones remembered for the next start. A close the person cancelled
        // leaves them chosen for the closing that ends the program; changes that could not be
        // stored leave the program on its databases.
        window.CloseForOtherDatabases(confirmed, former);
    });
}

} // namespace korvale
