#include "core/Database.h"

#include "core/ConnectionString.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QSettings>

namespace korvale {

namespace {

// The program folder's own configuration (not the database): what must be known before the
// database is open.
QSettings programConfig()
{
    return QSettings(ProgramFile(QStringLiteral("Korvale.ini")), QSettings::IniFormat);
}

QString connectionFailureMessage(const QString &connectionString)
{
    const ConnectionString cs(connectionString);
    if (cs.kind() == ConnectionString::Kind::SQLite) {
        const QFileInfo file(cs.sqliteFile());
        return QStringLiteral(
                   "Can not establish a connection to %1.  This file should be located in "
                   "the program folder (%2).  Check that it exists and try again.")
            .arg(file.fileName(), file.absolutePath());
    }
    QString name = cs.value(QStringLiteral("Database"));
    if (name.isEmpty())
        name = cs.value(QStringLiteral("DSN"));
    return QStringLiteral(
               "Can not establish a connection to %1.  Check that it exists and try again.")
        .arg(name);
}

} // namespace

QString DefaultConnectionString()
{
    // The database password is a setting of the program folder's configuration, "tulmir"
    // unless set there; SQLite itself ignores it.
    const QString password =
        programConfig()
            .value(QStringLiteral("Database/Password"), QStringLiteral("tulmir"))
            .toString();
    return ConnectionString()
        .set(QStringLiteral("Driver"), QStringLiteral("SQLite"))
        .set(QStringLiteral("Database"), QStringLiteral("KorvaleDB.sqlite"))
        .set(QStringLiteral("DefaultDir"), ProgramFolder())
        .set(QStringLiteral("Uid"), QString())
        .set(QStringLiteral("Pwd"), password)
        .text();
}

bool OpenDatabase()
{
    Globals &g = G();
    // Without the program's tables a new database would be left empty.
    KORVALE_CHECK_X(!g.Tables.isEmpty(), "the composition sets Globals::Tables first");
    const bool useDefault = g.ActiveConnectionString.isEmpty();
    const QString connectionString =
        useDefault ? DefaultConnectionString() : g.ActiveConnectionString;
    g.ActiveConnectionString = connectionString;

    g.MainConnection = std::make_shared<DBConnection>();
    g.MainConnection->DBConnectionString = connectionString;
    g.MainConnection->AllowCreate = useDefault;
    g.MainConnection->OpenConnection();
    if (!g.MainConnection->IsOpen()) {
        MsgBoxShow(connectionFailureMessage(connectionString));
        return false;
    }
    if (!EnsureTables(*g.MainConnection, g.Tables)) {
        MsgBoxShow(g.MainConnection->LastError());
        g.MainConnection->Close();
        MsgBoxShow(connectionFailureMessage(connectionString));
        return false;
    }
    g.PriceConnection = g.MainConnection;
    return true;
}

} // namespace korvale
