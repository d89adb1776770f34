#include "workbench/Startup.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/frmSplash.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/PropertyBag.h"
#include "workbench/ProgramTables.h"
#include "workbench/ReruZuvud.h"

#include <memory>

namespace korvale {

void ReadStartupBag()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("Startup"));
    const QVariant value = bag.ReadProperty(QStringLiteral("LastHistoryUpdate"));
    G().LastHistoryUpdate = value.canConvert<QDate>() ? value.toDate() : QDate();
}

ReruZuvud *RunStartup()
{
    G().Tables = ProgramTables();
    ReadStartupBag();
    LoadSettings();

    auto splash = std::make_unique<frmSplash>();
    splash->show();
    splash->SetMessage(QStringLiteral("Initializing database connections"));
    if (!OpenDatabase()) {
        MsgBoxShow(QStringLiteral("Unable to make a database connection."), MsgBox::OKOnly,
                   QStringLiteral("Startup Failure"));
        return nullptr;
    }
    Dialogs().DoEvents();
    splash->SetMessage(QStringLiteral("Loading"));

    auto main = std::make_unique<ReruZuvud>();
    try {
        main->Initialize();
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::OKOnly, QStringLiteral("Error Loading ReruZuvud"));
        return nullptr;
    }
    G().CurrentUser = LoadUser(G().CurrentUserId);
    splash->hide();
    main->show();
    return main.release();
}

} // namespace korvale
