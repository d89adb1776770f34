#pragma once

#include <QString>

namespace korvale {

// The connection string of the default database in the program folder.
QString DefaultConnectionString();
// Opens the main connection with Globals::ActiveConnectionString, or the default database when
// that is empty, and creates the tables of Globals::Tables that it lacks. False, with the
// reason shown, when it could not be opened.
bool OpenDatabase();

} // namespace korvale
