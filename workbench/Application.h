#pragma once

#include <QVariant>

class QObject;

// The composition of the program: the one place above every subsystem where the run-long
// objects of the globals are created, read, registered and released. A new subsystem adds
// its objects here (or offers a Register<Subsystem>(Globals &) that this calls), its tables to
// workbench/ProgramTables.cpp.
namespace korvale {

// Creates the run-long objects and collections of every subsystem, in the order the registry
// of collections lists them, and opens the database first when it is not open; false when it
// can't be opened.
bool InitializeApplication();
// Releases the run-long objects, unloads every window but `keep` (each saves its own state)
// and closes the database connection.
void ShutdownApplication(QObject *keep);
// True when the visual-style registry value says the classic theme is on ("0" or 0).
bool IsThemeClassic(const QVariant &themeActive);

} // namespace korvale
