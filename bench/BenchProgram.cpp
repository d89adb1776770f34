#include "bench/BenchProgram.h"

#include "bench/BenchHome.h"
#include "bench/BenchMain.h"
#include "core/Globals.h"
#include "platform/TestDialogs.h"
#include "workbench/ProgramTables.h"
#include "workbench/Startup.h"

#include <QApplication>
#include <cstdio>

namespace korvale {

int RunProgramBenchmarks(int argc, char **argv, int symbols, int years, const QDate &lastDay,
                         const std::function<void(ReruZuvud &)> &prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHome home;
    TestDialogs dialogs;
    if (!home.GenerateFollowedPrices(symbols, years, lastDay))
        return 1;
    Globals globals;
    globals.Tables = ProgramTables();
    ReruZuvud *main = RunStartup();
    if (!main) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    prepare(*main);
    ReleaseAfterBenchmarks([main, &dialogs] {
        if (!dialogs.Messages().isEmpty())
            std::fprintf(stderr, "messages: %s\n",
                         qPrintable(dialogs.Messages().join(QLatin1Char('|'))));
        main->close();
    });
    return RunBenchmarks(argc, argv);
}

} // namespace korvale
