#include "core/ConnectionParts.h"

#include "core/ConnectionString.h"

#include <algorithm>

namespace korvale {

namespace {

// The folder of a file path, up to and including its last separator (either kind).
qsizetype folderLength(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

} // namespace

void GetODBCConnectParts(ConnectionParts &parts, const QString &connectionString)
{
    const ConnectionString cs(connectionString);
    const std::pair<const char *, QString ConnectionParts::*> keys[] = {
        {"DSN", &ConnectionParts::Datasource}, {"DATABASE", &ConnectionParts::Database},
        {"DBQ", &ConnectionParts::Database},   {"UID", &ConnectionParts::UserName},
        {"PWD", &ConnectionParts::Password},   {"DRIVER", &ConnectionParts::Driver},
        {"SERVER", &ConnectionParts::Server},
    };
    for (const auto &[key, part] : keys)
        if (cs.contains(QLatin1String(key)))
            parts.*part = cs.value(QLatin1String(key));
}

bool IsDataSource(const QString &datasource)
{
    return !datasource.isEmpty() && datasource != NoDataSource;
}

bool UsesServer(const QString &datasource, const QString &driver)
{
    return IsDataSource(datasource) || driver.compare(PostgreSQLDriver, Qt::CaseInsensitive) == 0;
}

QString BuildConnectionString(const ConnectionInputs &in)
{
    ConnectionString cs;
    if (IsDataSource(in.Datasource)) {
        // An empty attribute would override what the data source itself says.
        cs.set(QStringLiteral("DSN"), in.Datasource);
        if (!in.Database.isEmpty())
            cs.set(QStringLiteral("DATABASE"), in.Database);
        if (!in.Server.isEmpty())
            cs.set(QStringLiteral("SERVER"), in.Server);
        if (!in.UserName.isEmpty())
            cs.set(QStringLiteral("UID"), in.UserName);
        return cs.text();
    }
    if (in.Driver.compare(SQLiteDriver, Qt::CaseInsensitive) == 0) {
        cs.set(QStringLiteral("DRIVER"), SQLiteDriver).set(QStringLiteral("DATABASE"), in.Database);
    } else if (in.Driver.compare(PostgreSQLDriver, Qt::CaseInsensitive) == 0) {
        cs.set(QStringLiteral("DRIVER"), PostgreSQLDriver)
            .set(QStringLiteral("SERVER"), in.Server)
            .set(QStringLiteral("DATABASE"), in.Database);
    } else {
        const qsizetype folder = folderLength(in.Database);
        cs.set(QStringLiteral("DRIVER"), in.Driver, true)
            .set(QStringLiteral("DBQ"), in.Database.mid(folder))
            .set(QStringLiteral("DEFAULTDIR"), in.Database.left(folder));
    }
    return cs.set(QStringLiteral("UID"), in.UserName).text();
}

QString WithPassword(const QString &connectionString, const QString &password)
{
    if (password.isEmpty())
        return connectionString;
    return ConnectionString(connectionString).set(QStringLiteral("PWD"), password).text();
}

QString PasswordFree(const QString &connectionString)
{
    const ConnectionString cs(connectionString);
    return cs.hasPassword() ? cs.withoutPassword() : connectionString;
}

QStringList DriverNames(const QStringList &dataSourceDrivers)
{
    QStringList names = dataSourceDrivers;
    names << SQLiteDriver << PostgreSQLDriver;
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    names.removeAll(QString());
    return names;
}

} // namespace korvale
