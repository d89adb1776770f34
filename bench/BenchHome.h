#pragma once

#include "core/Globals.h"

#include <QDate>
#include <QTemporaryDir>

namespace korvale {

// A benchmark's program folder: a temporary folder, made KORVALE_HOME for the run and removed
// with what was written there when the benchmark ends.
class BenchHome
{
public:
    BenchHome();

    // Gives the globals every table of the program and opens the database in the folder; false,
    // with the reason printed, when it could not be opened.
    bool OpenDatabase(Globals &globals);
    // Before the program's globals exist: writes the generated prices of `symbols` followed
    // symbols of `years` years up to `lastDay` into the folder's database, through globals of
    // its own; false, with the reason printed, when the database could not be opened.
    bool GenerateFollowedPrices(int symbols, int years, const QDate &lastDay);

private:
    QTemporaryDir m_folder;
};

} // namespace korvale
