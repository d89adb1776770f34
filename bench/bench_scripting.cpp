// The two script languages side by side, on the same four scripts: VBScript on the program's
// interpreter, JScript on QJSEngine. Each script is compiled once; a run calls its function.
//   statements/s  simple statements of the arithmetic loop (three assignments a pass)
//   pieces/s      texts appended by the string builder
//   calls/s       calls of a program object's method
//   bars/s        values read from a 5,550-bar data series through Item
// and, for VBScript alone, the time from a stop request (made from another thread, as Esc
// makes it) to the end of a running script: time per iteration, and worst_ms of ten.
#include "bench/BenchMain.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"
#include "testing/ScriptStopper.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

using namespace korvale;

namespace {

class BenchCounter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Total MEMBER Total)

public:
    int Total = 0;
    Q_INVOKABLE int Add(int amount) { return Total += amount; }
};

class BenchSeries : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    std::vector<double> Values;
    int Count() const { return int(Values.size()); }
    Q_INVOKABLE double Item(int position) const { return Values[std::size_t(position - 1)]; }
};

struct Script
{
    const char *function;
    const char *vbscript;
    const char *jscript;
    const char *counter;
    double perRun; // counted items of one run
};

const Script Arithmetic = {
    "Arith",
    "Function Arith()\n  Dim i, a, b, s\n  s = 0\n  For i = 1 To 1000000\n    a = i * 2\n"
    "    b = a + 1\n    s = s + b Mod 7\n  Next\n  Arith = s\nEnd Function",
    "function Arith() { var a, b, s = 0; for (var i = 1; i <= 1000000; i++) { a = i * 2; "
    "b = a + 1; s = s + b % 7; } return s; }",
    "statements/s", 3000000};

const Script Strings = {
    "Build",
    "Function Build()\n  Dim i, s\n  s = \"\"\n  For i = 1 To 100000\n    s = s & \"ab\"\n"
    "  Next\n  Build = Len(s)\nEnd Function",
    "function Build() { var s = ''; for (var i = 1; i <= 100000; i++) s += 'ab'; "
    "return s.length; }",
    "pieces/s", 100000};

const Script HostCalls = {
    "Calls",
    "Function Calls()\n  Dim i\n  For i = 1 To 100000\n    Counter.Add 1\n  Next\n"
    "  Calls = Counter.Total\nEnd Function",
    "function Calls() { for (var i = 1; i <= 100000; i++) Counter.Add(1); "
    "return Counter.Total; }",
    "calls/s", 100000};

const Script SeriesLoop = {
    "SumSeries",
    "Function SumSeries()\n  Dim i, n, s\n  s = 0\n  n = Series.Count\n  For i = 1 To n\n"
    "    s = s + Series.Item(i)\n  Next\n  SumSeries = s\nEnd Function",
    "function SumSeries() { var s = 0, n = Series.Count; for (var i = 1; i <= n; i++) "
    "s += Series.Item(i); return s; }",
    "bars/s", 5550};

void run(benchmark::State &state, const char *language, const Script &script)
{
    BenchCounter counter;
    BenchSeries series;
    for (int i = 0; i < 5550; ++i)
        series.Values.push_back(100.0 + (i % 97) * 0.25);
    const auto engine = CreateScriptEngine(QString::fromLatin1(language));
    engine->AddObject("Counter", &counter);
    engine->AddObject("Series", &series);
    const bool vbscript = QLatin1String(language) == QLatin1String("VBScript");
    engine->AddCode(QString::fromLatin1(vbscript ? script.vbscript : script.jscript));
    const QString function = QString::fromLatin1(script.function);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->Run(function));
    state.counters[script.counter] =
        benchmark::Counter(double(state.iterations()) * script.perRun, benchmark::Counter::kIsRate);
}

// How long a VBScript runs on after a stop request made from another thread, as Esc makes
// it: in a loop whose every pass is slow, and inside one long built-in.
void stopLatency(benchmark::State &state, const char *code)
{
    BenchCounter counter;
    const auto engine = CreateScriptEngine(QStringLiteral("VBScript"));
    engine->AddObject("Counter", &counter);
    engine->AddCode(QStringLiteral("Dim big : big = Space(50000000) & \"b\""));
    double worst = 0;
    for (auto _ : state) {
        const korvale::testing::ScriptStopper stopper(*engine, std::chrono::milliseconds(30));
        try {
            engine->ExecuteStatement(QString::fromLatin1(code));
        } catch (const Error &) {
        }
        const double latency = stopper.SinceFirstRequest();
        worst = std::max(worst, latency);
        state.SetIterationTime(latency / 1000);
    }
    state.counters["worst_ms"] = worst;
}

} // namespace

BENCHMARK_CAPTURE(stopLatency, SlowLoopVBScript,
                  "Do : x = Replace(Space(100000), \" \", \"ab\") : Loop")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(korvale::Rounds(10));
BENCHMARK_CAPTURE(stopLatency, LongInStrVBScript, "Do : x = InStr(1, big, \"B\", 1) : Loop")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(korvale::Rounds(10));
BENCHMARK_CAPTURE(run, ArithmeticVBScript, "VBScript", Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, ArithmeticJScript, "JScript", Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StringsVBScript, "VBScript", Strings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StringsJScript, "JScript", Strings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, HostCallsVBScript, "VBScript", HostCalls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, HostCallsJScript, "JScript", HostCalls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, SeriesVBScript, "VBScript", SeriesLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, SeriesJScript, "JScript", SeriesLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}

#include "bench_scripting.moc"
