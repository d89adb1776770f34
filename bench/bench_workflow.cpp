// Firing throughput of the workflow library: a chain of five automatic transitions
// P0 -> A1 -> P1 -> ... -> A5 -> P5 (the end place) fed 1,000,000 tokens one at a time, as a
// back-test feeds a net once per bar. Each token runs the whole chain before the next one is
// added: five firings per token. "firings_per_s" is the throughput (a figure like 5.2M is
// 5.2 million firings a second). "bytes_per_token" is the growth of the process's resident
// memory per token the workflow keeps: every token made stays in Workflow::Tokens, the one fed
// and the five its firings made, until the host clears that collection.
#include "core/Global.h"
#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

using namespace plxr;

namespace {

constexpr int Fed = 1000000;
constexpr int Steps = 5;

long residentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Chain
{
    std::shared_ptr<Context> context = std::make_shared<Context>();
    std::shared_ptr<Workflow> workflow = std::make_shared<Workflow>(context);
    std::vector<std::shared_ptr<Place>> places;

    Chain()
    {
        context->CurrentWorkflow = workflow.get();
        for (int i = 0; i <= Steps; ++i) {
            auto place = std::make_shared<Place>(context);
            place->Workflow = workflow.get();
            place->Key = korvale::NextKey(workflow->Places, QStringLiteral("Place"));
            workflow->Places.Add(place, place->Key);
            places.push_back(place);
        }
        for (int i = 0; i < Steps; ++i) {
            auto step = std::make_shared<Transition>(context);
            step->Workflow = workflow.get();
            step->Key = korvale::NextKey(workflow->Transitions, QStringLiteral("Transition"));
            step->SetTriggerType(plxAutomatic);
            workflow->Transitions.Add(step, step->Key);
            workflow->CreateArc(places[i].get(), step.get(), plxInArc);
            workflow->CreateArc(places[i + 1].get(), step.get(), plxOutArc);
        }
        workflow->StartPlace = places.front();
        workflow->SetEndPlace(places.back());
    }
};

void BM_AutomaticChain(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>();
        const auto &start = chain->places.front();
        const long before = residentBytes();
        state.ResumeTiming();

        for (int i = 0; i < Fed; ++i)
            start->AddToken(chain->workflow->CreateToken(start.get()));

        state.PauseTiming();
        const long after = residentBytes();
        const int kept = chain->workflow->Tokens.Count();
        if (kept != Fed * (Steps + 1) || !chain->places.back()->Tokens().IsEmpty())
            state.SkipWithError("the chain did not run every token to its end");
        state.counters["firings_per_s"] =
            benchmark::Counter(double(Fed) * Steps, benchmark::Counter::kIsRate);
        state.counters["bytes_per_token"] = double(after - before) / kept;
        chain.reset();
        state.ResumeTiming();
    }
}

// The same chain in a long run that keeps no token history: the host clears Workflow::Tokens
// every 10,000 tokens fed, so the tokens' memory is used again. The difference to
// BM_AutomaticChain is what keeping every token costs: fresh memory for each one.
void BM_AutomaticChainWithoutHistory(benchmark::State &state)
{
    constexpr int ClearEvery = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>();
        const auto &start = chain->places.front();
        state.ResumeTiming();

        for (int i = 0; i < Fed; ++i) {
            start->AddToken(chain->workflow->CreateToken(start.get()));
            if ((i + 1) % ClearEvery == 0)
                chain->workflow->Tokens.Clear();
        }

        state.PauseTiming();
        if (!chain->places.back()->Tokens().IsEmpty())
            state.SkipWithError("the chain did not run every token to its end");
        state.counters["firings_per_s"] =
            benchmark::Counter(double(Fed) * Steps, benchmark::Counter::kIsRate);
        chain.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_AutomaticChain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticChainWithoutHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
