#include "workbench/AdministerMenu.h"

#include "core/CommandActions.h"
#include "core/FormSupport.h"
#include "core/frmAdministrator.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

void RegisterAdministerMenu(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdAdministerUsers"), [&window] {
        auto *users = LoadedOrNewForm<frmAdministrator>(QStringLiteral("frmAdministrator"),
                                                        &window.MainWidget());
        users->show();
        users->raise();
        users->activateWindow();
    });
}

} // namespace korvale
