#include "bench/BenchHome.h"

#include "core/Database.h"
#include "workbench/ProgramTables.h"

#include <cstdio>

namespace korvale {

BenchHome::BenchHome()
{
    qputenv("KORVALE_HOME", m_folder.path().toUtf8());
}

bool BenchHome::OpenDatabase(Globals &globals)
{
    globals.Tables = ProgramTables();
    if (korvale::OpenDatabase())
        return true;
    std::fprintf(stderr, "the benchmark database could not be opened\n");
    return false;
}

} // namespace korvale
