#pragma once

// The strategies the strategy benchmarks evaluate, with their fuzzy sets: a data series "RSI"
// fuzzified into three functions, combined by AND, OR and AVG and defuzzified (6 transitions,
// 9 places), and the zones strategy the strategy page builds, an RSI graded into a buy and a
// sell zone and defuzzified into a signal.
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "strategy/tests/NetBuilder.h"

#include <map>
#include <memory>
#include <utility>

namespace korvale {

// The net: Start -RSI DS-> Norm -Level FS-> Low, Mid, High; AND(Low, Mid) -> Weak,
// OR(Mid, High) -> Strong, AVG(Low, High) -> Mixed; Signal FS(Weak "Sell", Strong "Buy",
// Mixed "Hold") -> End.
inline std::shared_ptr<plxr::Workflow> BenchNet(const std::shared_ptr<plxr::Context> &context)
{
    testing::Net net(context);
    const auto start = net.Start();
    const auto end = net.End();
    const auto norm = net.Place("Norm");
    const auto ds = net.Transition("RSI DS", "DataSeries", "RSI");
    net.In(start, ds);
    net.Out(ds, norm);
    const auto level = net.Transition("Level FS", "FuzzySet", "Level");
    net.In(norm, level);
    std::map<QString, std::shared_ptr<plxr::Place>> grades;
    for (const char *grade : {"Low", "Mid", "High"})
        net.Out(level, grades[grade] = net.Place(grade), grade);
    const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
    const char *const operators[][4] = {{"FuzzyAND", "Low", "Mid", "Sell"},
                                        {"FuzzyOR", "Mid", "High", "Buy"},
                                        {"FuzzyAVG", "Low", "High", "Hold"}};
    for (const auto &[operation, first, second, predicate] : operators) {
        const auto op = net.Transition(operation, "FuzzyOperator", operation);
        net.In(grades[first], op);
        net.In(grades[second], op);
        const auto combined = net.Place(QString::fromLatin1(operation) + " Grade");
        net.Out(op, combined);
        net.In(combined, signal, predicate);
    }
    net.Out(signal, end);
    return net.Workflow;
}

// The net's fuzzy sets "Level" and "Signal", added to the current view's.
inline std::pair<std::shared_ptr<FuzzySet>, std::shared_ptr<FuzzySet>> BenchFuzzySets()
{
    return {testing::TriangleSet(QStringLiteral("Level"), false,
                                 {{"Low", -2, -1, 0}, {"Mid", -1, 0, 1}, {"High", 0, 1, 2}}),
            testing::TriangleSet(QStringLiteral("Signal"), true,
                                 {{"Sell", -2, -1, 0}, {"Hold", -1, 0, 1}, {"Buy", 0, 1, 2}})};
}

// The zones strategy as the strategy page builds one: Start -RSI DS-> Norm -Zones FS-> Buy,
// Sell; Trade signal FS(Buy "Buy", Sell "Sell") -> End. It reads the data series `series`.
inline std::shared_ptr<plxr::Workflow> ZonesNet(const std::shared_ptr<plxr::Context> &context,
                                                const QString &series)
{
    testing::Net net(context);
    const auto start = net.Start();
    const auto end = net.End();
    const auto norm = net.Place("Norm");
    const auto ds = net.Transition("RSI DS", "DataSeries", series);
    net.In(start, ds);
    net.Out(ds, norm);
    const auto zones = net.Transition("Zones FS", "FuzzySet", "Zones");
    net.In(norm, zones);
    const auto signal = net.Transition("Trade signal FS", "FuzzySet", "Trade signal");
    for (const char *zone : {"Buy", "Sell"}) {
        const auto grade = net.Place(zone);
        net.Out(zones, grade, zone);
        net.In(grade, signal, zone);
    }
    net.Out(signal, end);
    return net.Workflow;
}

// The zones net's fuzzy sets, added to the current view's: "Zones" grades a normalised RSI
// below 35 as "Buy" and above 65 as "Sell"; "Trade signal" defuzzifies them to -1 or 1.
inline std::pair<std::shared_ptr<FuzzySet>, std::shared_ptr<FuzzySet>> ZonesFuzzySets()
{
    return {testing::TriangleSet(QStringLiteral("Zones"), false,
                                 {{"Buy", -4, -2.4f, -0.9f}, {"Sell", 0.9f, 2.4f, 4}}),
            testing::TriangleSet(QStringLiteral("Trade signal"), true,
                                 {{"Sell", -2, -1, 0}, {"Buy", 0, 1, 2}})};
}

} // namespace korvale
