#include "core/SettingsCommands.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/DialogService.h"

#include <memory>

namespace korvale {

namespace {

// The tab strip's border inside its outline.
constexpr float StripBorder = 30;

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
    const auto main = open(pending.Main);
    if (main && !main->IsOpen())
        return false;
    // The main database gets the program's tables it lacks, as at start-up.
    if (main && !EnsureTables(*main, G().Tables)) {
        MsgBoxShow(main->LastError());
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

SettingsLayout ArrangeSettings(const QSizeF &window, const QRectF &commandFrame, float tabRowHeight)
{
    SettingsLayout layout;
    const double w = window.width();
    const double h = window.height();
    layout.CommandFrame =
        QRectF(commandFrame.left(), h - commandFrame.height() - 400, w - 60, commandFrame.height());
    layout.TabStrip = QRectF(125, 60, w - 250, layout.CommandFrame.top() - 60);
    const QRectF client(layout.TabStrip.left() + StripBorder, layout.TabStrip.top() + tabRowHeight,
                        layout.TabStrip.width() - 2 * StripBorder,
                        layout.TabStrip.height() - tabRowHeight - StripBorder);
    layout.Frame = QRectF(client.left(), client.top() + 15, client.width(), client.height() - 15);
    return layout;
}

} // namespace korvale
