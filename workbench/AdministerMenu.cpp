#include "workbench/AdministerMenu.h"

#include "core/FormSupport.h"
#include "core/frmAdministrator.h"
#include "workbench/CommandActions.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

void RegisterAdministerMenu(ReruZuvud &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdAdministerUsers"), [&window] {
        auto *users =
            LoadedOrNewForm<frmAdministrator>(QStringLiteral("frmAdministrator"), &window);
        users->show();
        users->raise();
        users->activateWindow();
    });
}

} // namespace korvale
