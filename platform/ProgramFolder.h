#pragma once

#include <QString>

namespace korvale {

// The folder that holds the database, the window-state files, help and exported lists:
// $KORVALE_HOME when set, else the user's application data folder. Made when first asked for.
QString ProgramFolder();
// A file of the program folder.
QString ProgramFile(const QString &name);

} // namespace korvale
