#include "core/SettingsCommands.h"

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "platform/DialogService.h"

#include <memory>

namespace korvale {

namespace {

// The connection of that string, opened; none without a string. It closes as it goes.
std::unique_ptr<DBConnection> open(const std::optional<QString> &connectionString)
{
    if (!connectionString)
        return nullptr;
    auto connection = std::make_unique<DBConnection>();
    connection->DBConnectionString = *connectionString;
    connection->OpenConnection();
    return connection;
}

} // namespace

bool PendingConnectionsOpen(const PendingConnections &pending)
{
    if (!pending.Any())
        return true;
    const WaitCursor busy; // opening a server's database, and making its tables, takes a while
    if (const auto main = open(pending.Main)) {
        if (!main->IsOpen())
            return false;
        if (!EnsureTables(*main, G().Tables)) {
            MsgBoxShow(main->LastError(), MsgBox::Critical);
            return false;
        }
    }
    const auto workflow = open(pending.Workflow);
    return !workflow || workflow->IsOpen();
}

void RememberForTheNextStart(const PendingConnections &confirmed)
{
    if (confirmed.Main)
        RememberMainDatabase(*confirmed.Main);
}

void KeepConnectionsInUse(const PendingConnections &confirmed, const ProgramSettings &former)
{
    ProgramSettings &settings = G().Settings;
    if (confirmed.Main)
        settings.DBConnectionString = former.DBConnectionString;
    if (confirmed.Workflow)
        settings.WFConnectionString = former.WFConnectionString;
}

QString ConnectedDatabaseCaption(const QString &catalog)
{
    const qsizetype separator =
        std::max(catalog.lastIndexOf(QLatin1Char('/')), catalog.lastIndexOf(QLatin1Char('\\')));
    return QStringLiteral("Connected database: ") + catalog.mid(separator + 1);
}

} // namespace korvale
