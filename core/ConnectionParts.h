#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvale {

// The parts of a connection string that the connection dialog shows, one box each.
struct ConnectionParts
{
    QString Datasource;
    QString Database;
    QString UserName;
    QString Password;
    QString Driver;
    QString Server;
};

// Takes the parts a connection string names, read as ConnectionString reads it: DSN, DATABASE
// or DBQ, UID, PWD, DRIVER and SERVER, in any letter case. Parts whose keys do not occur keep
// their values; a text without "=" changes nothing.
void GetODBCConnectParts(ConnectionParts &parts, const QString &connectionString);

// The data source entry that stands for "no data source".
inline const QString NoDataSource = QStringLiteral("(None)");
// The drivers the program opens itself, without ODBC.
inline const QString SQLiteDriver = QStringLiteral("SQLite");
inline const QString PostgreSQLDriver = QStringLiteral("PostgreSQL");

// What the dialog's boxes hold when a connection is tested.
struct ConnectionInputs
{
    QString Datasource;
    QString Database;
    QString Driver;
    QString Server;
    QString UserName;
};

// The connection string the boxes describe, without a password, every value quoted as
// ConnectionString writes it:
//   a data source:  DSN=<name>;[DATABASE=<db>;][SERVER=<server>;][UID=<user>;]
//                   (empty parts are left to the data source's own settings)
//   SQLite:         DRIVER=SQLite;DATABASE=<file>;UID=<user>;
//   PostgreSQL:     DRIVER=PostgreSQL;SERVER=<server>;DATABASE=<db>;UID=<user>;
//   another driver: DRIVER={<driver>};DBQ=<file name>;DEFAULTDIR=<folder>;UID=<user>;
QString BuildConnectionString(const ConnectionInputs &inputs);
// True when the data source text names a data source.
bool IsDataSource(const QString &datasource);
// Whether the server box applies: for a data source and for a PostgreSQL server.
bool UsesServer(const QString &datasource, const QString &driver);

// The string to open: the password part is set only here, never in a string that is kept.
QString WithPassword(const QString &connectionString, const QString &password);
// The text without its password part when it has one; any other text stays as it is.
QString PasswordFree(const QString &connectionString);

// The driver list: the program's own drivers and the drivers of the data sources, sorted
// without regard to case, each name once.
QStringList DriverNames(const QStringList &dataSourceDrivers);

} // namespace korvale
