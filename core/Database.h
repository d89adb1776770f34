#pragma once

#include <QString>

namespace korvale {

// The program folder's configuration file, Korvale.ini: what must be known before the
// database is open, and the addresses of the web services.
QString ProgramConfigFile();
// The connection string of the default database in the program folder.
QString DefaultConnectionString();
// The main database chosen in the settings dialog: kept, without its password, as
// Database/ConnectionString in the program folder's Korvale.ini, where the next start reads it.
void RememberMainDatabase(const QString &connectionString);
// What a start opens: the remembered main database with the database password of Korvale.ini
// (Database/Password), or the default database when none is remembered.
QString StartupConnectionString();
// Opens the main connection with Globals::ActiveConnectionString, or StartupConnectionString()
// when that is empty, and creates the tables of Globals::Tables that it lacks. False, with the
// reason shown, when it could not be opened.
bool OpenDatabase();

} // namespace korvale
