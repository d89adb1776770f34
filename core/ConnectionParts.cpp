#include "core/ConnectionParts.h"

#include "core/ConnectionString.h"

#include <algorithm>

namespace korvale {

namespace {

void takePart(ConnectionParts &parts, const QString &token)
{
    const qsizetype eq = token.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString key = token.left(eq);
    const QString value = token.mid(eq + 1);
    if (key == QLatin1String("DSN"))
        parts.Datasource = value;
    else if (key == QLatin1String("DATABASE") || key == QLatin1String("DBQ"))
        parts.Database = value;
    else if (key == QLatin1String("UID"))
        parts.UserName = value;
    else if (key == QLatin1String("PWD"))
        parts.Password = value;
    else if (key == QLatin1String("Driver") || key == QLatin1String("DRIVER"))
        parts.Driver = value;
    else if (key == QLatin1String("Server") || key == QLatin1String("SERVER"))
        parts.Server = value;
}

QString part(const char *key, const QString &value)
{
    return QLatin1String(key) + QLatin1Char('=') + value + QLatin1Char(';');
}

// The folder of a file path, up to and including its last separator (either kind).
qsizetype folderLength(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

} // namespace

void GetODBCConnectParts(ConnectionParts &parts, const QString &connectionString)
{
    if (!connectionString.contains(QLatin1Char('=')))
        return;
    QString token;
    for (const QChar c : connectionString) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"')) {
            takePart(parts, token);
            token.clear();
        } else {
            token += c;
        }
    }
    takePart(parts, token);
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
    if (IsDataSource(in.Datasource)) {
        // An empty attribute would override what the data source itself says.
        QString text = part("DSN", in.Datasource);
        if (!in.Database.isEmpty())
            text += part("DATABASE", in.Database);
        if (!in.Server.isEmpty())
            text += part("SERVER", in.Server);
        if (!in.UserName.isEmpty())
            text += part("UID", in.UserName);
        return text;
    }
    if (in.Driver.compare(SQLiteDriver, Qt::CaseInsensitive) == 0)
        return part("DRIVER", SQLiteDriver) + part("DATABASE", in.Database) +
               part("UID", in.UserName);
    if (in.Driver.compare(PostgreSQLDriver, Qt::CaseInsensitive) == 0)
        return part("DRIVER", PostgreSQLDriver) + part("SERVER", in.Server) +
               part("DATABASE", in.Database) + part("UID", in.UserName);
    const qsizetype folder = folderLength(in.Database);
    return part("DRIVER", QLatin1Char('{') + in.Driver + QLatin1Char('}')) +
           part("DBQ", in.Database.mid(folder)) + part("DEFAULTDIR", in.Database.left(folder)) +
           part("UID", in.UserName);
}

QString WithPassword(const QString &connectionString, const QString &password)
{
    if (password.isEmpty())
        return connectionString;
    // Braces keep a semicolon inside the password from ending the part.
    return connectionString + part("PWD", password.contains(QLatin1Char(';'))
                                              ? QLatin1Char('{') + password + QLatin1Char('}')
                                              : password);
}

QString PasswordFree(const QString &connectionString)
{
    const ConnectionString cs(connectionString);
    if (!cs.contains(QStringLiteral("Pwd")) && !cs.contains(QStringLiteral("Password")))
        return connectionString;
    return cs.withoutPassword();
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
