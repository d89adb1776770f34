#pragma once

#include "core/ChangeSaver.h"

#include <QVariant>
#include <vector>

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
// What the run-long objects hold unsaved, for SaveChanges, in the order they are stored: the
// views (the current one without a question, another when the person says so), the symbols,
// the macros' schedules, the macros, the script modules, the indicators' arguments, the follow
// items, the web links, the strategies, the fuzzy sets, the portfolios, the quote reports and the
// user.
std::vector<ChangeSaver> ApplicationChangeSavers();
// Stores what the run-long objects hold unsaved (SaveChanges), releases them, unloads every
// window but `keep` (each keeps its own state) and closes the database connections. After the
// main window's closing has stored everything, nothing is left to write.
void ShutdownApplication(QObject *keep);
// True when the visual-style registry value says the classic theme is on ("0" or 0).
bool IsThemeClassic(const QVariant &themeActive);

} // namespace korvale
