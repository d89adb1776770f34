// Parsing formulas of nested indicator calls: a formula nested 10,000 deep in 70,003
// characters (refused at the nesting bound), one nested to the bound, and one of 5,000 calls
// side by side in about 70,000 characters. The "per_char" counter is the time per character
// of the formula; parsing should stay linear in the length.
#include "bench/BenchMain.h"
#include "indicators/DSCompiler.h"

#include <benchmark/benchmark.h>

using namespace korvale;

namespace {

QString nested(int depth)
{
    return QStringLiteral("EMA(").repeated(depth) + QStringLiteral("?.1") +
           QStringLiteral(",5)").repeated(depth);
}

QString sideBySide(int calls)
{
    return QStringLiteral("MOPR(") + QStringLiteral("EMA(?.1,10),").repeated(calls) +
           QStringLiteral("0)");
}

void parse(benchmark::State &state, const QString &formula)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DSCompiler::Parse(formula));
    state.counters["chars"] = double(formula.size());
    state.counters["per_char"] =
        benchmark::Counter(double(formula.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("Nested10000Deep", parse, nested(10000))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NestedToTheBound", parse, nested(DSCompiler::MaxNesting))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Calls5000SideBySide", parse, sideBySide(5000))
        ->Unit(benchmark::kMicrosecond);
    return RunBenchmarks(argc, argv);
}
