#include "strategy/SignalPlan.h"

#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzyOperators.h"
#include "fuzzy/FuzzySets.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <cmath>

namespace korvale {

namespace {

// The error CSng raises for the text, or 0 with the weight set.
long parseWeight(const QString &text, float &weight)
{
    const std::optional<double> number = vb::ParseNumber(text);
    if (!number)
        return vb::NumberTextError(text);
    weight = float(*number);
    return std::isfinite(weight) ? 0 : ErrorNumber::Overflow;
}

BarValue barValueOf(const QString &guard)
{
    static const std::pair<const char *, BarValue> names[] = {
        {"OpenPrice", BarValue::Open},   {"HighPrice", BarValue::High}, {"LowPrice", BarValue::Low},
        {"ClosePrice", BarValue::Close}, {"Volume", BarValue::Volume},
    };
    for (const auto &[name, value] : names)
        if (guard == QLatin1String(name))
            return value;
    return BarValue::Running;
}

Operation operationOf(const QString &name)
{
    static const std::pair<const char *, Operation> names[] = {
        {"FuzzyAND", Operation::And},
        {"FuzzyOR", Operation::Or},
        {"FuzzyNOT", Operation::Not},
        {"FuzzyAVG", Operation::Avg},
    };
    for (const auto &[text, operation] : names)
        if (name == QLatin1String(text))
            return operation;
    return Operation::None;
}

// The price series a price transition reads. The chart's own series is named by its key "?",
// by its name (its symbol when the net was built), or by the caption "Chart Price" that the
// builder gives the transition of the chart's series: such a transition follows the chart to
// whatever symbol it shows. Any other name is the key of an overlay.
std::shared_ptr<PriceSeries> priceSeriesOf(const plxr::Transition &transition, const View &view)
{
    if (!view.PSCollection)
        return nullptr;
    const PSCollection &series = *view.PSCollection;
    const QString &name = transition.ObjectName;
    if (series.ChartSeries && (name == QLatin1String("?") || name == series.ChartSeries->Name ||
                               transition.Caption() == QLatin1String("Chart Price")))
        return series.ChartSeries;
    return series.Item(name);
}

// Binds the object the transition stands for; false for a class name the evaluation passes
// over.
bool bindObject(SignalStep &step, const View &view)
{
    const plxr::Transition &t = *step.Transition;
    const QString &cls = t.ObjectClassName;
    const QString &name = t.ObjectName;
    if (cls.isEmpty()) {
        step.Kind = StepKind::PassThrough;
    } else if (cls == QLatin1String("DataSeries")) {
        step.Kind = StepKind::DataSeries;
        if (view.DSCollection)
            step.Series = view.DSCollection->ItemNamed(name);
    } else if (cls == QLatin1String("FuzzySet")) {
        const FuzzySets *sets = CurrentFuzzySets();
        step.Set = sets ? sets->Item(name) : nullptr;
        step.Kind =
            step.Set && step.Set->Defuzzifier() ? StepKind::Defuzzifier : StepKind::Fuzzifier;
    } else if (cls == QLatin1String("FuzzyOperator")) {
        step.Kind = StepKind::FuzzyOperator;
        step.Operation = operationOf(name);
        if (const FuzzyLogic *logic = CurrentFuzzyLogic())
            step.Operator = logic->Operators->Item(name);
    } else if (cls == QLatin1String("PriceSeries")) {
        step.Kind = StepKind::PriceSeries;
        step.Prices = priceSeriesOf(t, view);
    } else if (cls == QLatin1String("Macro")) {
        step.Kind = StepKind::Macro;
        step.Macro = name;
    } else if (cls == QLatin1String("Strategy")) {
        step.Kind = StepKind::SubStrategy;
        if (const Strategies *strategies = CurrentStrategies())
            step.SubStrategy = strategies->Item(name);
    } else {
        return false;
    }
    return true;
}

bool objectMissing(const SignalStep &step)
{
    switch (step.Kind) {
    case StepKind::PassThrough:
    case StepKind::Macro:
        return false;
    case StepKind::DataSeries:
        return !step.Series;
    case StepKind::Fuzzifier:
    case StepKind::Defuzzifier:
        return !step.Set;
    case StepKind::FuzzyOperator:
        return !step.Operator;
    case StepKind::PriceSeries:
        return !step.Prices;
    case StepKind::SubStrategy:
        return !step.SubStrategy;
    }
    return true;
}

// The in-arcs: their places, and for the steps that combine them their guards and weights.
// Returns the error reading them raises.
long bindInputs(SignalStep &step)
{
    const bool combines =
        step.Kind == StepKind::Defuzzifier || step.Kind == StepKind::FuzzyOperator;
    const bool reads = step.Kind != StepKind::Macro && step.Kind != StepKind::SubStrategy;
    long fault = 0;
    QStringList guards;
    for (const auto &entry : step.Transition->InArcs) {
        const plxr::Arc &arc = *entry.value;
        plxr::Place *place = arc.Place;
        step.Inputs.push_back(place ? place->weak_from_this().lock() : nullptr);
        if (!step.Inputs.back() && reads && !fault)
            fault = ErrorNumber::ObjectVariableNotSet;
        if (combines) {
            guards.append(arc.Guard());
            float weight = 0;
            const long weightFault = parseWeight(arc.Weight(), weight);
            if (!fault)
                fault = weightFault;
            step.Weights.push_back(weight);
        }
    }
    step.Values.resize(step.Weights.size());
    if (step.Kind == StepKind::Defuzzifier && step.Set)
        step.Matched = step.Set->MatchInputs(guards);
    if (reads && step.Inputs.empty())
        return ErrorNumber::SubscriptOutOfRange;
    return fault;
}

long bindOutputs(SignalStep &step, const plxr::Place *end)
{
    long fault = 0;
    for (const auto &entry : step.Transition->OutArcs) {
        StepOutput out;
        out.Arc = entry.value;
        plxr::Place *place = out.Arc->Place;
        out.Place = place ? place->weak_from_this().lock() : nullptr;
        if (!out.Place)
            fault = ErrorNumber::ObjectVariableNotSet;
        out.End = place && place == end;
        out.Value = barValueOf(out.Arc->Guard());
        step.Outputs.push_back(std::move(out));
    }
    if (step.Kind == StepKind::Fuzzifier && step.Set) {
        for (const auto &entry : step.Set->Functions) {
            StepGrade grade{entry.value, -1};
            for (int i = 0; i < int(step.Outputs.size()) && grade.Output < 0; ++i)
                if (step.Outputs[std::size_t(i)].Arc->Guard() == entry.value->Predicate())
                    grade.Output = i;
            step.Grades.push_back(std::move(grade));
        }
    }
    return fault;
}

} // namespace

SignalPlan::SignalPlan(const plxr::Workflow *net, qint32 maxLevel, const View &view)
{
    if (!net)
        return;
    Start = net->StartPlace;
    const plxr::Place *end = net->EndPlace().get();
    for (qint32 level = 1; level <= maxLevel; ++level) {
        for (const auto &entry : net->Transitions) {
            if (entry.value->ComputationLevel != level)
                continue;
            SignalStep step;
            step.Transition = entry.value;
            if (!bindObject(step, view))
                continue;
            // The inputs are read before the object is used, and the outputs written after.
            const long inputFault = bindInputs(step);
            const long outputFault = bindOutputs(step, end);
            step.Fault = inputFault            ? inputFault
                         : objectMissing(step) ? ErrorNumber::ObjectVariableNotSet
                                               : outputFault;
            Steps.push_back(std::move(step));
        }
    }
}

} // namespace korvale
