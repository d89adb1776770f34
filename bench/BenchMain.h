#pragma once

namespace korvale {

// Runs the benchmarks registered so far, with Google Benchmark's command-line flags (the
// filter, repetitions, output format); the program's exit status.
int RunBenchmarks(int argc, char **argv);

} // namespace korvale
