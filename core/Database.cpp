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

QSettings programConfig()
{
    return QSettings(ProgramConfigFile(), QSettings::IniFormat);
}

// One message for a main database that can't be opened: the connection's own sentence (it
// names the database and the reason), or for a database file that is not there, where it is
// looked for.
QString connectionFailureMessage(const QString &connectionString, const DBConnection &connection)
{
    const ConnectionString cs(connectionString);
    if (cs.kind() != ConnectionString::Kind::SQLite || QFileInfo::exists(cs.sqliteFile()))
        return connection.LastError();
    const QFileInfo file(cs.sqliteFile());
    // A folder that is not there to hold the file: told apart, since checking for the file
    // would not help.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Can not establish a connection to %1.  The folder %2 it should be "
                              "located in %3.")
            .arg(file.fileName(), folder.absoluteFilePath(),
                 folder.exists() ? QStringLiteral("is a file, not a folder")
                                 : QStringLiteral("does not exist"));
    return QStringLiteral("Can not establish a connection to %1.  This file should be located in "
                          "the program folder (%2).  Check that it exists and try again.")
        .arg(file.fileName(), file.absolutePath());
}

} // namespace

namespace {

// The database password is a setting of the program folder's configuration, "tulmir" unless
// set there; SQLite itself ignores it.
QString databasePassword()
{
    return programConfig()
        .value(QStringLiteral("Database/Password"), QStringLiteral("tulmir"))
        .toString();
}

const QString RememberedKey = QStringLiteral("Database/ConnectionString");

} // namespace

QString ProgramConfigFile()
{
    return ProgramFile(QStringLiteral("Korvale.ini"));
}

QString DefaultConnectionString()
{
    return ConnectionString()
        .set(QStringLiteral("Driver"), QStringLiteral("SQLite"))
        .set(QStringLiteral("Database"), QStringLiteral("KorvaleDB.sqlite"))
        .set(QStringLiteral("DefaultDir"), ProgramFolder())
        .set(QStringLiteral("Uid"), QString())
        .set(QStringLiteral("Pwd"), databasePassword())
        .text();
}

void RememberMainDatabase(const QString &connectionString)
{
    QSettings config = programConfig();
    config.setValue(RememberedKey, ConnectionString(connectionString).withoutPassword());
    config.sync();
}

QString StartupConnectionString()
{
    const QString remembered = programConfig().value(RememberedKey).toString();
    if (remembered.isEmpty())
        return DefaultConnectionString();
    return ConnectionString(remembered).set(QStringLiteral("Pwd"), databasePassword()).text();
}

bool OpenDatabase()
{
    Globals &g = G();
    // Without the program's tables a new database would be left empty.
    KORVALE_CHECK_X(!g.Tables.isEmpty(), "the composition sets Globals::Tables first");
    const QString connectionString =
        g.ActiveConnectionString.isEmpty() ? StartupConnectionString() : g.ActiveConnectionString;
    // Only the program's own default database is created when it is missing.
    const bool useDefault = connectionString == DefaultConnectionString();
    g.ActiveConnectionString = connectionString;

    g.MainConnection = std::make_shared<DBConnection>();
    g.MainConnection->DBConnectionString = connectionString;
    g.MainConnection->AllowCreate = useDefault;
    if (!g.MainConnection->TryOpen()) {
        MsgBoxShow(connectionFailureMessage(connectionString, *g.MainConnection), MsgBox::Critical);
        return false;
    }
    if (!EnsureTables(*g.MainConnection, g.Tables)) {
        MsgBoxShow(g.MainConnection->LastError(), MsgBox::Critical);
        g.MainConnection->Close();
        return false;
    }
    g.PriceConnection = g.MainConnection;
    return true;
}

} // namespace korvale
