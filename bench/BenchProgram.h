#pragma once

// The benchmarks of the running program work on its main window, so they get its class from
// here.
#include "workbench/ReruZuvud.h"

#include <QDate>
#include <functional>

namespace korvale {

// The main() of a benchmark of the running program: starts it offscreen on a home of
// `symbols` followed symbols with `years` of generated prices up to `lastDay`, messages
// answered by the test double, hands its main window to `prepare`, runs the benchmarks
// registered so far and closes the window. Messages shown during the run are printed, so a
// run that went wrong says why. The program's exit status.
int RunProgramBenchmarks(int argc, char **argv, int symbols, int years, const QDate &lastDay,
                         const std::function<void(ReruZuvud &)> &prepare);

} // namespace korvale
