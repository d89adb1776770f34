#include "core/SettingsCommands.h"

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/DialogService.h"

#include <memory>

namespace korvale {

namespace {

std::shared_ptr<DBConnection> open(const std::optional<QString> &connectionString)
{
    if (!connectionString)
        return nullptr;
    auto connection = std::make_shared<DBConnection>();
    connection->DBConnectionString = *connectionString;
    connection->OpenConnection();
    return connection;
}

} // namespace

bool ApplyPendingConnections(const PendingConnections &pending)
{
    if (!pending.Main && !pending.Workflow)
        return true;
    const WaitCursor busy; // opening a server's database, and making its tables, takes a while
    const auto main = open(pending.Main);
    if (main && !main->IsOpen())
        return false;
    // The main database gets the program's tables it lacks, as at start-up.
    if (main && !EnsureTables(*main, G().Tables)) {
        MsgBoxShow(main->LastError(), MsgBox::Critical);
        return false;
    }
    const auto workflow = open(pending.Workflow);
    if (workflow && !workflow->IsOpen())
        return false;

    Globals &g = G();
    if (main) {
        if (g.PriceConnection == g.MainConnection)
            g.PriceConnection = main;
        g.MainConnection = main;
        RememberMainDatabase(*pending.Main);
    }
    if (workflow)
        g.PriceConnection = workflow;
    return true;
}

QString ConnectedDatabaseCaption(const QString &catalog)
{
    const qsizetype separator =
        std::max(catalog.lastIndexOf(QLatin1Char('/')), catalog.lastIndexOf(QLatin1Char('\\')));
    return QStringLiteral("Connected database: ") + catalog.mid(separator + 1);
}

} // namespace korvale
