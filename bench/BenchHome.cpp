#include "bench/BenchHome.h"

#include "bench/GeneratedPrices.h"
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

bool BenchHome::GenerateFollowedPrices(int symbols, int years, const QDate &lastDay)
{
    Globals generator;
    if (!OpenDatabase(generator))
        return false;
    GeneratePriceTable(*generator.MainConnection, symbols, years, lastDay);
    FollowGenerated(*generator.MainConnection, symbols);
    return true;
}

} // namespace korvale
