// Macros and scripted series through the program's script host, in both languages:
//   MacroHostCalls  a macro whose procedure calls a program object's method 100,000 times
//                   (Application.Contents.Item); calls/s and ns a call
//   RawQJSEngine    the same loop on a bare QJSEngine given the same object: the floor the
//                   JScript figure is held against
//   ScriptedSeries  a scripted series of 5,550 bars, with the set-up and the loading of the
//                   modules that come with every evaluation; bars/s
#include "bench/BenchMain.h"
#include "core/Globals.h"
#include "market/DataSeries.h"
#include "scripting/Macro.h"
#include "scripting/ScriptApplication.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptSeriesSource.h"
#include "scripting/Scripts.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <benchmark/benchmark.h>

using namespace korvale;

namespace {

constexpr int Calls = 100000;
constexpr int Bars = 5550;

const char *const CallsVB = "Sub Calls()\n  Dim i, v\n  For i = 1 To 100000\n"
                            "    v = Application.Contents.Item(1)\n  Next\nEnd Sub\n";
const char *const CallsJS = "function Calls() { var v; for (var i = 1; i <= 100000; i++) "
                            "v = Application.Contents.Item(1); }\n";
const char *const SeriesVB =
    "Function Closes()\n  Dim a(5549), i, f\n  f = Application.Contents.Item(1)\n"
    "  For i = 0 To 5549\n    a(i) = 100 + (i Mod 97) * f\n  Next\n"
    "  Closes = a\nEnd Function\n";
const char *const SeriesJS = "function Closes() { var a = [], f = Application.Contents.Item(1); "
                             "for (var i = 0; i < 5550; i++) a.push(100 + (i % 97) * f); "
                             "return a; }\n";

// Globals with the script host of the language and one module, "Global", of that code.
struct Program
{
    Program(const char *language, const char *vb, const char *js)
    {
        globals.Settings.ScriptLanguage = QString::fromLatin1(language);
        ScriptHost::Register(globals, host);
        host->Application().ContentsCollection().Add(0.25);
        auto module = std::make_shared<Script>();
        module->SetNameUnfiled(ScriptEngine::GlobalModule);
        const bool vbscript = QLatin1String(language) == QLatin1String("VBScript");
        module->SetScriptText(QString::fromLatin1(vbscript ? vb : js));
        host->Modules()->Add(module);
    }
    ~Program() { ScriptHost::Release(globals); }

    Globals globals;
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
};

void MacroHostCalls(benchmark::State &state, const char *language)
{
    Program program(language, CallsVB, CallsJS);
    Macro macro;
    // A JScript statement that names a function only reads it: the call needs its brackets.
    macro.Command = QLatin1String(language) == QLatin1String("JScript") ? QStringLiteral("Calls()")
                                                                        : QStringLiteral("Calls");
    macro.Execute(); // the first run sets the engine up and loads the modules
    for (auto _ : state)
        macro.Execute();
    const double calls = double(state.iterations()) * Calls;
    state.counters["calls/s"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
    state.counters["ns/call"] =
        benchmark::Counter(calls / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RawQJSEngine(benchmark::State &state)
{
    ScriptApplication application;
    application.ContentsCollection().Add(0.25);
    QJSEngine js;
    QJSEngine::setObjectOwnership(&application, QJSEngine::CppOwnership);
    js.globalObject().setProperty(QStringLiteral("Application"), js.newQObject(&application));
    js.evaluate(QString::fromLatin1(CallsJS));
    QJSValue calls = js.globalObject().property(QStringLiteral("Calls"));
    for (auto _ : state)
        benchmark::DoNotOptimize(calls.call());
    const double count = double(state.iterations()) * Calls;
    state.counters["calls/s"] = benchmark::Counter(count, benchmark::Counter::kIsRate);
    state.counters["ns/call"] =
        benchmark::Counter(count / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ScriptedSeries(benchmark::State &state, const char *language)
{
    Program program(language, SeriesVB, SeriesJS);
    ScriptSeriesSource source([&program]() -> ScriptEngine * {
        ScriptHost &host = *program.host;
        if (!host.SetupScriptControl() || !host.Modules()->LoadScripts())
            return nullptr;
        return host.Engine().get();
    });
    for (auto _ : state) {
        const auto series = source.Evaluate({}, QStringLiteral("Closes"));
        if (!series || series->DataPoints.size() != Bars)
            state.SkipWithError("the scripted series has not 5,550 bars");
    }
    state.counters["bars/s"] =
        benchmark::Counter(double(state.iterations()) * Bars, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(MacroHostCalls, VBScript, "VBScript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MacroHostCalls, JScript, "JScript")->Unit(benchmark::kMillisecond);
BENCHMARK(RawQJSEngine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptedSeries, VBScript, "VBScript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptedSeries, JScript, "JScript")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
