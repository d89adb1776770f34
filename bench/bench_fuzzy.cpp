// The fuzzy logic as a back-test meets it on every bar: the grades of a normalised value in a
// 5-function fuzzifier set (one Confidence per function), and a 5-function defuzzifier set
// fed by three input arcs (from three fuzzifier sets) by MaxMean and by Centroid. Counters:
// "per_confidence" is the time of one Confidence, "per_value" that of fuzzifying one value
// through the whole set, "per_defuzzify" that of one Defuzzify (a figure like 4.2n is 4.2 ns).
#include "bench/PseudoRandom.h"
#include "fuzzy/FuzzySet.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace korvale;

namespace {

constexpr int Values = 4096;

// Normalised values from -3.5 to 3.5, so that every interval of every shape is met.
std::vector<float> normalisedValues()
{
    PseudoRandom random;
    std::vector<float> values(Values);
    for (float &v : values)
        v = float(random.Next() * 7 - 3.5);
    return values;
}

struct Term
{
    const char *predicate;
    qint32 style;
    float a, b, c;
};

// The 5-function set the editor's template makes, with the given predicates.
void fiveFunctions(FuzzySet &set, const std::array<const char *, 5> &predicates)
{
    const Term terms[] = {
        {predicates[0], FuncStyle::LeftShoulder, -2, -1, 1E+17f},
        {predicates[1], FuncStyle::Triangle, -2, -1, 0},
        {predicates[2], FuncStyle::Triangle, -1, 0, 1},
        {predicates[3], FuncStyle::Triangle, 0, 1, 2},
        {predicates[4], FuncStyle::RightShoulder, 1, 2, 1E+17f},
    };
    for (const Term &t : terms) {
        const auto f = set.CreateFunction(t.style, QString::fromLatin1(t.predicate));
        f->PointA = t.a;
        f->PointB = t.b;
        f->PointC = t.c;
    }
}

void rate(benchmark::State &state, const char *name, double perIteration)
{
    state.counters[name] = benchmark::Counter(
        perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One function of each shape over every value.
void BM_Confidence(benchmark::State &state)
{
    FuzzySet set;
    fiveFunctions(set, {"Very Low", "Low", "Medium", "High", "Very High"});
    const FuzzyFunction &f = *set.Functions.Item(int(state.range(0)));
    const std::vector<float> values = normalisedValues();
    for (auto _ : state)
        for (float v : values)
            benchmark::DoNotOptimize(f.Confidence(v));
    rate(state, "per_confidence", Values);
    state.SetLabel(QString::number(f.FuncStyle).prepend("style ").toStdString());
}

// Every function of the set for every value, as a fuzzifier transition does per bar.
void BM_FuzzifyFiveFunctionSet(benchmark::State &state)
{
    FuzzySet set;
    fiveFunctions(set, {"Very Low", "Low", "Medium", "High", "Very High"});
    std::vector<const FuzzyFunction *> functions;
    for (const auto &entry : set.Functions)
        functions.push_back(entry.value.get());
    const std::vector<float> values = normalisedValues();
    for (auto _ : state)
        for (float v : values)
            for (const FuzzyFunction *f : functions)
                benchmark::DoNotOptimize(f->Confidence(v));
    rate(state, "per_confidence", double(Values) * double(functions.size()));
    rate(state, "per_value", Values);
}

// Three inputs, "Sell", "Hold" and "Buy", with grades of every strength.
void BM_Defuzzify(benchmark::State &state)
{
    FuzzySet set;
    fiveFunctions(set, {"Strong Sell", "Sell", "Hold", "Buy", "Strong Buy"});
    set.SetDefuzzifier(true);
    set.DefuzzMethod = qint32(state.range(0));
    const QStringList names{QStringLiteral("Sell"), QStringLiteral("Hold"), QStringLiteral("Buy")};
    const std::array<float, 3> weights{1, 1, 0.5f};
    PseudoRandom random;
    std::vector<std::array<float, 3>> grades(Values);
    for (auto &g : grades)
        for (float &m : g)
            m = float(std::uint32_t(random.Next() * 1001));
    // The inputs are matched with the functions once, as a strategy's plan does.
    const FuzzySet::MatchedInputs inputs = set.MatchInputs(names);
    for (auto _ : state)
        for (const auto &g : grades)
            benchmark::DoNotOptimize(set.Defuzzify(inputs, g, weights));
    rate(state, "per_defuzzify", Values);
    state.SetLabel(set.DefuzzMethod == DefuzzMethod::Centroid ? "Centroid" : "MaxMean");
}

} // namespace

BENCHMARK(BM_Confidence)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FuzzifyFiveFunctionSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Defuzzify)
    ->Arg(DefuzzMethod::MaxMean)
    ->Arg(DefuzzMethod::Centroid)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
