#include "workbench/Startup.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SettingsCommands.h"
#include "core/User.h"
#include "core/frmConnection.h"
#include "core/frmLogon.h"
#include "core/frmSettings.h"
#include "core/frmSplash.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/PropertyBag.h"
#include "workbench/DeferredIconStyle.h"
#include "workbench/MainClientArea.h"
#include "workbench/ProgramTables.h"
#include "workbench/ReruZuvud.h"

#include <memory>

namespace korvale {

namespace {

// The settings dialog, modal, so that the person can correct the connection strings; true when
// one was changed, which takes effect when the program starts again. The start-up then ends
// without storing anything the window read, so the new one is remembered at once.
bool correctConnections()
{
    frmSettings *settings = frmSettings::Instance();
    settings->exec();
    if (settings->Restart)
        RememberForTheNextStart(settings->ConfirmedConnections());
    return settings->Restart;
}

// While the main window initialises, saved properties that can't be read let the person
// correct the connection strings; a changed one ends the start-up.
class ConnectionCorrection
{
public:
    ConnectionCorrection()
    {
        // Asked once a start-up, however many readers find the saved properties unreadable.
        G().SavedPropertiesUnreadable = [this] {
            if (m_asked)
                return;
            m_asked = true;
            m_restart = correctConnections();
        };
    }
    ~ConnectionCorrection() { G().SavedPropertiesUnreadable = nullptr; }
    ConnectionCorrection(const ConnectionCorrection &) = delete;
    ConnectionCorrection &operator=(const ConnectionCorrection &) = delete;

    bool RestartNeeded() const { return m_restart; }

private:
    bool m_asked = false;
    bool m_restart = false;
};

// With several users on the database the person logs on before the window loads: the user
// admitted is the current user, whose follow list, views and rights the window loads. Denied
// or given up, the program ends.
bool logOn()
{
    MultiUser_frmLogOn logon;
    logon.exec();
    return logon.Action == QLatin1String("Admit");
}

} // namespace

void ReadStartupBag()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("Startup"));
    const QVariant value = bag.ReadProperty(QStringLiteral("LastHistoryUpdate"));
    G().LastHistoryUpdate = value.canConvert<QDate>() ? value.toDate() : QDate();
}

ReruZuvud *RunStartup()
{
    UseDeferredIconStyle();
    G().Tables = ProgramTables();
    ReadStartupBag();
    LoadSettings();

    auto splash = std::make_unique<frmSplash>();
    splash->show();
    splash->SetMessage(QStringLiteral("Initializing database connections"));
    // The settings load opened the database with its tables, and the program goes on with that
    // connection; one that could not be opened has said why once, and is not tried again.
    const bool settingsRead = G().MainConnection && G().MainConnection->IsOpen();
    if (!settingsRead) {
        MsgBoxShow(QStringLiteral("Unable to make a database connection."),
                   MsgBox::OKOnly | MsgBox::Critical, QStringLiteral("Startup Failure"));
        return nullptr;
    }
    // A database that can't be written to is used as it is; the person hears so before any
    // work is done in it.
    if (const QString readOnly = G().MainConnection->ReadOnlyWarning(); !readOnly.isEmpty())
        MsgBoxShow(readOnly, MsgBox::OKOnly | MsgBox::Exclamation);
    Dialogs().DoEvents();
    if (G().Settings.MultiUser) {
        splash->hide();
        if (!logOn())
            return nullptr;
        splash->show();
    }
    splash->SetMessage(QStringLiteral("Loading"));

    auto main = std::make_unique<ReruZuvud>();
    main->StartupMessage = [&splash](const QString &text) { splash->SetMessage(text); };
    ConnectionCorrection correction;
    try {
        // False: the connections could not be used and the window has shut the program
        // down; there is nothing more to report.
        if (!main->Form_Initialize())
            return nullptr;
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::OKOnly, QStringLiteral("Error Loading ReruZuvud"));
        return nullptr;
    }
    if (correction.RestartNeeded()) {
        main->Unload();
        MsgBoxShow(QStringLiteral(
            "The application will have to be restarted for the new settings to take effect."));
        return nullptr;
    }
    Current().SetUser(LoadUser(Current().UserId()));
    splash->hide();
    main->show();
    main->Controls().Plexaran.MakeAfterFirstFrame(*main->windowHandle());
    return main.release();
}

} // namespace korvale
